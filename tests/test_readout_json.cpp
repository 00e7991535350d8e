/*
 * Pins down the text that numbers and strings become in JSON. Reals are written, parsed back with
 * strtod and compared bit for bit, first over chosen edge values and then over a fixed
 * pseudo-random sequence, so each run tries the same numbers. Fixed examples settle the shortest
 * form, the string escapes and the step from code page 437 to UTF-8.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/cp437.h"
#include "readout/json_text.h"

namespace anglestep {
namespace {

void expect_reads_back(double v) {
  const std::string text = json_number(v);
  const double back = std::strtod(text.c_str(), nullptr);
  // Comparing bytes tells -0.0 from 0.0, which == would call equal.
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
  // The longest shortest form has a sign, 17 digits, a point and an exponent such as e-308: 1 + 17
  // + 1 + 5 = 24.
  EXPECT_LE(text.size(), 24u) << text;
}

TEST(ReadoutJson, EveryWrittenRealReadsBackIdentical) {
  for (double v : {0.0, -0.0, 60.5, -60.5, 0.1, 299.5, 1e21, 1e-7, 5e-324, -5e-324, DBL_MAX, -DBL_MAX, DBL_MIN,
                   0x1p127, 3.1415927, 137.50776405003785, 9007199254740993.0, 1.0 / 3}) {
    expect_reads_back(v);
  }
  std::uint64_t state = 5;
  for (int i = 0; i < 50000; ++i) {
    // Unsigned arithmetic wraps modulo 2^64; reading the bits as a double spreads the samples over
    // the whole range of exponents.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    double v;
    std::memcpy(&v, &state, sizeof v);
    if (std::isfinite(v)) expect_reads_back(v);
  }
}

TEST(ReadoutJson, RealsInTheirShortestForm) {
  EXPECT_EQ(json_number(60.5), "60.5");
  EXPECT_EQ(json_number(0.1), "0.1");
  EXPECT_EQ(json_number(299.5), "299.5");
  EXPECT_EQ(json_number(720), "720");
  EXPECT_EQ(json_number(-0.0), "-0");
  EXPECT_EQ(json_number(1e21), "1e+21");
  EXPECT_EQ(json_number(137.50776405003785), "137.50776405003785");
  EXPECT_EQ(json_number(HUGE_VAL), "null");  // JSON has no infinity
  EXPECT_EQ(json_number(NAN), "null");
}

TEST(ReadoutJson, StringsAreEscaped) {
  EXPECT_EQ(json_string("60.5"), "\"60.5\"");
  EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // The literal is split after \0 because an octal escape would take the 5 as its next digit; the
  // length 6 carries the zero byte into the string.
  EXPECT_EQ(json_string(std::string("12\0" "5\t\x1b", 6)), "\"12\\u00005\\u0009\\u001b\"");
  EXPECT_EQ(json_string("\xC3\xA9"), "\"\xC3\xA9\"");  // UTF-8 passes as it is
}

TEST(ReadoutJson, TypedTextFromCodePage437) {
  EXPECT_EQ(utf8_of_cp437("60.5"), "60.5");
  EXPECT_EQ(utf8_of_cp437("\xF8"), "\xC2\xB0");          // degree sign
  EXPECT_EQ(utf8_of_cp437("\x82\xE1"), "\xC3\xA9\xC3\x9F");  // é ß
  EXPECT_EQ(utf8_of_cp437("\xDB"), "\xE2\x96\x88");      // full block
  EXPECT_EQ(utf8_of_cp437("\xFF"), "\xC2\xA0");          // no-break space
  EXPECT_EQ(utf8_of_cp437(std::string("\x01\x7f", 2)), std::string("\x01\x7f", 2));
}

}  // namespace
}  // namespace anglestep
