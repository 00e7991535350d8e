// Two walks side by side, the pieces that need no program: when their
// points part, and the marks on their shared outputs.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/compare/apart_watch.h"
#include "platform/compare/sides.h"

namespace anglestep {
namespace {

struct Told {
  Side side;
  uint64_t steps;
  int x, y;
};

constexpr Side L = Side::left;
constexpr Side R = Side::right;

TEST(ApartWatch, TellsTheFirstStepWhosePointsLandOnDifferentPixelsOncePerPair) {
  struct Case {
    const char* what;
    std::vector<Told> told;  // walk_began at steps 0
    std::optional<uint64_t> apart;  // the last word
    int times = -1;                  // how often a word came, when not once or never
  } cases[] = {
      {"together throughout", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {R, 1, 5, 5}, {L, 2, 6, 6}, {R, 2, 6, 6}},
       std::nullopt},
      {"apart at the second step", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {R, 1, 5, 5}, {L, 2, 6, 6}, {R, 2, 6, 7}},
       2},
      {"the left far ahead: compared when the right catches up",
       {{L, 0, 0, 0}, {L, 1, 1, 1}, {L, 2, 2, 2}, {L, 3, 3, 3}, {R, 0, 0, 0}, {R, 1, 1, 1}, {R, 2, 2, 2}, {R, 3, 3, 4}},
       3},
      {"only x differs", {{L, 0, 0, 0}, {R, 0, 0, 0}, {R, 1, 9, 1}, {L, 1, 8, 1}}, 1},
      {"a step told again counts once", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {L, 1, 5, 5}, {R, 1, 5, 5},
                                         {L, 2, 6, 6}, {R, 2, 6, 6}},
       std::nullopt},
      {"a missed step ends the comparison", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 2, 6, 6}, {R, 1, 5, 5}, {R, 2, 0, 0}},
       std::nullopt},
      {"only one side walks", {{L, 0, 0, 0}, {L, 1, 5, 5}, {L, 2, 6, 6}}, std::nullopt},
      {"a new walk on one side is a new pair from its first step",
       {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 1, 1}, {R, 1, 2, 2}, {L, 0, 0, 0}, {L, 1, 2, 2}, {L, 2, 3, 3}, {R, 2, 4, 4}},
       2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApartWatch watch;
    std::optional<uint64_t> apart;
    int times = 0;
    for (const Told& t : c.told) {
      if (t.steps == 0) watch.walk_began(t.side);
      else watch.step(t.side, t.steps, t.x, t.y);
      if (auto a = watch.take_apart()) {
        apart = a;
        ++times;
      }
    }
    EXPECT_EQ(times, c.times >= 0 ? c.times : c.apart ? 1 : 0);
    EXPECT_EQ(apart, c.apart);
  }
}

TEST(CompareSides, ReadoutRecordsCarryTheirSideFirst) {
  EXPECT_EQ(mark_side("{\"event\":\"walk\",\"walk\":1}", L), "{\"side\":\"left\",\"event\":\"walk\",\"walk\":1}");
  EXPECT_EQ(mark_side("{\"event\":\"end\"}", R), "{\"side\":\"right\",\"event\":\"end\"}");
  EXPECT_EQ(mark_side("{}", R), "{\"side\":\"right\"}");
}

TEST(CompareSides, EachPictureGoesToItsHalfOfTheWideOne) {
  std::vector<uint8_t> left(screen_width * screen_height, 0), right(screen_width * screen_height, 0);
  left[0] = 1;
  left[screen_width * screen_height - 1] = 2;
  right[0] = 3;
  right[5 * screen_width + 7] = 4;
  std::vector<uint8_t> wide(side_by_side_width * screen_height, 9);
  place_side(left.data(), L, wide.data());
  place_side(right.data(), R, wide.data());
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < side_by_side_width; ++x) {
      const uint8_t want = x < screen_width ? left[y * screen_width + x] : right[y * screen_width + x - screen_width];
      ASSERT_EQ(wide[y * side_by_side_width + x], want) << x << "," << y;
    }
}

}  // namespace
}  // namespace anglestep
