#include "platform/web/page_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"

namespace anglestep {
namespace {

constexpr int W = screen_width, H = screen_height;

struct Box {
  int x0 = W, y0 = H, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool empty() const { return x1 <= x0; }
  bool operator==(const Box&) const = default;
};

// Where the layer holds pixels of `colour` (any but clear for -1).
Box drawn(const std::vector<uint8_t>& layer, int colour) {
  Box b;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t p = layer[static_cast<size_t>(y) * W + x];
      if (p == PageMarks::clear || (colour >= 0 && p != colour)) continue;
      b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
    }
  return b;
}

constexpr int ring = 14, white = 15;

TEST(PageMarks, WhatIsShownAndWhere) {
  // A picture of stripes, so that the magnifier's source shows.
  std::vector<uint8_t> picture(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % W % 7);

  struct Case {
    const char* what;
    PageMarks marks;
    Box ring, digits;
    bool magnifier;
  };
  const auto halo = [](int x, int y) { return Box{x - 7, y - 7, x + 8, y + 8}; };
  const Case cases[] = {
      {"nothing", {}, {}, {}, false},
      {"halo and count", {true, 720, 320, 240}, halo(320, 240), {608, 464, 640, 480}, false},
      // Near the top the ring keeps off the text row (rows 0 to 15).
      {"halo by the text row", {true, 5, 100, 18}, {93, 16, 108, 26}, {608, 464, 640, 480}, false},
      // A point off the picture has no ring; the count stays.
      {"point off the picture", {true, 12, -3, 500}, {}, {608, 464, 640, 480}, false},
      {"magnifier", {false, 0, 320, 240, true}, {}, {}, true},
      {"held", {false, 0, 0, 0, false, true, 10, 470}, {}, {}, true},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> layer = page_marks_layer(picture.data(), c.marks);
    ASSERT_EQ(layer.size(), picture.size()) << c.what;
    const Box r = drawn(layer, ring);
    EXPECT_EQ(r.empty(), c.ring.empty()) << c.what;
    if (!c.ring.empty()) {
      EXPECT_EQ(r, c.ring) << c.what;
    }
    const Box d = drawn(layer, white);
    EXPECT_EQ(d.empty(), c.digits.empty()) << c.what;
    // The digits inside the corner the count takes, which reaches the edges.
    if (!c.digits.empty()) {
      EXPECT_GE(d.x0, c.digits.x0 - 64) << c.what;
      EXPECT_GE(d.y0, c.digits.y0 - 32) << c.what;
      const Box all = drawn(layer, -1);
      EXPECT_EQ(all.x1, W) << c.what;
      EXPECT_EQ(all.y1, H) << c.what;
    }
    if (!c.magnifier) continue;
    // 48 x 36 picture pixels, each as 4 x 4, framed, in the middle; from
    // the point (or where the pointer is held), kept inside the picture.
    const int x = c.marks.held ? c.marks.held_x : c.marks.point_x, y = c.marks.held ? c.marks.held_y : c.marks.point_y;
    const int left = std::clamp(x - 24, 0, W - 48), top = std::clamp(y - 18, 0, H - 36);
    const int x0 = (W - 194) / 2, y0 = (H - 146) / 2;
    EXPECT_EQ(drawn(layer, -1), (Box{x0, y0, x0 + 194, y0 + 146})) << c.what;
    for (int j = 0; j < 144; ++j)
      for (int i = 0; i < 192; ++i)
        ASSERT_EQ(layer[static_cast<size_t>(y0 + 1 + j) * W + x0 + 1 + i],
                  picture[static_cast<size_t>(top + j / 4) * W + left + i / 4])
            << c.what << " at " << i << "," << j;
  }
}

}  // namespace
}  // namespace anglestep
