#include "console/extended_real.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace anglestep {
namespace {

// The significand is shifted up by 64 minus the value's length and rounded
// down from above 64 bits: the lengths at both ends of each case, and zero,
// where a plain shift would go the whole 64 bits.
TEST(ExtendedReal, ToExtendedAtTheShiftBoundaries) {
  struct Case {
    Wide v;
    int exponent;
    bool sticky;
    uint64_t significand;
    int result_exponent;
  } cases[] = {
      {0, 7, false, 0, 7},
      {1, 0, false, uint64_t{1} << 63, -63},
      {3, 0, false, uint64_t{3} << 62, -62},
      {UINT64_MAX, 0, false, UINT64_MAX, 0},
      {uint64_t{1} << 63, 5, false, uint64_t{1} << 63, 5},
      // 65 bits: one dropped, a tie to even down, a tie to even up, above the tie.
      {Wide{1} << 64, 0, false, uint64_t{1} << 63, 1},
      {(Wide{1} << 64) | 1, 0, false, uint64_t{1} << 63, 1},
      {(Wide{1} << 64) | 3, 0, false, (uint64_t{1} << 63) | 2, 1},
      {(Wide{1} << 64) | 1, 0, true, (uint64_t{1} << 63) | 1, 1},
      // Rounding up out of 64 bits carries into the exponent.
      {~Wide{0} >> 63, 0, false, uint64_t{1} << 63, 2},
      // 128 bits: 64 dropped.
      {~Wide{0}, 0, false, uint64_t{1} << 63, 65},
  };
  for (const Case& c : cases) {
    const Extended e = to_extended(c.v, c.exponent, c.sticky);
    EXPECT_EQ(e.significand, c.significand) << static_cast<uint64_t>(c.v >> 64) << ":" << static_cast<uint64_t>(c.v);
    EXPECT_EQ(e.exponent, c.result_exponent) << static_cast<uint64_t>(c.v >> 64) << ":" << static_cast<uint64_t>(c.v);
  }
}

}  // namespace
}  // namespace anglestep
