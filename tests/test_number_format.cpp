#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace anglestep {
namespace {

constexpr const char* increment_field = "#####.##########";

struct Case {
  const char* format;
  double value;
  const char* text;
};

void expect_texts(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->format) + " with " + std::to_string(c->value));
    std::optional<std::string> text = format_using(c->format, c->value);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c->text);
  }
}

TEST(NumberFormat, IncrementFieldPrintsExactText) {
  constexpr double largest = std::numeric_limits<double>::max();
  constexpr double smallest_normal = std::numeric_limits<double>::min();
  constexpr double smallest_denormal = std::numeric_limits<double>::denorm_min();
  const Case cases[] = {
      // Values as they are stored after being typed.
      {increment_field, 60.5, "   60.5000000000"},
      {increment_field, 3.1415927, "    3.1415927000"},
      {increment_field, 31.62278, "   31.6227800000"},
      {increment_field, 0.25, "    0.2500000000"},
      {increment_field, -1, "   -1.0000000000"},
      {increment_field, -12345.5, "%-12345.5000000000"},
      {increment_field, 123456, "%123456.0000000000"},
      {increment_field, 0, "    0.0000000000"},
      {increment_field, 360, "  360.0000000000"},
      {increment_field, 99999.5, "99999.5000000000"},
      {increment_field, -9999.5, "-9999.5000000000"},
      {increment_field, 0.6666666666666666, "    0.6666666667"},
      // Just below ...63250 as a double, but ...632500 in 18 digits.
      {increment_field, 72543.25711216325, "72543.2571121633"},
      {increment_field, 9.99999999995, "   10.0000000000"},
      {increment_field, 99999.99999999999, "%100000.0000000000"},
      {increment_field, 0.00000000005, "    0.0000000001"},
      {increment_field, -0.00000000001, "   -0.0000000000"},
      {increment_field, 1234567890, "%12345.6789000000E+05"},

      // Zero of either sign has no sign.
      {increment_field, -0.0, "    0.0000000000"},
      // The 18th digit comes from 64-bit scaling (x * 10^9 rounds to a tie
      // that goes to even), one above a single correct rounding (...453).
      {increment_field, 524443937.28965145, "%524443937.2896514540"},
      // Carry out of the decimals into an empty integer part.
      {increment_field, 0.999999999999, "    1.0000000000"},
      {increment_field, -0.999999999999, "   -1.0000000000"},
      {increment_field, 0.00000000004999, "    0.0000000000"},
      // Round-ups that pass 10^5 and -10^4, and values next to them.
      {increment_field, -9999.50000000001, "-9999.5000000000"},
      {increment_field, -9999.99999999995, "%-10000.0000000000"},
      {increment_field, -9999.999999999999, "%-10000.0000000000"},
      {increment_field, -10000, "%-10000.0000000000"},
      {increment_field, 99999.99999999994, "99999.9999999999"},
      // 10^9 is where the exponent form starts; the double below it shows all
      // 18 digits, and 999999999.99999999 is stored as 10^9 itself.
      {increment_field, 999999999.9999999, "%999999999.9999998810"},
      {increment_field, -999999999.9999999, "%-999999999.9999998810"},
      {increment_field, 999999999.99999999, "%10000.0000000000E+05"},
      {increment_field, -1234567890, "%-1234.5678900000E+06"},
      // Carry in the exponent form keeps five digits before the point.
      {increment_field, 999999999999999.9, "%10000.0000000000E+11"},
      {increment_field, 1e105, "%10000.0000000000E+101"},
      {increment_field, largest, "%17976.9313486232E+304"},
      {increment_field, -largest, "%-1797.6931348623E+305"},
      {increment_field, smallest_normal, "    0.0000000000"},
      {increment_field, -smallest_normal, "   -0.0000000000"},
      {increment_field, smallest_denormal, "    0.0000000000"},
      {increment_field, -smallest_denormal, "   -0.0000000000"},
  };
  expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberFormat, FieldSizeComesFromTheFormat) {
  const Case cases[] = {
      {"##.###", 3.14159, " 3.142"},
      {"#", 7.5, "8"},
      {"#", 9.5, "%10"},
      {"#", -1, "%-1"},  // the sign leaves no room for a digit
      {"###", -5, " -5"},
      {"##########.", 1234.5, "      1235."},
      // E + 17 > 19 from 100 up: all 18 digits in the exponent form.
      {"#.#################", 123.456, "%1.23456000000000003E+02"},
      {"#.#################", 99.5, "%99.50000000000000000"},
  };
  expect_texts(std::begin(cases), std::end(cases));
}

