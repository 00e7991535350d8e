#include "readout/exact_real.h"

#include <algorithm>
#include <cmath>

namespace anglestep {
namespace {

BigNatural scale(const BigNatural& n, long long twos, long long fives) {
  return (n * BigNatural::power(5, static_cast<std::uint64_t>(fives))) << static_cast<std::size_t>(twos);
}

}  // namespace

ExactReal exact_of(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  return {std::signbit(value), BigNatural(static_cast<std::uint64_t>(std::ldexp(fraction, 53))), exponent - 53LL, 0};
}

ExactReal exact_of(const NumberScan& scan) {
  ExactReal x{scan.negative, BigNatural(scan.digits), 0, 0};
  if (scan.radix == 10) {
    x.twos = x.fives = scan.exponent;
  } else {
    x.twos = scan.exponent * (scan.radix == 16 ? 4 : scan.radix == 8 ? 3 : 1);
  }
  return x;
}

ExactReal operator+(const ExactReal& a, const ExactReal& b) {
  if (is_zero(a)) return b;
  if (is_zero(b)) return a;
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
  const BigNatural num = scale(a.digits, std::max(a.twos, 0LL), std::max(a.fives, 0LL));
  const BigNatural den = scale(BigNatural(1), std::max(-a.twos, 0LL), std::max(-a.fives, 0LL));
  return ratio_to_double(a.negative, num, den);
}

}  // namespace anglestep
