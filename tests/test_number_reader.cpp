#include "console/number_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace anglestep {
namespace {

struct Case {
  std::string answer;
  double value;
  int fault = 0;
};

std::string shown(const std::string& answer) {
  std::string s = answer.size() > 40 ? answer.substr(0, 40) + "..." : answer;
  return "answer \"" + s + "\" (" + std::to_string(answer.size()) + " bytes)";
}

// Checks value, sign (so that -0 and 0 differ) and fault of every case.
void expect_readings(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    NumberReading r = read_number(c.answer);
    EXPECT_EQ(r.value, c.value) << shown(c.answer);
    EXPECT_EQ(std::signbit(r.value), std::signbit(c.value)) << shown(c.answer);
    EXPECT_EQ(r.fault, c.fault) << shown(c.answer);
  }
}

double nearest(const std::string& decimal) { return std::strtod(decimal.c_str(), nullptr); }

TEST(ReadNumber, NumberAtTheStartOfTheAnswer) {
  expect_readings({
      {"60.5", 60.5},
      {" 60.5", 60.5},
      {"\t\n  60.5", 60.5},
      {"60.5abc", 60.5},
      {"60.5,7", 60.5},
      {"+60.5", 60.5},
      {"-60.5", -60.5},
      {"60.5 7", 60.5},
      {"2,5", 2},
      {"60,5", 60},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"1d3", 1000},
      {"1D3", 1000},
      {"1e+03", 1000},
      {"5e-1", 0.5},
      {"1e", 1},
      {"1e-", 1},
      {"1e 3", 1},
      {"1.5e2.5", 150},
      {"1.2.3", 1.2},
      {"1 000", 1},
      {"00012", 12},
      {"0.0", 0},
      {"-0", -0.0},
      {std::string("12\0" "5", 4), 12},  // Right arrow stores code 0 in the line
      {"1e0000000000000000000000003", 1000},
  });
}

TEST(ReadNumber, AnswerWithoutDigitsReadsAsZeroWithItsSign) {
  expect_readings({
      {"", 0.0},
      {"   ", 0.0},
      {"abc", 0.0},
      {".", 0.0},
      {"e5", 0.0},
      {".e5", 0.0},
      {"+", 0.0},
      {"-", -0.0},
      {"-.", -0.0},
      {"- 5", -0.0},  // no blanks inside a number
      {"--5", -0.0},
      {"\r5", 0.0},  // a carriage return is not a leading blank
  });
}

TEST(ReadNumber, OnlyEighteenSignificantDigitsAreKept) {
  expect_readings({
      {"1234567890123456789012", 1.23456789012345678e21},
      {"-1234567890123456789012", -1.23456789012345678e21},
      {"0.000000000000000000001234567890123456789", 1.23456789012345678e-21},
      {"0000000000000000000000000000000000123", 123},
      {"123456789012345678.9", 123456789012345678.0},
      // The 19th digit reads as a zero, which leaves an exact tie between two
      // reals that goes to the even one; all digits would round up instead.
      {"9007199254740993.001", 9007199254740992.0},
  });
  EXPECT_EQ(nearest("9007199254740993.001"), 9007199254740994.0);
}

TEST(ReadNumber, EverydayDecimalsGiveTheNearestReal) {
  for (const char* decimal : {"60.5", "3.1415927", "31.62278", "0.1", "0.3", "2.675", "1e21", "1e22", "1e23",
                              "1e308", "1.7976931348623157e308", "2.2250738585072014e-308", "4.9e-324",
                              "1e-320", "123.456e-10", "-0.1"}) {
    EXPECT_EQ(read_number(decimal).value, nearest(decimal)) << decimal;
  }
}

// The power of ten and the scaled value are rounded to a 64-bit significand
// before the real is stored, so now and then the stored real is one unit off
// the nearest one. These values were worked out in exact rational arithmetic.
TEST(ReadNumber, RoundsTwiceBeforeTheStore) {
  expect_readings({
      {"1e126", 1.0000000000000001e+126},
      {"357544e-145", 3.5754400000000002e-140},
      {"37724113118634696e270", 3.7724113118634694e+286},
      {"123319216171357685e78", 1.2331921617135768e+95},
      {"325620466530920552e-282", 3.2562046653092058e-265},
      {"710975844827774916e-309", 7.1097584482777496e-292},
  });
  EXPECT_NE(read_number("1e126").value, nearest("1e126"));
}

