#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console/number_reader.h"
#include "readout/fraction.h"

namespace anglestep {
namespace {

struct TurnCase {
  std::string typed;
  std::string turn;
};

// Worked by hand: the kept digits over 360, cancelled by 2, 3 and 5.
TEST(ReadoutTypedTurn, HandWorkedFractions) {
  const std::vector<TurnCase> cases = {
      {"60.5", "121/720"},
      {"3.1415927", "31415927/3600000000"},
      {"-60.5", "-121/720"},
      {"+60.5", "121/720"},
      {" 60.5abc", "121/720"},
      {"60,5", "1/6"},  // a decimal comma ends the number, in both editions
      {"90", "1/4"},
      {"-90", "-1/4"},
      {"360", "1/1"},
      {"720", "2/1"},
      {"1", "1/360"},
      {"137.5", "55/144"},
      {"00012", "1/30"},
      {"1e3", "25/9"},
      {"1D3", "25/9"},
      {"5e-1", "1/720"},
      {"1.5e2.5", "5/12"},
      {".5", "1/720"},
      {"0", "0/1"},
      {"-0", "0/1"},
      {"0.000", "0/1"},
      {"", "0/1"},
      {"abc", "0/1"},
      {"&H10", "2/45"},
      {"&h168", "1/1"},
      {"&O17", "1/24"},
      {"&17", "1/24"},
      {"&B101", "1/72"},
      {"&H0", "0/1"},
      // 16 F's kept, the 17th read as a zero: (2^64 - 1) × 16 / 360.
      {"&HFFFFFFFFFFFFFFFFF", "2459565876494606882/3"},
      // 18 significant digits: 123456789012345678 = 2 × 9 × 6858710500685871.
      {"123456789012345678", "6858710500685871/20"},
      {"0.123456789012345678", "6858710500685871/20000000000000000000"},  // q beyond 64 bits
      {"-0.0000123456789012345678", "-6858710500685871/200000000000000000000000"},
      // Digits beyond the 18th count as zeros.
      {"1234567890123456789012", "3429355250342935500/1"},
      {"0.1234567890123456789", "6858710500685871/20000000000000000000"},
      {"1e-400", "1/36" + std::string(401, '0')},
      {"1e5000", "25" + std::string(4997, '0') + "/9"},
      {"-1e5000", "-25" + std::string(4997, '0') + "/9"},
      {"1e99999", "25" + std::string(9996, '0') + "/9"},  // the exponent counts at most 9999
  };
  for (const TurnCase& c : cases) EXPECT_EQ(typed_turn(c.typed).to_string(), c.turn) << c.typed;
}

TEST(ReadoutTypedTurn, StoredValueAsAFraction) {
  EXPECT_EQ(turn_of_value(60.5).to_string(), "121/720");
  EXPECT_EQ(turn_of_value(-90).to_string(), "-1/4");
  // 0.1 is stored as 3602879701896397 / 2^55; 2^127 / 360 = 2^124 / 45.
  EXPECT_EQ(turn_of_value(0.1).to_string(), "3602879701896397/12970366926827028480");
  EXPECT_EQ(turn_of_value(0x1p127).to_string(), "21267647932558653966460912964485513216/45");
  EXPECT_EQ(turn_of_value(0.0).to_string(), "0/1");
}

struct DifferenceCase {
  std::string typed;
  double degrees;  // stored − typed, worked in exact rationals
};

TEST(ReadoutValueDifference, StoredAgainstTyped) {
  const std::vector<DifferenceCase> cases = {
      {"60.5", 0},
      {"-90", 0},
      {"&H10", 0},
      {"0.1", 0x1.999999999999ap-58},
      {"-0.1", -0x1.999999999999ap-58},
      {"3.1415927", -0x1.b74652caa82f6p-54},
      {"137.50776405003785", -0x1.929b501999ac3p-51},
      {"1e400", -HUGE_VAL},   // stored as the largest real
      {"1e5000", -HUGE_VAL},  // stored as 2^127
      {"2e-324", -0.0},       // stored as 0: below every real, but not the same
  };
  for (const DifferenceCase& c : cases) {
    const ValueDifference d = value_difference(c.typed, read_number(c.typed).value, 220);
    EXPECT_EQ(d.differs, c.typed == "2e-324" || c.degrees != 0) << c.typed;
    EXPECT_EQ(d.degrees, c.degrees) << c.typed;
    EXPECT_EQ(std::signbit(d.degrees), std::signbit(c.degrees)) << c.typed;
  }
}

TEST(ReadoutValueDifference, StepsToOnePixel) {
  // One pixel at radius 220 is 180 / (220 pi) = 0.2604... degrees; 0.1 is
  // stored 5.55e-18 degrees high, so that takes 4.6916e16 steps.
  const ValueDifference d = value_difference("0.1", 0.1, 220);
  EXPECT_NEAR(d.pixel_after, 4.6916e16, 0.0001e16);
  EXPECT_EQ(d.pixel_after, std::floor(d.pixel_after));
  EXPECT_EQ(value_difference("60.5", 60.5, 220).pixel_after, 0);
  EXPECT_EQ(value_difference("1e400", DBL_MAX, 220).pixel_after, 1);
}

}  // namespace
}  // namespace anglestep
