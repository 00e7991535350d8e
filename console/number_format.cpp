#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// A positive number sig * 2^exp whose significand has its top bit set.
struct Extended {
  std::uint64_t sig;
  int exp;
};

int bit_length(std::uint64_t v) {
  int n = 0;
  while (v != 0) {
    ++n;
    v >>= 1;
  }
  return n;
}

// Rounds (hi * 2^64 + lo) * 2^exp to a 64-bit significand, ties to even.
// `inexact` says a non-zero part lies below lo, which breaks a tie upwards.
// hi is not 0.
Extended round_to_extended(std::uint64_t hi, std::uint64_t lo, int exp, bool inexact) {
  int drop = bit_length(hi);  // bits of lo that fall below the significand
  std::uint64_t sig = drop == 64 ? hi : (hi << (64 - drop)) | (lo >> drop);
  std::uint64_t rest = drop == 64 ? lo : lo & ((std::uint64_t{1} << drop) - 1);
  std::uint64_t half = std::uint64_t{1} << (drop - 1);
  bool up = rest > half || (rest == half && (inexact || (sig & 1) != 0));
  exp += drop;
  if (up && ++sig == 0) {
    sig = std::uint64_t{1} << 63;
    ++exp;
  }
  return {sig, exp};
}

// The full 128-bit product of two 64-bit integers.
void multiply_wide(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
  std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
  std::uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
  std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  lo = (middle << 32) | (ll & 0xffffffffu);
  hi = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

Extended multiply(Extended a, Extended b) {
  std::uint64_t hi, lo;
  multiply_wide(a.sig, b.sig, hi, lo);
  return round_to_extended(hi, lo, a.exp + b.exp, false);
}

Extended divide(Extended a, Extended b) {
  // a.sig * 2^65 / b.sig lies between 2^64 and 2^66: a second word for the
  // quotient keeps a rounding bit below the 64 kept ones. Long division by
  // bits keeps it in plain integers.
  std::uint64_t hi = 0, lo = a.sig >= b.sig ? 1 : 0;
  std::uint64_t rem = a.sig - lo * b.sig;
  for (int i = 0; i < 65; ++i) {
    bool carry = (rem >> 63) != 0;  // 2 * rem may pass 2^64; it stays below 2 * b.sig
    rem <<= 1;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    if (carry || rem >= b.sig) {
      rem -= b.sig;
      lo |= 1;
    }
  }
  return round_to_extended(hi, lo, a.exp - b.exp - 65, rem != 0);
}

// 10^n rounded to a 64-bit significand, ties to even; exact up to 10^27.
Extended power_of_ten(int n) {
  std::vector<std::uint32_t> limbs{1};  // little-endian base 2^32
  for (int i = 0; i < n; ++i) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      std::uint64_t v = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  int bits = static_cast<int>(limbs.size() - 1) * 32 + bit_length(limbs.back());
  auto bit = [&](int i) { return (limbs[i / 32] >> (i % 32)) & 1u; };
  if (bits <= 64) {
    std::uint64_t v = 0;
    for (int i = bits - 1; i >= 0; --i) v = (v << 1) | bit(i);
    return {v << (64 - bits), bits - 64};
  }
  int low = bits - 64;  // bits below the significand
  std::uint64_t sig = 0;
  for (int i = bits - 1; i >= low; --i) sig = (sig << 1) | bit(i);
  bool guard = bit(low - 1) != 0;
  bool sticky = false;
  for (int i = low - 2; i >= 0 && !sticky; --i) sticky = bit(i) != 0;
  int exp = low;
  if (guard && (sticky || (sig & 1) != 0) && ++sig == 0) {
    sig = std::uint64_t{1} << 63;
    ++exp;
  }
  return {sig, exp};
}

// Rounds to a whole number, ties to even; the caller keeps it below 2^64.
std::uint64_t round_to_integer(Extended v) {
  if (v.exp >= 0) return v.exp >= 64 ? UINT64_MAX : v.sig << v.exp;
  int drop = -v.exp;
  if (drop > 64) return 0;  // below a half
  std::uint64_t whole = drop == 64 ? 0 : v.sig >> drop;
  std::uint64_t rest = drop == 64 ? v.sig : v.sig & ((std::uint64_t{1} << drop) - 1);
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
