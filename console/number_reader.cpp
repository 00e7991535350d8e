#include "console/number_reader.h"
#include "console/extended_real.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace anglestep {
namespace {

constexpr int max_significant_digits = 18;
constexpr int max_exponent = 9999;

// From this decimal size (exponent of the first significant digit plus one)
// on, a number is beyond the extended range and reads as 2^127; from the
// negative of it down, as zero.
constexpr int huge_size = 4933;
// Within the extended range, sizes beyond these cannot give a finite nonzero
// real, so the power of ten is never needed there: 10^309 is above the
// largest real, and 10^-324 is below half the smallest denormal.
constexpr int first_overflowing_size = 310;
constexpr int last_vanishing_size = -324;

// Stores an extended value into a real: nearest, ties to even, with gradual
// underflow. False when the rounded value is too large for a real.
bool store(Extended x, double& real) {
  int top = x.exponent + 63;  // x lies in [2^top, 2^(top+1))
  if (top > DBL_MAX_EXP - 1) return false;
  int drop = 64 - DBL_MANT_DIG;
  if (top < DBL_MIN_EXP - 1) drop += DBL_MIN_EXP - 1 - top;  // denormal: fewer bits
  if (drop > 64) {
    real = 0.0;
    return true;
  }
  std::uint64_t kept = drop == 64 ? 0 : x.significand >> drop;
  std::uint64_t rest = drop == 64 ? x.significand : x.significand & ((std::uint64_t{1} << drop) - 1);
  std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  real = std::ldexp(static_cast<double>(kept), x.exponent + drop);
  return std::isfinite(real);
}

// A number too large for a real raises the overflow fault; the variable then
// holds the largest real of that sign, finite so that it still prints and
// computes sensibly.
NumberReading finish(bool negative, bool fits, double magnitude) {
  if (!fits) return {negative ? -DBL_MAX : DBL_MAX, 6};  // 6: overflow
  return {negative ? -magnitude : magnitude, 0};
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
int bits_per_digit(int radix) { return radix == 16 ? 4 : radix == 8 ? 3 : 1; }

// The "&" forms: &H hex, &O / &Q octal, &B binary, & and a digit octal. The
// digits make an unsigned whole number; as with decimals, once 64 bits are
// filled further digits read as zeros but still count for the size. No sign,
// no 16-bit wrap-around: "&HFFFF" is 65535.
NumberScan scan_based(std::string_view text) {
  NumberScan scan;
  scan.radix = 8;
  std::size_t i = 0;
  if (!text.empty()) {
    switch (text[0]) {
      case 'H': case 'h': scan.radix = 16; i = 1; break;
      case 'O': case 'o': case 'Q': case 'q': i = 1; break;
      case 'B': case 'b': scan.radix = 2; i = 1; break;
      default: break;  // a digit or not: octal from here
    }
  }
  const int bits = bits_per_digit(scan.radix);
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit = 0;
    if (is_digit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      break;
    }
    if (digit >= scan.radix) break;
    if ((scan.digits >> (64 - bits)) == 0) {
      scan.digits = (scan.digits << bits) | static_cast<std::uint64_t>(digit);
    } else {
      ++scan.exponent;
    }
  }
  return scan;
}

NumberReading based_value(const NumberScan& scan) {
  if (scan.digits == 0) return {0.0, 0};
  const int bits = bits_per_digit(scan.radix);
  // Beyond the largest real's exponent it overflows whatever the count.
  const long long dropped_bits = std::min<long long>(scan.exponent * bits, DBL_MAX_EXP + bits);
  double magnitude = 0.0;
  bool fits = store(to_extended(scan.digits, static_cast<int>(dropped_bits), false), magnitude);
  return finish(false, fits, magnitude);
}

int decimal_digit_count(std::uint64_t digits) {
  int count = 0;
  for (; digits != 0; digits /= 10) ++count;
  return count;
}

}  // namespace

NumberScan scan_number(std::string_view answer) {
  std::size_t i = 0;
  const std::size_t n = answer.size();
  while (i < n && is_blank(answer[i])) ++i;
  if (i < n && answer[i] == '&') return scan_based(answer.substr(i + 1));

  NumberScan scan;
  if (i < n && (answer[i] == '+' || answer[i] == '-')) {
    scan.negative = answer[i] == '-';
    ++i;
  }

  // value = digits × 10^shift
  int digit_count = 0;
  long long shift = 0;
  bool seen_point = false;
  for (; i < n; ++i) {
    char c = answer[i];
    if (c == '.') {
      if (seen_point) break;
      seen_point = true;
      continue;
    }
    if (!is_digit(c)) break;
    if (digit_count == 0 && c == '0') {  // leading zero: not significant
      if (seen_point) --shift;
    } else if (digit_count < max_significant_digits) {
      scan.digits = scan.digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++digit_count;
      if (seen_point) --shift;
    } else if (!seen_point) {  // read as a zero that still counts
      ++shift;
    }
  }

  if (i < n && (answer[i] == 'E' || answer[i] == 'e' || answer[i] == 'D' || answer[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (answer[i] == '+' || answer[i] == '-')) {
      exponent_negative = answer[i] == '-';
      ++i;
    }
    int exponent = 0;
    for (; i < n && is_digit(answer[i]); ++i) {
      exponent = exponent * 10 + (answer[i] - '0');
      if (exponent > max_exponent) exponent = max_exponent;
    }
    shift += exponent_negative ? -exponent : exponent;
  }
  scan.exponent = shift;
  return scan;
}

NumberReading value_of(const NumberScan& scan) {
  if (scan.radix != 10) return based_value(scan);
  const bool negative = scan.negative;
  const long long shift = scan.exponent;
  if (scan.digits == 0) return {negative ? -0.0 : 0.0, 0};

  const long long size = shift + decimal_digit_count(scan.digits);
  if (size >= huge_size) return {negative ? -0x1p127 : 0x1p127, 0};
  if (size <= last_vanishing_size) return {negative ? -0.0 : 0.0, 0};
  if (size >= first_overflowing_size) return finish(negative, false, 0.0);

  const Extended exact = to_extended(scan.digits, 0, false);  // 18 digits fit in the significand
  Extended x = shift >= 0 ? multiply(exact, power_of_ten(static_cast<int>(shift)))
                          : divide(exact, power_of_ten(static_cast<int>(-shift)));
  double magnitude = 0.0;
  bool fits = store(x, magnitude);
  return finish(negative, fits, magnitude);
}

}  // namespace anglestep
