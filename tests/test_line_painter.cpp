// The branch-free line painter against the textbook line walk (one branch
// per pixel on the error term, a bounds check per pixel), whole pictures
// compared, over many random lines: inside, crossing the edges, and from the
// far-away point a faulted conversion gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "console/line_painter.h"
#include "tests/headless_run.h"

namespace anglestep {
namespace {

using Picture = std::vector<uint8_t>;

// The line walk as written down for the screen: start at the left end;
// d >= 0 steps in the minor direction.
template <class Paint>
void reference_walk(PixelPoint a, PixelPoint b, Paint&& paint_at) {
  if (b.x < a.x) std::swap(a, b);
  const int dx = b.x - a.x, dy = std::abs(b.y - a.y), s = b.y > a.y ? 1 : -1;
  int x = a.x, y = a.y;
  auto paint = [&] { paint_at(x, y); };
  paint();
  if (dx >= dy) {
    int d = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      if (d >= 0) {
        y += s;
        d += 2 * (dy - dx);
      } else {
        d += 2 * dy;
      }
      ++x;
      paint();
    }
  } else {
    int d = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      if (d >= 0) {
        ++x;
        d += 2 * (dx - dy);
      } else {
        d += 2 * dx;
      }
      y += s;
      paint();
    }
  }
}

void reference_walk(Picture& pic, PixelPoint a, PixelPoint b, uint8_t colour) {
  reference_walk(a, b, [&](int x, int y) {
    if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) pic[y * screen_width + x] = colour;
  });
}

TEST(LinePainter, PaintsTheLineWalksPixelsForLinesInsideThePicture) {
  std::mt19937 g(4);
  Picture painted(screen_width * screen_height), expected(painted.size());
  for (int i = 0; i < 200000; ++i) {
    // Short and long lines, every slope, ends on the picture's edges too.
    const int reach = i % 4 == 0 ? 8 : 700;
    PixelPoint a{static_cast<int32_t>(g() % screen_width), static_cast<int32_t>(g() % screen_height)};
    PixelPoint b{static_cast<int32_t>(a.x + static_cast<int>(g() % (2 * reach + 1)) - reach),
                 static_cast<int32_t>(a.y + static_cast<int>(g() % (2 * reach + 1)) - reach)};
    b.x = std::clamp<int32_t>(b.x, 0, screen_width - 1);
    b.y = std::clamp<int32_t>(b.y, 0, screen_height - 1);
    const uint8_t colour = static_cast<uint8_t>(1 + i % 15);
    paint_line_inside(painted.data(), a.x, a.y, b.x, b.y, colour);
    reference_walk(expected, a, b, colour);
    if (i % 500 == 0) {
      ASSERT_EQ(painted, expected) << "by line " << i;
    }
  }
  EXPECT_EQ(painted, expected);
}

// Every slope the picture holds, up and down: each line's pixels, found one
// by one in the painted picture and wiped, leave it blank again.
TEST(LinePainter, PaintsTheLineWalksPixelsForEverySlope) {
  Picture painted(screen_width * screen_height);
  for (int32_t y0 : {0, screen_height - 1}) {
    for (int32_t x1 = 0; x1 < screen_width; ++x1) {
      for (int32_t y1 = 0; y1 < screen_height; ++y1) {
        paint_line_inside(painted.data(), 0, y0, x1, y1, 1);
        // The painter paints max(dx, dy) + 1 distinct pixels; when each of
        // the walk's as many is among them, the two are the same.
        const int count = std::max(x1, std::abs(y1 - y0)) + 1;
        int found = 0;
        reference_walk({0, y0}, {x1, y1}, [&](int x, int y) {
          uint8_t& p = painted[static_cast<size_t>(y) * screen_width + x];
          found += p;
          p = 0;
        });
        ASSERT_EQ(found, count) << "line to " << x1 << ", " << y1 << " from 0, " << y0;
      }
    }
  }
}

TEST(LinePainter, TheScreensLinesMatchTheLineWalkAlsoWhenCut) {
  auto run = testing::make_run("");
  Console& con = *run->con;
  con.start();
  con.set_screen_mode(12);
  std::mt19937 g(5);
  Picture expected(screen_width * screen_height);
  auto coordinate = [&](int size) {
    switch (g() % 4) {
      case 0: return static_cast<int>(g() % size);
      case 1: return -32768;  // the faulted pair
      default: return static_cast<int>(g() % (6 * size)) - 3 * size;
    }
  };
  for (int i = 0; i < 50000; ++i) {
    PixelPoint a{coordinate(screen_width), coordinate(screen_height)};
    PixelPoint b{coordinate(screen_width), coordinate(screen_height)};
    const uint8_t colour = static_cast<uint8_t>(1 + i % 15);
    con.screen().draw_line(static_cast<float>(a.x), static_cast<float>(a.y), b.x, b.y, colour, 1);
    if ((inside_picture(a.x, a.y) && inside_picture(b.x, b.y)) || clip_to_screen(a, b))
      reference_walk(expected, a, b, colour);
    if (i % 500 == 0) {
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), run->platform->pixels())) << "by line " << i;
    }
  }
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), run->platform->pixels()));
}

}  // namespace
}  // namespace anglestep
