#pragma once
// The ideal walk by a real step: the points 0, v, 2v, ... modulo 360, in
// exact arithmetic. The step is a double, so v / 360 is a fraction with a
// power of two (times 45) below; its continued fraction answers when the
// walk nearly closes and how its points cut the circle, in a few dozen
// operations however many steps were walked.

#include <cstdint>
#include <vector>

#include "readout/big_natural.h"
#include "readout/fraction.h"

namespace anglestep {

// n × v minus the nearest multiple of 360, in (-180, 180] degrees.
struct NearReturn {
  std::uint64_t step = 0;
  double miss = 0;
};

// Arcs of one length between neighbouring points.
struct Gap {
  BigNatural exact;      // the length × denominator() / 360
  double length = 0;     // degrees
  std::uint64_t count = 0;
};

class Rotation {
 public:
  explicit Rotation(double value);  // finite
  // The walk by an exact fraction of a turn (the typed decimal's own walk).
  explicit Rotation(const Fraction& turn);

  // n × v modulo 360 is residue(n) / denominator() of a turn, exactly.
  const BigNatural& denominator() const { return denominator_; }
  BigNatural residue(std::uint64_t n) const;
  double miss(std::uint64_t n) const;

  // Every n from 1 to steps at which n × v comes closer to a whole number of
  // turns than at any smaller n (n = 1 always counts).
  std::vector<NearReturn> near_returns(std::uint64_t steps) const;

  // The arcs between the first `points` points 0, v, ..., (points - 1) × v
  // (points that coincide exactly counted once): at most three lengths,
  // shortest first.
  std::vector<Gap> gaps(std::uint64_t points) const;

  // Steps after which the ideal walk is back on its first point, if that is
  // within 64 bits; 0 otherwise.
  std::uint64_t period() const { return period_; }

 private:
  void expand();  // the continued fraction of numerator_ / denominator_
  double degrees(bool negative, const BigNatural& turn_part) const;

  BigNatural denominator_;  // B: v / 360 = numerator_ / B modulo 1
  BigNatural numerator_;    // in [0, B)
  // The continued fraction of numerator_ / B: partial quotients a[k] and
  // convergent denominators q[k] (index 0 is q_-1 = 0, then q_0 = 1, ...),
  // and the remainders r[k] = B × |q_k x - p_k| (r[0] = B). Kept while
  // q_k fits in 64 bits, plus the first one beyond (saturated).
  std::vector<std::uint64_t> a_, q_;
  std::vector<BigNatural> r_;
  long long scale_bits_ = 0;  // B = 360 × 2^scale_bits_ for a real step
  bool exact_turn_ = false;   // B is the turn's own denominator instead
  std::uint64_t period_ = 0;
};

}  // namespace anglestep
