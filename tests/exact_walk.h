#pragma once
// Slow, exact references for the readout's tests: the points of the ideal
// walk by a double step, one by one, in 128-bit integers. Good for steps
// m × 2^e with e >= -60 and up to some thousands of points.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace anglestep::testing {

using u128 = unsigned __int128;

inline std::string decimal(u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// The step as a fraction of a turn: point k is k × numerator mod denominator.
struct ExactStep {
  u128 numerator = 0;
  u128 denominator = 0;

  explicit ExactStep(double value) {
    int e = 0;
    const double f = std::frexp(std::fabs(value), &e);
    u128 m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    e -= 53;
    if (e >= 0) {
      denominator = 360;
      numerator = (m << e) % denominator;
    } else {
      denominator = static_cast<u128>(360) << -e;
      numerator = m % denominator;
    }
    if (value < 0 && numerator != 0) numerator = denominator - numerator;
  }
  u128 point(std::uint64_t k) const { return static_cast<u128>(k) * numerator % denominator; }
  // Distance of point k from 0 along the circle, and its side.
  u128 distance(std::uint64_t k) const {
    const u128 p = point(k);
    return p > denominator - p ? denominator - p : p;
  }
};

}  // namespace anglestep::testing
