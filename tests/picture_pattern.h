#pragma once
// A 640 x 480 test picture of every colour, with single pixels near the
// corners where scaling or an offset of one would show.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace anglestep::testing {

inline std::vector<uint8_t> test_pattern() {
  std::vector<uint8_t> p(screen_width * screen_height);
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) p[y * screen_width + x] = static_cast<uint8_t>((x / 7 + (y / 5) * 3) % 16);
  // Single pixels of every colour near the corners, where scaling or an
  // offset of one would show.
  for (int i = 0; i < 16; ++i) {
    p[i] = static_cast<uint8_t>(i);
    p[(screen_height - 1) * screen_width + screen_width - 1 - i] = static_cast<uint8_t>(15 - i);
  }
  return p;
}

}  // namespace anglestep::testing
