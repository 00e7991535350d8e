/*
 * Checks the steps at which a rotation comes closer to a whole turn than at any step before. A
 * slow walk over exact integer distances yields the expected records, and Rotation::near_returns
 * must list the same steps for tabled and pseudo-random values. The other tests fix the sign and
 * exact size of the miss, the period, and steps so large or small that doubles would lose the
 * answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "readout/rotation.h"
#include "tests/exact_walk.h"

namespace anglestep {
namespace {

using testing::ExactStep;
using testing::u128;

// Every n whose distance from a whole turn beats all smaller n, one by one.
std::vector<std::uint64_t> slow_records(double value, std::uint64_t steps) {
  const ExactStep step(value);
  std::vector<std::uint64_t> records;
  u128 best = 0;
  for (std::uint64_t n = 1; n <= steps; ++n) {
    const u128 d = step.distance(n);
    // The first step is a record whatever its distance. After that a tie does not count, and once
    // the distance is 0 nothing can beat it, so a closed figure adds no more records.
    if (n == 1 || d < best) {
      records.push_back(n);
      best = d;
    }
  }
  return records;
}

const std::vector<double> table_of_steps = {
    60.5, 137.50776405003785, -137.50776405003785, 90, -90, 360, 720, 1, 0.1, 3.1415927, 359.9, 180, -180,
    120, 45.000001, 1e-10, 17.123456789, 222.49223594996215, 0.5, 359.5, 1000000.1, 7.2, 72, 144.0000001,
    1.0 / 3, 100.0 / 7, 31.62278, 0x1p-40, 360 - 0x1p-30, 89.99999999999999};

TEST(ReadoutNearReturns, MatchSlowExactRecords) {
  for (double value : table_of_steps) {
    const Rotation rotation(value);
    const std::uint64_t steps = 5000;
    const std::vector<std::uint64_t> expected = slow_records(value, steps);
    const std::vector<NearReturn> got = rotation.near_returns(steps);
    // The sizes must match before the loop, which indexes both lists by the same number; a failed
    // ASSERT leaves the test here.
    ASSERT_EQ(got.size(), expected.size()) << value;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].step, expected[i]) << value << " record " << i;
  }
}

TEST(ReadoutNearReturns, MatchSlowExactRecordsForRandomSteps) {
  std::uint64_t state = 2024;
  for (int i = 0; i < 300; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Steps of every size from 2^-40 to 2^12 degrees, both signs.
    const double value = std::ldexp(static_cast<double>(state >> 11) * 0x1p-53, static_cast<int>(state % 53) - 40) *
                         (state & (1u << 20) ? -1 : 1);
    if (value == 0) continue;
    const std::vector<std::uint64_t> expected = slow_records(value, 3000);
    const std::vector<NearReturn> got = Rotation(value).near_returns(3000);
    ASSERT_EQ(got.size(), expected.size()) << value;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k].step, expected[k]) << value;
  }
}

TEST(ReadoutNearReturns, MissIsSignedWithinHalfATurn) {
  const Rotation r(60.5);
  const std::vector<NearReturn> got = r.near_returns(720);
  // By hand: 5 steps are 302.5 = 360 - 57.5, 6 are 363, 119 are 7199.5 = 20 turns - 0.5, and 720
  // are exactly 121 turns. All are halves, which doubles hold exactly, so the misses are compared
  // without a tolerance.
  const std::vector<NearReturn> expected = {{1, 60.5}, {5, -57.5}, {6, 3}, {119, -0.5}, {720, 0}};
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].step, expected[i].step);
    EXPECT_EQ(got[i].miss, expected[i].miss) << got[i].step;
  }
  EXPECT_EQ(Rotation(180).miss(1), 180);  // half a turn counts as +180, never -180
  EXPECT_EQ(Rotation(-180).miss(1), 180);
  EXPECT_EQ(Rotation(-90).miss(1), -90);
  EXPECT_EQ(Rotation(270).miss(1), -90);
  // 3 x 359.5 = 1078.5, which is 1.5 short of three turns.
  EXPECT_EQ(Rotation(359.5).miss(3), -1.5);
  EXPECT_EQ(Rotation(1e6 + 0.5).miss(2), -159);  // 2000001 = 5556 turns - 159
}

TEST(ReadoutNearReturns, MissesStayExactLongAfterFloatingPointWouldDrift) {
  // 0.1 is stored as 3602879701896397 / 2^55, 1 / (5 × 2^55) above 0.1; so
  // 3.6 × 10^14 steps are 10^11 turns and 7.2 × 10^13 / 2^55 degrees, where
  // the product in doubles rounds to whole turns.
  const Rotation r(0.1);
  EXPECT_EQ(r.miss(360000000000000), 72000000000000.0 * 0x1p-55);
  EXPECT_EQ(std::fmod(360000000000000 * 0.1, 360), 0);
  // 3600 steps are ten turns and 3600 / (5 × 2^55) = 720 / 2^55 degrees.
  EXPECT_EQ(r.miss(3600), 720 * 0x1p-55);
}

TEST(ReadoutNearReturns, GoldenAngleReturnsAtFibonacciNumbers) {
  const std::vector<NearReturn> got = Rotation(137.50776405003785).near_returns(1000000);
  std::vector<std::uint64_t> fibonacci;
  // b takes the next sum first, and b - a then gives the old b: 1, 2, 3, 5, 8. Starting from 1 and
  // 2 leaves out the doubled 1, as a step can be a record only once.
  for (std::uint64_t a = 1, b = 2; a <= 1000000; b += a, a = b - a) fibonacci.push_back(a);
  ASSERT_EQ(got.size(), fibonacci.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].step, fibonacci[i]);
}

TEST(ReadoutNearReturns, WholeTurnsAndNoSteps) {
  EXPECT_TRUE(Rotation(60.5).near_returns(0).empty());
  // 720 degrees land on a whole turn at the first step, so that one record with miss 0 ends the
  // list.
  const std::vector<NearReturn> once = Rotation(720).near_returns(1000);
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(once[0].step, 1u);
  EXPECT_EQ(once[0].miss, 0);
  EXPECT_EQ(Rotation(60.5).period(), 720u);
  EXPECT_EQ(Rotation(720).period(), 1u);
  // The numerator 3602879701896397 is odd and divisible by neither 3 nor 5, so nothing cancels
  // against 360 × 2^55 = 45 × 2^58.
  EXPECT_EQ(Rotation(0.1).period(), 45ull << 58);  // 360 × 2^55
  EXPECT_EQ(Rotation(1e-10).period(), 0u);             // beyond 64 bits
  EXPECT_EQ(Rotation(0x1p-20).period(), 360u << 20);
}

TEST(ReadoutNearReturns, HugeAndTinyStepsAreHandledExactly) {
  // 2^127 degrees is a whole number of turns? 2^127 = 2^3 × 2^124, and 45
  // does not divide 2^124, so it is not; 2^124 mod 45 is 16 (2^12 = 1 mod 45).
  EXPECT_EQ(Rotation(0x1p127).residue(1).to_string(), "128");  // of 360
  // 128 is below half a turn, so the miss equals the residue and stays positive.
  EXPECT_EQ(Rotation(0x1p127).miss(1), 128);
  // The denominator here is 360 × 2^1074, far wider than any machine integer.
  const std::vector<NearReturn> tiny = Rotation(0x1p-1074).near_returns(1000000000000);
  ASSERT_EQ(tiny.size(), 1u);  // every step only adds to the distance so far
  EXPECT_EQ(tiny[0].miss, 0x1p-1074);
}

}  // namespace
}  // namespace anglestep
