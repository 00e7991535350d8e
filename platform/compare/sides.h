#pragma once
// Two programs side by side: which is which, and what their outputs share
// (one picture twice as wide, readout records marked with their side).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_script.h"
#include "platform/platform.h"

namespace anglestep {

enum class Side : uint8_t { left = 0, right = 1 };

inline constexpr int side_by_side_width = 2 * screen_width;

inline Side other_side(Side side) { return side == Side::left ? Side::right : Side::left; }
inline int side_index(Side side) { return static_cast<int>(side); }
// As key scripts address it.
inline ScriptSide script_side(Side side) { return side == Side::left ? ScriptSide::left : ScriptSide::right; }
// "left", "right": the readout's word, the key script's.
const char* side_word(Side side);

// A readout record (a JSON object, one line) with "side" as its first member.
std::string mark_side(std::string_view record, Side side);

// Copies one side's 640 x 480 picture into its half of a 1280 x 480 one.
void place_side(const uint8_t* picture, Side side, uint8_t* side_by_side);

// Whether a key script addresses sides at all (has a `side` line).
bool addresses_sides(const KeyScript& steps);
// Whether it has keys or shots for the right side.
bool addresses_right(const KeyScript& steps);

}  // namespace anglestep
