#include "console/number_format.h"
#include "console/extended_real.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace anglestep {
namespace {

// The decimal digits come from the arithmetic unit's way of doing it: the
// value is scaled by a power of ten held with a 64-bit significand, the
// product is rounded to 64 bits, and that is rounded to a whole number of 18
// digits, every rounding to nearest with ties to even. That is two roundings,
// so now and then the 18th digit is one off a single correct rounding of the
// stored double (524443937.28965145 ends in ...454, not ...453). The
// 64-bit arithmetic is done in integers rather than in long double, so the
// digits are the same on every compiler and target.

constexpr int significant_digits = 18;
constexpr std::uint64_t ten_to_17 = 100000000000000000ULL;
constexpr std::uint64_t ten_to_18 = 1000000000000000000ULL;

// Rounds to a whole number, ties to even; the caller keeps it below 2^64.
std::uint64_t round_to_integer(Extended v) {
  if (v.exponent >= 0) return v.exponent >= 64 ? UINT64_MAX : v.significand << v.exponent;
  int drop = -v.exponent;
  if (drop > 64) return 0;  // below a half
  std::uint64_t whole = drop == 64 ? 0 : v.significand >> drop;
  std::uint64_t rest = drop == 64 ? v.significand : v.significand & ((std::uint64_t{1} << drop) - 1);
  std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

// |value| * 10^k through the 64-bit significand, as a whole number.
std::uint64_t scaled(double magnitude, int k) {
  int binary_exp = 0;
  double fraction = std::frexp(magnitude, &binary_exp);  // in [0.5, 1)
  Extended x{static_cast<std::uint64_t>(std::ldexp(fraction, 64)), binary_exp - 64};
  Extended v = k >= 0 ? multiply(x, power_of_ten(k)) : divide(x, power_of_ten(-k));
  return round_to_integer(v);
}

// The 18 significant digits of a finite, non-zero magnitude, and E, the
// number of digits before the decimal point.
struct Digits {
  char digit[significant_digits];
  int e;
};

Digits decimal_digits(double magnitude) {
  int e = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  std::uint64_t n = 0;
  // The estimate of E can be one off next to a power of ten; a few tries
  // settle it.
  for (int attempt = 0; attempt < 8; ++attempt) {
    n = scaled(magnitude, significant_digits - e);
    if (n < ten_to_17) {
      --e;
    } else if (n > ten_to_18) {
      ++e;
    } else {
      break;
    }
  }
  if (n >= ten_to_18) {  // rounded up to the next power of ten
    n = ten_to_17;
    ++e;
  }
  Digits d{};
  for (int i = significant_digits - 1; i >= 0; --i) {
    d.digit[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  d.e = e;
  return d;
}

// The digit `position` places from the first significant one (1-based);
// positions before it are leading zeros, positions past the 18th are "0".
char digit_at(const Digits& d, long position) {
  if (position < 1 || position > significant_digits) return '0';
  return d.digit[position - 1];
}

// Adds one to the last digit of `digits`, carrying leftwards; true when the
// carry runs out of the first digit (the digits are then all "0").
bool round_up(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

struct Field {
  int before;  // digit positions before the point
  int after;   // digit positions after it
  bool point;
};

std::optional<Field> parse_field(std::string_view format) {
  Field f{0, 0, false};
  for (char c : format) {
    if (c == '#') {
      ++(f.point ? f.after : f.before);
    } else if (c == '.' && !f.point) {
      f.point = true;
    } else {
      return std::nullopt;  // signs, fill, currency, commas, carets, text
    }
  }
  if (f.before + f.after == 0) return std::nullopt;
  return f;
}

std::string exponent_form(const Field& f, const Digits& d, bool negative) {
  int before = std::max(f.before - (negative ? 1 : 0), 1);
  int e = d.e;
  std::string digits;
  for (int i = 1; i <= before + f.after; ++i) digits += digit_at(d, i);
  if (digit_at(d, before + f.after + 1) >= '5' && round_up(digits)) {
    digits[0] = '1';  // 99..9 became 100..0: one more power of ten
    ++e;
  }
  int exponent = e - before;
  std::string text = "%";
  if (negative) text += '-';
  text.append(digits, 0, before);
  if (f.point) text += '.';
  text.append(digits, before, std::string::npos);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) magnitude.insert(0, 2 - magnitude.size(), '0');
  return text + magnitude;
}

std::string fixed_form(const Field& f, const Digits& d, bool negative) {
  int room = f.before - (negative ? 1 : 0);
  long whole = std::max(d.e, 0);
  std::string digits;  // the integer digits, then the decimals
  for (long i = 1; i <= whole + f.after; ++i) digits += digit_at(d, i + std::min(d.e, 0));
  if (digit_at(d, d.e + f.after + 1L) >= '5' && round_up(digits)) {
    digits.insert(digits.begin(), '1');
    ++whole;
  }
  std::string integer = whole == 0 ? std::string("0") : digits.substr(0, whole);
  bool overflow = static_cast<long>(integer.size()) > room;
  std::string text = overflow ? "%" : "";
  if (!overflow) text.append(room - integer.size(), ' ');
  if (negative) text += '-';
  text += integer;
  if (f.point) text += '.';
  text.append(digits, whole, std::string::npos);
  return text;
}

}  // namespace

std::optional<std::string> format_using(std::string_view format, double value) {
  std::optional<Field> field = parse_field(format);
  if (!field || !std::isfinite(value)) return std::nullopt;
  if (value == 0) {
    // Either zero: one digit "0", no sign. Zero has no size to overflow a
    // field, so it never takes the exponent form.
    Digits zero{};
    zero.digit[0] = '0';
    for (int i = 1; i < significant_digits; ++i) zero.digit[i] = '0';
    zero.e = 1;
    return fixed_form(*field, zero, false);
  }
  bool negative = value < 0;
  Digits d = decimal_digits(std::fabs(value));
  if (d.e + field->after > 19) return exponent_form(*field, d, negative);
  return fixed_form(*field, d, negative);
}

}  // namespace anglestep
