#pragma once
// Where the picture changed since it was last shown, as a few rectangles
// that together take in every changed pixel and little else: the window is
// sent only those, so a walk that repaints its disc sends the disc, not
// the square round it, and scattered dots send small pieces.

#include <cstdint>
#include <vector>

namespace anglestep {

// Rows first..last, columns left..right of the 640 x 480 picture.
struct PictureArea {
  int first = 0, last = 0, left = 0, right = 0;
  int64_t size() const { return int64_t{last - first + 1} * (right - left + 1); }
  bool operator==(const PictureArea&) const = default;
};

// What one more rectangle costs the window, in picture pixels sent: a
// rectangle is one request to the display server and one conversion pass.
inline constexpr int64_t area_overhead = 256;

// The areas where `now` differs from `before` (both 640 x 480 colour
// indices), replacing `areas`; none when they are the same. Each area's
// columns start even and end odd, so that conversions can go by pairs.
// The picture is looked at in vertical strips, so that changes far apart
// on one row (the two sides of a ring) do not pull in what lies between.
void find_changed_areas(const uint8_t* before, const uint8_t* now, std::vector<PictureArea>& areas);

}  // namespace anglestep
