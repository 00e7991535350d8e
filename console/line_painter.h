#pragma once
// A line whose two ends lie inside the 640 x 480 picture: the pixels of the
// screen's line walk (from the left end; a tie steps in the minor
// direction), with the bounds checked once for the line, not per pixel,
// and no branch per pixel: a line is painted at the speed of its stores.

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
  // One loop for both slopes: n steps along the major axis, m along the minor.
  const bool flat = dx >= dy;
  const int32_t n = flat ? dx : dy;
  const int32_t m = flat ? dy : dx;
  const ptrdiff_t major = flat ? 1 : row;
  const ptrdiff_t minor = flat ? row : 1;
  uint8_t* p = pixels + static_cast<ptrdiff_t>(y0) * screen_width + x0;
  *p = colour;
  if (n == 0) return;
  // The error term in closed form: after k major steps the line has taken
  // floor((2mk + n) / 2n) minor ones (a tie steps). The quotient comes from
  // an exact reciprocal: the numerators stay far below 2^32, so the product
  // with ceil(2^43 / 2n) shifted down by 43 is the quotient itself. Each
  // pixel's place so depends on k alone, and the loop carries no branch.
  const uint64_t reciprocal = ((uint64_t{1} << 43) + 2 * n - 1) / (2 * n);
  uint64_t numerator = static_cast<uint64_t>(n);
  for (int32_t k = 1; k <= n; ++k) {
    numerator += static_cast<uint64_t>(2 * m);
    const ptrdiff_t across = static_cast<ptrdiff_t>((numerator * reciprocal) >> 43);
    p += major;
    p[across * minor] = colour;
  }
}

}  // namespace anglestep
