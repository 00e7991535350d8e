#pragma once
// What every backend hands its recorders each time it shows the picture:
// the 640 x 480 colour indices and when, on the backend's own clock (real
// in a window or a page, virtual headless), and after how many looks at the
// keyboard (one per walk step).

#include <cstdint>

namespace anglestep {

struct PresentedFrame {
  const uint8_t* pixels = nullptr;
  uint64_t cycles = 0;  // timer input cycles since the backend's start
  uint64_t looks = 0;
};

}  // namespace anglestep
