#include "readout/fraction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/number_reader.h"

namespace anglestep {
namespace {

int strip_factor(std::uint64_t& n, std::uint64_t factor) {
  int count = 0;
  while (n != 0 && n % factor == 0) {
    n /= factor;
    ++count;
  }
  return count;
}

BigNatural prime_powers(long long twos, long long threes, long long fives) {
  BigNatural n = BigNatural::power(3, static_cast<std::uint64_t>(std::max(threes, 0LL))) *
                 BigNatural::power(5, static_cast<std::uint64_t>(std::max(fives, 0LL)));
  return n << static_cast<std::size_t>(std::max(twos, 0LL));
}

// An exact real: sign × digits × 2^twos × 5^fives.
struct Decimal {
  bool negative = false;
  std::uint64_t digits = 0;
  long long twos = 0;
  long long fives = 0;
};

Decimal decimal_of_scan(const NumberScan& scan) {
  Decimal d{scan.negative, scan.digits, 0, 0};
  if (scan.radix == 10) {
    d.twos = d.fives = scan.exponent;
  } else {
    d.twos = scan.exponent * (scan.radix == 16 ? 4 : scan.radix == 8 ? 3 : 1);
  }
  return d;
}

Decimal decimal_of_value(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  return {std::signbit(value), static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53LL, 0};
}

// The two as integers over one denominator 2^a × 5^b.
struct Aligned {
  BigNatural a, b, denominator;
};

Aligned align(const Decimal& x, const Decimal& y) {
  const long long twos = std::min({x.twos, y.twos, 0LL}), fives = std::min({x.fives, y.fives, 0LL});
  auto scaled = [&](const Decimal& d) {
    return BigNatural(d.digits) * prime_powers(d.twos - twos, 0, d.fives - fives);
  };
  return {scaled(x), scaled(y), prime_powers(-twos, 0, -fives)};
}

}  // namespace

std::string Fraction::to_string() const {
  return (negative ? "-" : "") + p.to_string() + "/" + q.to_string();
}

Fraction turn_of_degrees(bool negative, std::uint64_t digits, long long twos, long long fives) {
  Fraction f;
  if (digits == 0) return f;
  // A turn is 360 = 2^3 × 3^2 × 5 degrees, so only 2, 3 and 5 can cancel.
  const long long two = strip_factor(digits, 2) + twos - 3;
  const long long three = strip_factor(digits, 3) - 2;
  const long long five = strip_factor(digits, 5) + fives - 1;
  f.negative = negative;
  f.p = BigNatural(digits) * prime_powers(two, three, five);
  f.q = prime_powers(-two, -three, -five);
  return f;
}

Fraction typed_turn(std::string_view answer_line) {
  const Decimal d = decimal_of_scan(scan_number(answer_line));
  return turn_of_degrees(d.negative, d.digits, d.twos, d.fives);
}

Fraction turn_of_value(double value) {
  const Decimal d = decimal_of_value(value);
  return turn_of_degrees(d.negative, d.digits, d.twos, d.fives);
}

ValueDifference value_difference(std::string_view answer_line, double value, double radius) {
  Decimal typed = decimal_of_scan(scan_number(answer_line));
  Decimal stored = decimal_of_value(value);
  // Zeros of either sign are the same number.
  if (typed.digits == 0) typed.negative = false;
  if (stored.digits == 0) stored.negative = false;
  const Aligned both = align(stored, typed);
  ValueDifference d;
  BigNatural magnitude;
  bool negative = false;
  if (stored.negative == typed.negative) {
    const bool stored_smaller = both.a < both.b;
    magnitude = stored_smaller ? both.b - both.a : both.a - both.b;
    negative = stored_smaller != stored.negative;
  } else {
    magnitude = both.a + both.b;
    negative = stored.negative;
  }
  if (magnitude.is_zero()) return d;
  d.differs = true;
  d.degrees = ratio_to_double(negative, magnitude, both.denominator);
  // One pixel of arc at radius r is 180 / (pi r) degrees.
  const double pixel_degrees = 180 / (std::numbers::pi * radius);
  d.pixel_after = std::max(1.0, std::ceil(pixel_degrees / std::fabs(d.degrees)));
  return d;
}

}  // namespace anglestep