TEST(ReadNumber, StaysWithinOneUnitOfTheNearestReal) {
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  };
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t digits = next() % 1000000000000000000ULL;
    int exponent = static_cast<int>(next() % 660) - 345;
    std::string decimal = std::to_string(digits) + "e" + std::to_string(exponent);
    double expected = nearest(decimal);
    if (!std::isfinite(expected)) continue;
    double got = read_number(decimal).value;
    if (got != expected) {
      EXPECT_EQ(got, std::nextafter(expected, got)) << decimal;
    }
  }
}

TEST(ReadNumber, SizeLimits) {
  const double huge = 0x1p127;
  expect_readings({
      {"1e400", DBL_MAX, 6},
      {"-1e400", -DBL_MAX, 6},
      {"1.7976931348623158e308", DBL_MAX},
      {"1.7976931348623159e308", DBL_MAX, 6},  // rounds up past the largest real
      {"1e4931", DBL_MAX, 6},
      {"99999e4927", DBL_MAX, 6},
      {"1" + std::string(400, '0'), DBL_MAX, 6},
      {"1e4932", huge},
      {"0.1e4933", huge},
      {"1e5000", huge},
      {"-1e5000", -huge},
      {"1" + std::string(5000, '0'), huge},  // digits beyond the 18th still count
      {"1e-4932", 0.0},
      {"1e-5000", 0.0},
      {"-1e-5000", -0.0},
      {"2e-324", 0.0},
      {"-2e-324", -0.0},
      {"3e-324", 0x1p-1074},
  });
  EXPECT_EQ(huge, 1.7014118346046923E+38);
}

TEST(ReadNumber, ExponentCountsAtMost9999) {
  expect_readings({
      {"1e" + std::string(9999, '9'), 0x1p127},
      {"1e-" + std::string(9999, '9'), 0.0},
      {"1e4294967296", 0x1p127},  // no wrap-around in a 32-bit count
      {"1e-4294967296", 0.0},
      {"1e99999", 0x1p127},
      // Leading zeros after the point are not capped with the exponent.
      {"0." + std::string(9990, '0') + "1e9999", 1e8},
  });
}

TEST(ReadNumber, AmpersandForms) {
  expect_readings({
      {"&H10", 16},
      {"&h1f", 31},
      {"  &HFF", 255},
      {"&HFFFF", 65535},
      {"&H1G", 1},
      {"&O17", 15},
      {"&q17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&8", 0},
      {"&B101", 5},
      {"&b2", 0},
      {"&H", 0},
      {"&", 0},
      {"&X1", 0},
      {"-&H10", -0.0},
      {"&H10000000000000000", 0x1p64},
      {"&HFFFFFFFFFFFFFFFFF", 0x1p68},
      {"&H" + std::string(300, 'F'), DBL_MAX, 6},
  });
}

// Exactly sized buffers, so that a read past the end shows under a sanitizer.
NumberReading read_bytes(const std::vector<char>& bytes) {
  return read_number(std::string_view(bytes.data(), bytes.size()));
}

void expect_sound(const NumberReading& r) {
  EXPECT_FALSE(std::isnan(r.value));
  if (r.fault == 0) {
    EXPECT_TRUE(std::isfinite(r.value));
  } else {
    EXPECT_EQ(r.fault, 6);
    EXPECT_EQ(std::fabs(r.value), DBL_MAX);
  }
}

TEST(ReadNumber, AnyBytesGiveASoundReading) {
  for (int b = 0; b < 256; ++b) {
    for (std::vector<char> bytes : {std::vector<char>{char(b)}, std::vector<char>{'1', char(b)},
                                    std::vector<char>{'1', 'e', char(b)}, std::vector<char>{'&', char(b)},
                                    std::vector<char>{'&', 'H', char(b)}}) {
      expect_sound(read_bytes(bytes));
    }
  }
  const std::string alphabet = "0123456789000000000.....eEdD++--&&HhOoQqBbFf  \t\n,x";
  std::uint64_t state = 99;
  for (int i = 0; i < 3000; ++i) {
    std::vector<char> bytes(1 + i % 255);
    for (char& c : bytes) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      std::uint64_t r = state >> 33;
      c = i % 4 == 0 ? static_cast<char>(r) : alphabet[r % alphabet.size()];
    }
    expect_sound(read_bytes(bytes));
  }
}

}  // namespace
}  // namespace anglestep
