/*
 * Checks the arcs that Rotation::gaps reports against a count by brute force. The slow side lays
 * out the exact points of a walk as 128-bit integers, sorts them and tallies the distances between
 * neighbours; lengths and counts must agree for tabled and pseudo-random steps. Closed figures and
 * a walk of 10^12 points, too long to sort, are held to values known by hand and to totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "readout/rotation.h"
#include "tests/exact_walk.h"

namespace anglestep {
namespace {

using testing::decimal;
using testing::ExactStep;
using testing::u128;

// The arcs between the exact points, sorted: length (of the turn's
// denominator) -> count.
std::map<u128, std::uint64_t> sorted_arcs(const ExactStep& step, std::uint64_t points) {
  std::vector<u128> p;
  for (std::uint64_t k = 0; k < points; ++k) p.push_back(step.point(k));
  std::sort(p.begin(), p.end());
  // Points that fall on each other count once; otherwise a closed figure would gain arcs of length
  // zero.
  p.erase(std::unique(p.begin(), p.end()), p.end());
  std::map<u128, std::uint64_t> arcs;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The last point's neighbour is the first one, a whole turn further on. A single point
    // therefore gives one arc of the full denominator, and no points give an empty map.
    const u128 next = i + 1 < p.size() ? p[i + 1] : p[0] + step.denominator;
    ++arcs[next - p[i]];
  }
  return arcs;
}

void expect_gaps_as_sorted(double value, std::uint64_t points) {
  const ExactStep step(value);
  const Rotation rotation(value);
  // Lengths compare as whole numbers only when both sides count in the same denominator.
  ASSERT_EQ(rotation.denominator().to_string(), decimal(step.denominator));
  const std::map<u128, std::uint64_t> expected = sorted_arcs(step, points);
  const std::vector<Gap> got = rotation.gaps(points);
  ASSERT_EQ(got.size(), expected.size()) << value << " x " << points;
  ASSERT_LE(got.size(), 3u);
  std::size_t i = 0;
  // The map runs in ascending length, so the gaps must come shortest first.
  for (const auto& [length, count] : expected) {
    EXPECT_EQ(got[i].exact.to_string(), decimal(length)) << value << " x " << points;
    EXPECT_EQ(got[i].count, count) << value << " x " << points;
    EXPECT_NEAR(got[i].length, 360.0L * length / step.denominator, 1e-9);
    ++i;
  }
}

TEST(ReadoutGaps, MatchSortedPointsForATableOfSteps) {
  for (double value : {60.5, 137.50776405003785, -137.50776405003785, 90.0, -90.0, 360.0, 720.0, 1.0, 0.1,
                       3.1415927, 359.9, 180.0, 120.0, 45.000001, 1e-10, 0.5, 7.2, 72.0, 1.0 / 3, 100.0 / 7,
                       144.0000001, 89.99999999999999}) {
    for (std::uint64_t points = 0; points <= 400; ++points) expect_gaps_as_sorted(value, points);
    expect_gaps_as_sorted(value, 1440);
    expect_gaps_as_sorted(value, 4321);
  }
}

TEST(ReadoutGaps, MatchSortedPointsForRandomSteps) {
  std::uint64_t state = 77;
  for (int i = 0; i < 200; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Rationals with small denominators too: a few bits of significand.
    const int bits = 1 + static_cast<int>(state % 53);
    // The shift runs from 11 to 63, never 64, and keeps the top bits of the state. The remainder
    // lies between -19 and 19 because the cast can give a negative number, so values stay below
    // 2^21.
    const double value = std::ldexp(static_cast<double>(state >> (64 - bits)), static_cast<int>(state >> 8) % 20 - bits + 2);
    if (value == 0) continue;
    for (std::uint64_t points : {2u, 3u, 7u, 50u, 199u, 1000u}) expect_gaps_as_sorted(value, points);
  }
}

TEST(ReadoutGaps, ClosedFigureHasEqualArcs) {
  // 60.5 / 360 is 121/720, so 720 points fill the turn evenly, 360 / 720 = 0.5 degrees apart.
  const std::vector<Gap> closed = Rotation(60.5).gaps(720);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].length, 0.5);
  EXPECT_EQ(closed[0].count, 720u);
  // Running on does not add points.
  const std::vector<Gap> later = Rotation(60.5).gaps(1000000000000);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].count, 720u);
  const std::vector<Gap> still = Rotation(720).gaps(5);
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0].length, 360);
  EXPECT_EQ(still[0].count, 1u);
}

TEST(ReadoutGaps, ManyPointsInFewOperations) {
  // 10^12 points of the golden angle: three lengths, the counts sum up.
  const std::vector<Gap> g = Rotation(137.50776405003785).gaps(1000000000000);
  ASSERT_GE(g.size(), 2u);
  ASSERT_LE(g.size(), 3u);
  std::uint64_t total = 0;
  long double circle = 0;
  for (const Gap& gap : g) {
    total += gap.count;
    circle += static_cast<long double>(gap.length) * gap.count;
  }
  // The counts reach the number of points only if no point repeats within the walk.
  EXPECT_EQ(total, 1000000000000u);
  EXPECT_NEAR(static_cast<double>(circle), 360, 1e-6);
}

}  // namespace
}  // namespace anglestep
