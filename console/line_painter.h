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
  uint8_t* const p = pixels + static_cast<ptrdiff_t>(y0) * screen_width + x0;
  *p = colour;
  // n steps along the major axis, m along the minor; after k major steps
  // the line has taken floor((2mk + n) / 2n) minor ones (a tie steps).
  const bool flat = dx >= dy;
  const int32_t n = flat ? dx : dy;
  const int32_t m = flat ? dy : dx;
  if (n == 0) return;
  // The quotient comes from an exact reciprocal: the numerators stay far
  // below 2^32, so the product with ceil(2^43 / 2n) shifted down by 43 is
  // the quotient itself. Each pixel's place so depends on k alone, and the
  // loops carry no branch: one for flat lines (the minor step a row), one
  // for steep ones (the minor step a column), four pixels a turn.
  const uint64_t reciprocal = ((uint64_t{1} << 43) + 2 * n - 1) / (2 * n);
  const uint64_t step = 2 * static_cast<uint64_t>(m);
  auto across = [&](int32_t k) {
    return static_cast<ptrdiff_t>(((static_cast<uint64_t>(n) + step * static_cast<uint64_t>(k)) * reciprocal) >> 43);
  };
  int32_t k = 1;
  if (flat) {
    for (; k + 3 <= n; k += 4) {
      p[k + across(k) * row] = colour;
      p[k + 1 + across(k + 1) * row] = colour;
      p[k + 2 + across(k + 2) * row] = colour;
      p[k + 3 + across(k + 3) * row] = colour;
    }
    for (; k <= n; ++k) p[k + across(k) * row] = colour;
  } else {
    for (; k + 3 <= n; k += 4) {
      p[k * row + across(k)] = colour;
      p[(k + 1) * row + across(k + 1)] = colour;
      p[(k + 2) * row + across(k + 2)] = colour;
      p[(k + 3) * row + across(k + 3)] = colour;
    }
    for (; k <= n; ++k) p[k * row + across(k)] = colour;
  }
}

}  // namespace anglestep
