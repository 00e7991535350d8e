// The walk's quick sum and quick radians against the extended computation,
// bit for bit, where they claim a result: along the walks of the tests, on
// random operands and on operands built to lie at and around rounding ties.
// ANGLESTEP_ARITHMETIC_CASES sets the number of random cases per kind
// (default 1,000,000; the long proof runs hundreds of millions).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "console/walk_arithmetic.h"

namespace anglestep {
namespace {

const double pi = 4 * std::atan(1.0);

uint64_t case_count() {
  const char* v = std::getenv("ANGLESTEP_ARITHMETIC_CASES");
  return v && *v ? std::strtoull(v, nullptr, 10) : 1000000;
}

uint64_t bits_of(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Counts what the quick forms did; every claimed result is checked.
struct Tally {
  uint64_t cases = 0, slow = 0, needed = 0, off_plain = 0;
  void print(const char* what) const {
    std::printf("%-20s %11llu cases, %6.3f %% done the extended way (%llu of them needed it), "
                "%llu where plain double arithmetic differs\n",
                what, static_cast<unsigned long long>(cases), 100.0 * slow / (cases ? cases : 1),
                static_cast<unsigned long long>(needed), static_cast<unsigned long long>(off_plain));
  }
};

void check_sum(double increment, double angle, Tally& t) {
  ++t.cases;
  double quick;
  const double extended = extended_sum(increment, angle);
  if (bits_of(extended) != bits_of(increment + angle)) ++t.off_plain;
  if (!quick_sum(increment, angle, quick)) {
    ++t.slow;
    if (bits_of(quick) != bits_of(extended)) ++t.needed;
    return;
  }
  ASSERT_EQ(bits_of(quick), bits_of(extended)) << std::hexfloat << increment << " + " << angle;
}

template <class Product>
void check_radians(const DegreeScale& c, double degrees, Tally& t) {
  ++t.cases;
  double quick;
  const double extended = static_cast<double>(extended_radians(pi, degrees));
  if (bits_of(extended) != bits_of(degrees * pi / 180)) ++t.off_plain;
  if (!quick_radians<Product>(c, degrees, quick)) {
    ++t.slow;
    if (bits_of(quick) != bits_of(extended)) ++t.needed;
    return;
  }
  ASSERT_EQ(bits_of(quick), bits_of(extended)) << std::hexfloat << degrees;
}

DegreeScale scale() {
  DegreeScale c;
  EXPECT_TRUE(degree_scale(pi, c));
  return c;
}

// A double with a random significand and an exponent in [lo, hi].
double random_double(std::mt19937_64& g, int lo, int hi) {
  const uint64_t e = static_cast<uint64_t>(lo + 1023 + static_cast<int>(g() % (hi - lo + 1)));
  const uint64_t b = (g() >> 12) | (e << 52) | (g() & 1 ? 1ull << 63 : 0);
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

TEST(WalkArithmetic, QuickFormsMatchTheExtendedOnesAlongTheTestsWalks) {
  if (!extended_is_wider) GTEST_SKIP() << "long double is no wider than double here";
  const DegreeScale c = scale();
  // Ordinary walks, where the share done the extended way must stay small,
  // then the odd ones: tiny steps, angles past the cosine's limit.
  const double ordinary[] = {3.1415927, 60.5, 90, 90.1, -90, 360, 1, 2.5, 7.77, 0.001, 5,
                             123.456789, -3.1415927};
  const double odd[] = {1e10, 1e-300, 1e-310, 6e20, 1e21};
  Tally sums, radians, odd_sums, odd_radians;
  const uint64_t steps = case_count() / 20 + 1;
  auto walk = [&](double inc, double start, Tally& st, Tally& rt) {
    double angle = start;
    for (uint64_t i = 0; i < steps && std::fabs(angle) < 1e30; ++i) {
      check_sum(inc, angle, st);
      angle = extended_sum(inc, angle);
      check_radians<SplitProduct>(c, angle, rt);
      check_radians<FusedProduct>(c, angle, rt);
      if (::testing::Test::HasFatalFailure()) return;
    }
  };
  for (double inc : ordinary)
    for (double start : {-inc, 365.0}) walk(inc, start, sums, radians);
  for (double inc : odd)
    for (double start : {-inc, 365.0, 1e10 + 365}) walk(inc, start, odd_sums, odd_radians);
  walk(3.1415927, 1e10 + 365, odd_sums, odd_radians);
  sums.print("sum, walks");
  radians.print("radians, walks");
  odd_sums.print("sum, odd walks");
  odd_radians.print("radians, odd walks");
  EXPECT_LT(sums.slow, sums.cases / 100);
  EXPECT_LT(radians.slow, radians.cases / 100);
}

TEST(WalkArithmetic, QuickFormsMatchTheExtendedOnesOnRandomOperands) {
  if (!extended_is_wider) GTEST_SKIP() << "long double is no wider than double here";
  const DegreeScale c = scale();
  std::mt19937_64 g(20);
  Tally sums, radians;
  const uint64_t n = case_count();
  for (uint64_t i = 0; i < n; ++i) {
    // Angles and increments of every size a walk may meet, and sums that
    // cancel, overflow or come out tiny.
    const double a = random_double(g, -1022, 1023);
    const double b = i % 3 == 0 ? random_double(g, -1022, 1023) : a * std::ldexp(1.0, -static_cast<int>(g() % 70));
    check_sum(b, a, sums);
    check_radians<SplitProduct>(c, random_double(g, -1000, 70), radians);
    check_radians<FusedProduct>(c, random_double(g, -20, 66), radians);
    if (HasFatalFailure()) return;
  }
  sums.print("sum, random");
  radians.print("radians, random");
  EXPECT_GT(radians.needed, 0u);
}

// The radians meet their ties often enough on random operands (about one
// case in 2,000 lies within a 64-bit rounding of a midpoint); sums are built.
TEST(WalkArithmetic, QuickSumMatchesTheExtendedOneAtAndAroundTies) {
  if (!extended_is_wider) GTEST_SKIP() << "long double is no wider than double here";
  std::mt19937_64 g(21);
  Tally sums;
  const uint64_t n = case_count() / 8 + 1;
  for (uint64_t i = 0; i < n; ++i) {
    // s plus a hair more or less than half its ulp: the 64-bit rounding of
    // the sum lands on the midpoint exactly when the hair is below 2^-11 ulp.
    const double s = random_double(g, -900, 900);
    const double half = std::fabs(s) * 0x1p-53;  // about half an ulp
    const double half_ulp = std::ldexp(1.0, std::ilogb(s) - 53);
    for (int k = -6; k <= 6; ++k) {
      const double hair = std::ldexp(static_cast<double>(k), std::ilogb(s) - 53 - 8 - static_cast<int>(g() % 8));
      for (double sign : {1.0, -1.0}) check_sum(s, sign * (half_ulp + hair), sums);
    }
    check_sum(s, half, sums);
    if (HasFatalFailure()) return;
  }
  sums.print("sum, near ties");
  // The cases reach the ties: some extended results are not the nearest double.
  EXPECT_GT(sums.needed, 0u);
}

TEST(WalkArithmetic, TheQuickFormsStepAsideOutsideTheirRange) {
  double out;
  const DegreeScale c = scale();
  EXPECT_FALSE(quick_sum(1e308, 1e308, out));         // overflow
  EXPECT_FALSE(quick_sum(1e-310, 1e-310, out));       // tiny
  EXPECT_FALSE(quick_sum(1.0, -1.0, out));            // zero
  EXPECT_FALSE(quick_sum(NAN, 1.0, out));
  EXPECT_FALSE(quick_radians<SplitProduct>(c, 0.0, out));
  EXPECT_FALSE(quick_radians<SplitProduct>(c, 3e20, out));  // at 2^62 radians and above
  EXPECT_TRUE(quick_radians<SplitProduct>(c, 2e20, out));
  DegreeScale odd;
  EXPECT_FALSE(degree_scale(1e-300, odd));
}

}  // namespace
}  // namespace anglestep
