#include <gtest/gtest.h>

#include <cstdint>

#include "readout/sum_drift.h"

namespace anglestep {
namespace {

// The walk's own sum, step by step, as the program forms it.
double walked(double start, double value, std::uint64_t steps) {
  double angle = start;
  for (std::uint64_t i = 0; i < steps; ++i) angle = static_cast<double>(static_cast<long double>(value) + angle);
  return angle;
}

TEST(ReadoutSumDrift, ExactSumsFollowTheIdealWalk) {
  const SumDrift d = sum_drift(-60.5, 60.5, 720, walked(-60.5, 60.5, 720));
  EXPECT_FALSE(d.parted);
  EXPECT_EQ(d.degrees, 0);
  EXPECT_FALSE(d.stuck);
  EXPECT_FALSE(sum_drift(365, 90, 4, 725).parted);  // the edition that runs on from the ring
}

TEST(ReadoutSumDrift, RoundedSumsPartAndSayByHowMuch) {
  // 0.1 is stored 1 / (5 × 2^55) high; ten rounded sums land on 1 - 2^-53
  // (0.9999999999999999), the ideal is 10 × stored = 1 + 2 / 2^55.
  const double angle = walked(0, 0.1, 10);
  ASSERT_EQ(angle, 0.9999999999999999);
  const SumDrift d = sum_drift(0, 0.1, 10, angle);
  EXPECT_TRUE(d.parted);
  EXPECT_EQ(d.degrees, -0x1p-53 - 2 * 0x1p-55);
  EXPECT_FALSE(d.stuck);
}

TEST(ReadoutSumDrift, ASumOnATieStaysPut) {
  // At 2^54 the reals are 4 apart: adding 2 is a tie that rounds to even,
  // which is 2^54 itself, for ever.
  const double start = 0x1p54;
  const double angle = walked(start, 2, 1000);
  ASSERT_EQ(angle, start);
  const SumDrift d = sum_drift(start, 2, 1000, angle);
  EXPECT_TRUE(d.stuck);
  EXPECT_TRUE(d.parted);
  EXPECT_EQ(d.degrees, -2000);
  EXPECT_FALSE(sum_drift(0, 2, 0, 0).stuck);
}

}  // namespace
}  // namespace anglestep
