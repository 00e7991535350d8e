#pragma once
// The walk's two roundings in double arithmetic. The angle sum and the angle
// in radians are formed with a 64-bit significand and then stored as a
// double; both are the double nearest the exact result, except where the
// exact result lies so close to a midpoint between two doubles that the
// first rounding lands on the midpoint. So each is computed here exactly
// enough to see how far from a midpoint it lies, and only near one (a few
// steps in a thousand) done the extended way.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace anglestep {

// The extended computations themselves, as the program's statements form them.
inline double extended_sum(double increment, double angle) {
  return static_cast<double>(static_cast<long double>(increment) + angle);
}
inline long double extended_radians(double pi, double degrees) {
  return static_cast<long double>(pi) * degrees / 180;
}

// Where long double carries no more than a double, the extended results are
// those of plain double arithmetic and the shortcut below does not hold.
inline constexpr bool extended_is_wider = std::numeric_limits<long double>::digits >= 64;

// Whether the exact value r + tail (|tail| at most half an ulp of r) may lie
// within reach of a 64-bit rounding of a midpoint between r and a neighbour,
// so that the extended result can differ from r. Also true when r is outside
// [2^(min_exponent), 2^(max_exponent + 1)), so that the caller knows the
// range it relies on, and when r is a power of two (the ulp below it is half
// the ulp above). `roundings` is the number of 64-bit roundings between the
// exact value and the extended result: each moves it by at most 2^(E-63),
// for E the exponent of r.
inline bool near_tie(double r, double tail, int min_exponent, int max_exponent, int roundings) {
  uint64_t bits;
  std::memcpy(&bits, &r, sizeof bits);
  const uint64_t field = (bits >> 52) & 0x7ff;
  const uint64_t low = static_cast<uint64_t>(min_exponent + 1023);
  const uint64_t span = static_cast<uint64_t>(max_exponent - min_exponent);
  if (field - low > span || (bits & 0xfffffffffffffull) == 0) return true;
  const uint64_t scale_bits = field << 52;  // 2^E, E the exponent of r
  double scale;
  std::memcpy(&scale, &scale_bits, sizeof scale);
  // The slack covers the rest: the exact value may exceed 2^(E+1) by an ulp,
  // and r + tail stands for it within 2^-103 of its size.
  const double reach = scale * (roundings * 0x1.0001p-63);
  return std::fabs(std::fabs(tail) - scale * 0x1p-53) <= reach;
}

// The angle sum as the extended computation gives it; false when it must be
// done the extended way (near a tie, or too small, too large or not finite).
inline bool quick_sum(double increment, double angle, double& sum) {
  const double s = increment + angle;
  const double b = s - increment;
  const double tail = (increment - (s - b)) + (angle - b);  // exactly increment + angle - s
  sum = s;
  return !near_tie(s, tail, -968, 1023, 1);
}

// pi / 180 as two doubles whose sum is within 2^-104 of the exact quotient,
// with the high part split in halves for the product without fused
// multiply-add.
struct DegreeScale {
  double hi = 0, lo = 0;
  double hi_top = 0, hi_bottom = 0;
};

// Veltkamp's split: a = top + bottom, each with at most 26 significant bits.
inline void split_double(double a, double& top, double& bottom) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  top = t - (t - a);
  bottom = a - top;
}

// False when pi is outside the range the quick product is proved for.
inline bool degree_scale(double pi, DegreeScale& c) {
  if (!extended_is_wider || !(std::fabs(pi) >= 0x1p-8 && std::fabs(pi) <= 0x1p8)) return false;
  c.hi = pi / 180;
  // The remainder pi - 180 hi is exact in 64 bits (hi has 53 bits, 180 has 6).
  c.lo = static_cast<double>((pi - 180.0L * c.hi) / 180);
  split_double(c.hi, c.hi_top, c.hi_bottom);
  return true;
}

// a * b - p exactly, for p the rounded a * b: with fused multiply-add, or by
// Dekker's product from halves (b given already split).
struct FusedProduct {
  static double error(double a, double b, double, double, double p) { return __builtin_fma(a, b, -p); }
};
struct SplitProduct {
  static double error(double a, double, double b_top, double b_bottom, double p) {
    double a_top, a_bottom;
    split_double(a, a_top, a_bottom);
    return ((a_top * b_top - p) + a_top * b_bottom + a_bottom * b_top) + a_bottom * b_bottom;
  }
};

// The angle in radians as the extended computation gives it, stored as a
// double; false when it must be done the extended way (near a tie, below
// 2^-900, or at 2^62 and above, where the cosine's own limit is near).
template <class Product>
inline bool quick_radians(const DegreeScale& c, double degrees, double& theta) {
  const double h = degrees * c.hi;
  const double e = Product::error(degrees, c.hi, c.hi_top, c.hi_bottom, h);
  const double l = e + degrees * c.lo;
  const double r = h + l;
  const double tail = (h - r) + l;  // exactly h + l - r, as |h| >= |l|
  theta = r;
  return !near_tie(r, tail, -900, 61, 2);  // the product, then the quotient
}

}  // namespace anglestep
