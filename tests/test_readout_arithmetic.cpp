// The readout's exact arithmetic on both sides of the 64- and 128-bit edges,
// where the machine's own arithmetic takes over from the big numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/number_reader.h"
#include "readout/big_natural.h"
#include "readout/exact_real.h"
#include "readout/json_text.h"

namespace anglestep {
namespace {

struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t x = state ^ (state >> 29);
    return (x * 0xbf58476d1ce4e5b9ULL) ^ (x >> 32);
  }
};

// Limbs of 64 bits, many of them at the edges where carries and borrows run.
BigNatural random_natural(Random& random, std::size_t limbs) {
  static const std::uint64_t edges[] = {0, 1, 0xFFFFFFFFULL, 0x100000000ULL, 0x8000000000000000ULL, ~0ULL};
  BigNatural n;
  for (std::size_t i = 0; i < limbs; ++i) {
    const std::uint64_t limb =
        random.next() % 3 == 0 ? edges[random.next() % 6] : random.next() >> (random.next() % 64);
    n = (n << 64) + BigNatural(limb);
  }
  return n;
}

TEST(ReadoutArithmetic, DivisionLeavesARemainderBelowTheDivisor) {
  Random random{7};
  for (int i = 0; i < 20000; ++i) {
    const BigNatural a = random_natural(random, 1 + random.next() % 5);
    BigNatural b = random_natural(random, 1 + random.next() % 4);
    if (b.is_zero()) b = BigNatural(1 + random.next() % 1000);
    BigNatural q, r;
    BigNatural::divide(a, b, q, r);
    ASSERT_TRUE(r < b) << a.to_string() << " / " << b.to_string();
    ASSERT_TRUE(q * b + r == a) << a.to_string() << " / " << b.to_string();
  }
}

TEST(ReadoutArithmetic, PowersAcrossSixtyFourBits) {
  EXPECT_EQ(BigNatural::power(5, 0).to_string(), "1");
  EXPECT_EQ(BigNatural::power(0, 0).to_string(), "1");
  EXPECT_EQ(BigNatural::power(0, 3).to_string(), "0");
  EXPECT_EQ(BigNatural::power(1, 1000000).to_string(), "1");
  EXPECT_EQ(BigNatural::power(5, 27).to_string(), "7450580596923828125");
  EXPECT_EQ(BigNatural::power(5, 28).to_string(), "37252902984619140625");
  EXPECT_EQ(BigNatural::power(2, 64).to_string(), "18446744073709551616");
  EXPECT_EQ(BigNatural::power(3, 41).to_string(), "36472996377170786403");
}

// A typed decimal (as the number reader keeps it: at most 18 digits) to
// the nearest double, against the C library's reading.
TEST(ReadoutArithmetic, DecimalsRoundToTheNearestDouble) {
  Random random{11};
  std::vector<std::string> texts = {"1e-324", "2e-324", "3e-324", "2.4703282292062328e-324", "4.9406564584124654e-324",
                                    "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
                                    "1.7976931348623158e308", "1.797693134862315807e308", "9007199254740993",
                                    "9007199254740992.5", "0.1", "123456789012345678e-27", "123456789012345678e27"};
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random.next() % 18);
    std::string text = std::to_string(random.next() % 1000000000000000000ULL).substr(0, digits);
    text += "e" + std::to_string(static_cast<int>(random.next() % 700) - 360);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const double exact = to_double(exact_of(scan_number(text)));
    const double c = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&exact, &c, sizeof c), 0) << text;
  }
}

// Digits of the mantissa as printed.
int significant_digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  return digits.empty() ? 1 : static_cast<int>(digits.size());
}

// The search for the shortest form starts near the end; no fewer digits
// than it writes ever read back, around the edges of the exponent's width
// too. (Whole numbers below 10^17 are written in all their digits.)
TEST(ReadoutArithmetic, NoShorterRealReadsBack) {
  std::vector<double> values = {0.1, 720, 1e100, 9.9e99, 1e-100, 9.999999999999999e99, 5e-324, DBL_MAX, DBL_MIN};
  for (const char* decade : {"1e100", "1e-100", "1e-99", "1e10", "1e17", "1e16", "1e-5"}) {
    double v = std::strtod(decade, nullptr);
    for (int k = 0; k < 20; ++k) v = std::nextafter(v, 0.0);
    for (int k = 0; k < 40; ++k, v = std::nextafter(v, HUGE_VAL)) values.push_back(v);
  }
  Random random{13};
  for (int i = 0; i < 20000; ++i) {
    double v;
    const std::uint64_t bits = random.next();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(random.next() % 100000) / 1000 * std::pow(10.0, random.next() % 40 - 20));
  }
  for (double v : values) {
    const std::string text = json_number(v);
    if (text.find_first_of(".e") == std::string::npos) continue;
    const int digits = significant_digits(text);
    for (int shorter = 1; shorter < digits; ++shorter) {
      char form[40];
      std::snprintf(form, sizeof form, "%.*e", shorter - 1, v);
      ASSERT_NE(std::strtod(form, nullptr), v) << text << " reads back as " << form;
    }
  }
}

}  // namespace
}  // namespace anglestep
