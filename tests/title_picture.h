#pragma once
// The title screen as it should stand, worked out from the rules outside
// the program: the ring's 73 dots and the texts in their cells and colours.

#include <cstdint>
#include <ostream>
#include <vector>

#include "program/edition.h"

namespace anglestep::testing {

struct RingDot {
  int angle, x, y, colour;
};
// In drawing order.
extern const RingDot ring_dots[73];

// Each edition, its binary, and the column of the degree sign in its third
// title line.
struct EditionCase {
  const char* name;
  const Edition& (*edition)();
  const char* binary;
  int degree_column;
};
inline const EditionCase editions[] = {
    {"nl", edition_nl, ANGLESTEP_BIN_NL, 56},
    {"en", edition_en, ANGLESTEP_BIN_EN, 57},
};
inline void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

// The title screen while the key prompt shows in colour 11.
std::vector<uint8_t> expected_title(const Edition& edition);

}  // namespace anglestep::testing
