#pragma once
// The title screen as it should stand, worked out from the rules outside
// the program: the ring's 73 dots and the texts in their cells and colours.

#include <cstdint>
#include <vector>

#include "program/edition.h"

namespace anglestep::testing {

struct RingDot {
  int angle, x, y, colour;
};
// In drawing order.
extern const RingDot ring_dots[73];

// The title screen while the key prompt shows in colour 11.
std::vector<uint8_t> expected_title(const Edition& edition);

}  // namespace anglestep::testing
