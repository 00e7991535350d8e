/*
 * Keeps doubles and typed numbers as whole digits with separate powers of 2 and 5, so that adding
 * them loses nothing. Both exact_of forms produce this shape, the operators work on it, and
 * to_double is the one place where rounding happens. Results are not reduced: digits may keep
 * factors that the exponents could carry.
 */
#include "readout/exact_real.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace anglestep {
namespace {

BigNatural scale(const BigNatural& n, long long twos, long long fives) {
  return (n * BigNatural::power(5, static_cast<std::uint64_t>(fives))) << static_cast<std::size_t>(twos);
}

}  // namespace

ExactReal exact_of(double value) {
  int exponent = 0;
  // The fraction is in [0.5, 1) with at most 53 significant bits, so times 2^53 it is whole.
  const double fraction = std::frexp(std::fabs(value), &exponent);
  return {std::signbit(value), BigNatural(static_cast<std::uint64_t>(std::ldexp(fraction, 53))), exponent - 53LL, 0};
}

ExactReal exact_of(const NumberScan& scan) {
  ExactReal x{scan.negative, BigNatural(scan.digits), 0, 0};
  if (scan.radix == 10) {
    // 10^e is 2^e × 5^e.
    x.twos = x.fives = scan.exponent;
  } else {
    x.twos = scan.exponent * (scan.radix == 16 ? 4 : scan.radix == 8 ? 3 : 1);
  }
  return x;
}

ExactReal operator+(const ExactReal& a, const ExactReal& b) {
  if (is_zero(a)) return b;
  if (is_zero(b)) return a;
  // The smaller exponents serve both numbers, so scale only ever multiplies. For 3 × 2^-1 plus 1 ×
  // 10^-1 the digits become 15 and 1, and the sum is 16 × 10^-1.
  const long long twos = std::min(a.twos, b.twos), fives = std::min(a.fives, b.fives);
  const BigNatural x = scale(a.digits, a.twos - twos, a.fives - fives);
  const BigNatural y = scale(b.digits, b.twos - twos, b.fives - fives);
  ExactReal sum{a.negative, {}, twos, fives};
  if (a.negative == b.negative) {
    sum.digits = x + y;
  } else if (y <= x) {
    sum.digits = x - y;
  } else {
    sum.digits = y - x;
    sum.negative = b.negative;
  }
  return sum;
}

ExactReal operator-(const ExactReal& a) {
  ExactReal n = a;
  n.negative = !a.negative;
  return n;
}

ExactReal operator*(const ExactReal& a, std::uint64_t n) {
  ExactReal product = a;
  product.digits = a.digits * BigNatural(n);
  return product;
}

bool is_zero(const ExactReal& a) { return a.digits.is_zero(); }

double to_double(const ExactReal& a) {
  // Most reals met (every one the readout writes, read back) are a few
  // digits times a power of ten that fits the machine's 128 bits.
  constexpr long long small_fives = 27;  // 5^27 < 2^63
  if (machine_words && a.digits.fits_u128() && a.fives >= -small_fives && a.fives <= small_fives) {
    const unsigned __int128 digits = a.digits.low_u128();
    std::uint64_t power = 1;
    for (long long k = std::llabs(a.fives); k > 0; --k) power *= 5;
    if (a.fives < 0) return ratio_to_double(a.negative, digits, power, a.twos);
    // Tested before multiplying; a product past 128 bits goes to the big numbers below.
    if (digits <= ~static_cast<unsigned __int128>(0) / power) {
      return ratio_to_double(a.negative, digits * power, 1, a.twos);
    }
  }
  const BigNatural num = a.digits * BigNatural::power(5, static_cast<std::uint64_t>(std::max(a.fives, 0LL)));
  const BigNatural den = BigNatural::power(5, static_cast<std::uint64_t>(std::max(-a.fives, 0LL)));
  return ratio_to_double(a.negative, num, den, a.twos);
}

}  // namespace anglestep
