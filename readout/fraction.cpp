/*
 * Turns degrees into a reduced fraction of a full turn, and measures how far a stored double lies
 * from the typed number. Typed text and doubles both come through ExactReal into turn_of_degrees,
 * which cancels factors by counting exponents instead of computing a common divisor.
 */
#include "readout/fraction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/number_reader.h"
#include "readout/exact_real.h"

namespace anglestep {
namespace {

int strip_factor(std::uint64_t& n, std::uint64_t factor) {
  int count = 0;
  // Zero is divisible by any factor and would loop for ever.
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

}  // namespace

std::string Fraction::to_string() const {
  std::string text = negative ? "-" : "";
  text += p.to_string();
  text += '/';
  text += q.to_string();
  return text;
}

Fraction turn_of_degrees(bool negative, std::uint64_t digits, long long twos, long long fives) {
  Fraction f;
  if (digits == 0) return f;
  // A turn is 360 = 2^3 × 3^2 × 5 degrees, so only 2, 3 and 5 can cancel.
  const long long two = strip_factor(digits, 2) + twos - 3;
  // 60.5 degrees is 605 × 10^-1: the exponents come to -4, -2 and -1 with 121 left over, so the
  // turn is 121/720.
  const long long three = strip_factor(digits, 3) - 2;
  const long long five = strip_factor(digits, 5) + fives - 1;
  f.negative = negative;
  f.p = BigNatural(digits) * prime_powers(two, three, five);
  f.q = prime_powers(-two, -three, -five);
  return f;
}

Fraction typed_turn(std::string_view answer_line) {
  const NumberScan scan = scan_number(answer_line);
  const ExactReal x = exact_of(scan);
  return turn_of_degrees(x.negative, scan.digits, x.twos, x.fives);
}

Fraction turn_of_value(double value) {
  const ExactReal x = exact_of(value);
  return turn_of_degrees(x.negative, x.digits.low_u64(), x.twos, x.fives);
}

ValueDifference value_difference(std::string_view answer_line, double value, double radius) {
  ValueDifference d;
  const ExactReal difference = exact_of(value) + -exact_of(scan_number(answer_line));
  if (is_zero(difference)) return d;
  d.differs = true;
  d.degrees = to_double(difference);
  // One pixel of arc at radius r is 180 / (pi r) degrees.
  const double pixel_degrees = 180 / (std::numbers::pi * radius);
  // At radius 100 a pixel is about 0.573 degrees, so a difference of 0.1 needs 6 steps. An
  // infinite difference gives 1.
  d.pixel_after = std::max(1.0, std::ceil(pixel_degrees / std::fabs(d.degrees)));
  return d;
}

}  // namespace anglestep
