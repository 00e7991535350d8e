#include "platform/window/changed_areas.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/platform.h"

namespace anglestep {

namespace {

constexpr int strip_width = 80;
constexpr int strips = (screen_width + strip_width - 1) / strip_width;

// Columns of the first and last differing byte of one row within
// [begin, end), or false when there is none. Eight bytes at a time from
// both ends: a strip of a changed row often differs only near its ends.
bool changed_span(const uint8_t* a, const uint8_t* b, int begin, int end, int& left, int& right) {
  auto same8 = [&](int at) { return std::memcmp(a + at, b + at, 8) == 0; };
  int x = begin;
  while (x + 8 <= end && same8(x)) x += 8;
  while (x < end && a[x] == b[x]) ++x;
  if (x == end) return false;
  left = x;
  x = end;
  while (x - 8 > left && same8(x - 8)) x -= 8;
  while (a[x - 1] == b[x - 1]) --x;
  right = x - 1;
  return true;
}

}  // namespace

void find_changed_areas(const uint8_t* before, const uint8_t* now, std::vector<PictureArea>& areas) {
  areas.clear();
  std::array<PictureArea, strips> band{};
  std::array<bool, strips> open{};
  std::array<int64_t, strips> used{};  // changed rows' spans in the band
  for (int y = 0; y < screen_height; ++y) {
    const uint8_t* a = before + static_cast<size_t>(y) * screen_width;
    const uint8_t* b = now + static_cast<size_t>(y) * screen_width;
    if (std::memcmp(a, b, screen_width) == 0) continue;  // most rows, most of the time
    for (int s = 0; s < strips; ++s) {
      int left = 0, right = 0;
      if (!changed_span(a, b, s * strip_width, std::min((s + 1) * strip_width, screen_width), left, right)) continue;
      left &= ~1;
      right |= 1;
      if (open[s]) {
        // Take the row into the band while all the band would send beyond
        // its rows' spans costs less than one more rectangle.
        const PictureArea grown{band[s].first, y, std::min(band[s].left, left), std::max(band[s].right, right)};
        if (grown.size() - (used[s] + right - left + 1) <= area_overhead) {
          band[s] = grown;
          used[s] += right - left + 1;
          continue;
        }
        areas.push_back(band[s]);
      }
      band[s] = PictureArea{y, y, left, right};
      used[s] = right - left + 1;
      open[s] = true;
    }
  }
  for (int s = 0; s < strips; ++s)
    if (open[s]) areas.push_back(band[s]);
}

}  // namespace anglestep