// A field wide enough to take the exponent form for every non-zero double
// and show all 18 digits: denormals and three- or four-digit exponents.
TEST(NumberFormat, WideFieldsShowDenormalDigits) {
  const double smallest = std::numeric_limits<double>::denorm_min();
  std::string one_before = "#." + std::string(360, '#');
  EXPECT_EQ(format_using(one_before, smallest),
            "%4.94065645841246544" + std::string(343, '0') + "E-324");
  EXPECT_EQ(format_using(one_before, std::numeric_limits<double>::max()),
            "%1.79769313486231571" + std::string(343, '0') + "E+308");

  std::string many_before = std::string(700, '#') + "." + std::string(400, '#');
  EXPECT_EQ(format_using(many_before, smallest),
            "%494065645841246544" + std::string(682, '0') + "." + std::string(400, '0') + "E-1023");
  EXPECT_EQ(format_using(many_before, -smallest),
            "%-494065645841246544" + std::string(681, '0') + "." + std::string(400, '0') + "E-1022");
}

TEST(NumberFormat, RefusesMarksAndValuesItDoesNotTake) {
  const char* formats[] = {"",         ".",         "##.##.##",   "+####.##", "####.##-",
                           "**###.##", "$$###.##",  "#,###.##",   "#.##^^^^", "_#####",
                           "x#####.#", "#####.# x", "Total: ##.#"};
  for (const char* format : formats) {
    EXPECT_EQ(format_using(format, 1.5), std::nullopt) << '"' << format << '"';
  }
  EXPECT_EQ(format_using(increment_field, std::numeric_limits<double>::infinity()), std::nullopt);
  EXPECT_EQ(format_using(increment_field, -std::numeric_limits<double>::infinity()), std::nullopt);
  EXPECT_EQ(format_using(increment_field, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// 18 digits of |x| the way the 80-bit arithmetic unit gets them: x times (or
// over) the correctly rounded power of ten, then to a whole number.
std::string hardware_digits(double magnitude, int& e) {
  e = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  long double n = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    int k = 18 - e;
    long double power = std::strtold(("1e" + std::to_string(std::abs(k))).c_str(), nullptr);
    long double scaled = k >= 0 ? magnitude * power : magnitude / power;
    n = std::nearbyintl(scaled);
    if (n < 1e17L) {
      --e;
    } else if (n > 1e18L) {
      ++e;
    } else {
      break;
    }
  }
  if (n >= 1e18L) {
    n = 1e17L;
    ++e;
  }
  return std::to_string(static_cast<std::uint64_t>(n));
}

TEST(NumberFormat, DigitsMatchThe64BitArithmeticUnit) {
  if (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double has no 64-bit significand here";
  }
  const std::string field = "#." + std::string(360, '#');
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x) || x == 0) continue;
    int e = 0;
    std::string digits = hardware_digits(x, e);
    std::string exponent = std::to_string(std::abs(e - 1));
    if (exponent.size() < 2) exponent.insert(0, "0");
    std::string expected = "%" + digits.substr(0, 1) + "." + digits.substr(1) +
                           std::string(343, '0') + "E" + (e - 1 < 0 ? "-" : "+") + exponent;
    ASSERT_EQ(format_using(field, x), expected) << "bits " << std::hex << bits;
  }
}

}  // namespace
}  // namespace anglestep
