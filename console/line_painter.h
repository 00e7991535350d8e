#pragma once
// A line whose two ends lie inside the 640 x 480 picture: the pixels of the
// screen's line walk (from the left end; a tie steps in the minor
// direction), with the bounds checked once for the line, not per pixel,
// and no branch per pixel.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/platform.h"

namespace anglestep {

inline bool inside_picture(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < static_cast<uint32_t>(screen_width) &&
         static_cast<uint32_t>(y) < static_cast<uint32_t>(screen_height);
}

// Both ends must lie inside the picture.
inline void paint_line_inside(uint8_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              uint8_t colour) {
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int32_t dx = x1 - x0, dy = std::abs(y1 - y0);
  const ptrdiff_t row = y1 > y0 ? screen_width : -screen_width;
  // One loop for both slopes: n steps along the major axis, a step along the
  // minor one whenever the error term is not negative.
  const bool flat = dx >= dy;
  const int32_t n = flat ? dx : dy;
  const int32_t m = flat ? dy : dx;
  const ptrdiff_t major = flat ? 1 : row;
  const ptrdiff_t minor = flat ? row : 1;
  uint8_t* p = pixels + static_cast<ptrdiff_t>(y0) * screen_width + x0;
  int32_t d = 2 * m - n;
  *p = colour;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t stay = d >> 31;  // all ones while d < 0
    p += major + (minor & ~static_cast<ptrdiff_t>(stay));
    d += 2 * m - ((2 * n) & ~stay);
    *p = colour;
  }
}

}  // namespace anglestep
