#pragma once
// Who of two programs side by side the keyboard goes to: the left, both
// (linked: a key goes to both) or the right; Ctrl+Left and Ctrl+Right move
// it along, and a tap on a picture gives it that picture.

#include <cstdint>
#include <optional>

#include "platform/compare/sides.h"

namespace anglestep {

enum class KeyboardSide : uint8_t { left, both, right };

// Ctrl+Left (`to_left`) or Ctrl+Right: one place along, stopping at the ends.
KeyboardSide move_keyboard(KeyboardSide now, bool to_left);
bool keyboard_reaches(KeyboardSide keyboard, Side side);

// A press let go within this long, not moved further than this, is a tap.
inline constexpr uint32_t tap_ms = 300;
inline constexpr int tap_slack_px = 4;
// The picture a press at `down` let go at `up` taps (x in the pictures'
// pixels, 0 to 1279; y below 480 is on them), if it was a tap.
std::optional<Side> tapped(int down_x, int down_y, uint32_t down_ms, int up_x, int up_y, uint32_t up_ms,
                           bool moved_away);

}  // namespace anglestep
