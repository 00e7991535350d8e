// Where the picture changed: every changed pixel inside exactly one area,
// areas on pairs of columns, little sent beyond the change.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/platform.h"
#include "platform/window/changed_areas.h"

namespace anglestep {
namespace {

using Picture = std::vector<uint8_t>;

// Each pixel inside how many of the areas.
std::vector<int> coverage(const std::vector<PictureArea>& areas) {
  std::vector<int> n(screen_width * screen_height);
  // Both ends of an area are inclusive, so an area with first equal to last still covers one row.
  for (const PictureArea& a : areas)
    for (int y = a.first; y <= a.last; ++y)
      for (int x = a.left; x <= a.right; ++x) ++n[y * screen_width + x];
  return n;
}

// Holds for whatever areas the finder chooses: inside the screen, starting on an even column and
// ending on an odd one, covering every changed pixel and overlapping nowhere. Unchanged pixels
// inside an area are allowed, and tests that care about the excess measure it themselves.
void expect_sound(const Picture& before, const Picture& now, const std::vector<PictureArea>& areas) {
  for (const PictureArea& a : areas) {
    EXPECT_TRUE(a.first >= 0 && a.first <= a.last && a.last < screen_height);
    EXPECT_TRUE(a.left >= 0 && a.left <= a.right && a.right < screen_width);
    EXPECT_EQ(a.left % 2, 0);
    EXPECT_EQ(a.right % 2, 1);
  }
  const std::vector<int> n = coverage(areas);
  // Totals are compared once at the end, so a single bad area gives one failure and not one for
  // each pixel.
  int64_t missed = 0, twice = 0;
  for (size_t i = 0; i < n.size(); ++i) {
    missed += before[i] != now[i] && n[i] == 0;
    twice += n[i] > 1;
  }
  EXPECT_EQ(missed, 0) << "changed pixels outside every area";
  EXPECT_EQ(twice, 0) << "pixels in more than one area";
}

TEST(ChangedAreas, NoneWhenNothingChanged) {
  const Picture p(screen_width * screen_height, 3);
  // Starts with a stale entry to show that the finder empties the list and does not append to it.
  std::vector<PictureArea> areas{{1, 2, 3, 4}};
  find_changed_areas(p.data(), p.data(), areas);
  EXPECT_TRUE(areas.empty());
}

// The wanted values are first row, last row, left and right. A pixel at column 301 widens to 300
// to 301, while neighbours 79 and 80 fall in different pairs, 78 to 79 and 80 to 81.
TEST(ChangedAreas, SinglePixelsAnywhere) {
  struct Case {
    int x, y;
    PictureArea want;
  };
  for (const Case& c : {Case{0, 0, {0, 0, 0, 1}}, Case{639, 479, {479, 479, 638, 639}}, Case{301, 123, {123, 123, 300, 301}},
                        Case{79, 5, {5, 5, 78, 79}}, Case{80, 5, {5, 5, 80, 81}}}) {
    Picture before(screen_width * screen_height), now = before;
    now[c.y * screen_width + c.x] = 9;
    std::vector<PictureArea> areas;
    find_changed_areas(before.data(), now.data(), areas);
    ASSERT_EQ(areas.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(areas[0], c.want) << c.x << "," << c.y;
  }
}

// A walk of radii repaints a disc; of dots, scattered pixels of a ring.
// Either way nothing changed is left out and not much more is sent than
// the changed rows' spans.
TEST(ChangedAreas, DiscAndRingAreSentTightly) {
  Picture before(screen_width * screen_height), disc = before, ring = before;
  int64_t disc_pixels = 0;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const int d = (x - 300) * (x - 300) + (y - 240) * (y - 240);
      if (d <= 220 * 220) {
        // The colour runs from 1 to 15 and is never 0, so every pixel of the disc differs from the
        // blank picture.
        disc[y * screen_width + x] = static_cast<uint8_t>(1 + (x + y) % 15);
        ++disc_pixels;
      }
      // Squared distances within 220 of 220 * 220 make a band about one pixel wide, from radius
      // 219.5 to 220.5. The second condition keeps roughly one pixel in five of it.
      if (std::abs(d - 220 * 220) < 220 && (x * 7 + y) % 5 == 0) ring[y * screen_width + x] = 11;
    }
  std::vector<PictureArea> areas;
  find_changed_areas(before.data(), disc.data(), areas);
  expect_sound(before, disc, areas);
  int64_t sent = 0;
  for (const PictureArea& a : areas) sent += a.size();
  // The disc has about 152,000 pixels, so the limit is near 167,000. One square round it would be
  // 194,481 and fail.
  EXPECT_LT(sent, disc_pixels * 11 / 10) << "the square round the disc is " << 441 * 441;

  find_changed_areas(before.data(), ring.data(), areas);
  expect_sound(before, ring, areas);
  sent = 0;
  for (const PictureArea& a : areas) sent += a.size();
  EXPECT_LT(sent, 441 * 441 / 3) << "the ring's inside was sent";
}

TEST(ChangedAreas, RandomChangesAreAllTakenIn) {
  // The fixed seed gives the same pictures on every run, so a failing round can be repeated.
  std::mt19937 random(20);
  Picture before(screen_width * screen_height);
  for (int round = 0; round < 200; ++round) {
    Picture now = before;
    // Kind 0 changes single pixels, kind 1 runs along a row and kind 2 whole rectangles.
    const int kind = round % 3;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) {
      const int x = static_cast<int>(random() % screen_width), y = static_cast<int>(random() % screen_height);
      const int w = kind == 0 ? 1 : 1 + static_cast<int>(random() % (screen_width - x));
      const int h = kind == 2 ? 1 + static_cast<int>(random() % (screen_height - y)) : 1;
      // A random colour may equal the one already there, which is why the check compares the two
      // pictures and not the list of drawn shapes.
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) now[yy * screen_width + xx] = static_cast<uint8_t>(random() % 16);
    }
    std::vector<PictureArea> areas;
    find_changed_areas(before.data(), now.data(), areas);
    expect_sound(before, now, areas);
    if (HasFailure()) return;
    // Later rounds start from the picture left by this one, so changes are also found against a
    // cluttered background.
    before = now;
  }
}

}  // namespace
}  // namespace anglestep
