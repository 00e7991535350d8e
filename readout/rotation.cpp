#include "readout/rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "readout/exact_real.h"

namespace anglestep {
namespace {

constexpr std::uint64_t beyond = std::numeric_limits<std::uint64_t>::max();

// a × b + c, or `beyond` when that does not fit.
std::uint64_t multiply_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  if (a == beyond || b == beyond || (b != 0 && a > (beyond - c) / b)) return beyond;
  return a * b + c;
}

}  // namespace

Rotation::Rotation(double value) {
  const ExactReal x = exact_of(value);  // |value| = digits × 2^twos
  const BigNatural whole = x.twos >= 0 ? x.digits << static_cast<std::size_t>(x.twos) : x.digits;
  scale_bits_ = x.twos >= 0 ? 0 : -x.twos;
  denominator_ = BigNatural(360) << static_cast<std::size_t>(scale_bits_);
  numerator_ = whole % denominator_;
  if (x.negative && !numerator_.is_zero()) numerator_ = denominator_ - numerator_;
  expand();
}

Rotation::Rotation(const Fraction& turn) : exact_turn_(true) {
  denominator_ = turn.q;
  numerator_ = turn.p % turn.q;
  if (turn.negative && !numerator_.is_zero()) numerator_ = denominator_ - numerator_;
  expand();
}

void Rotation::expand() {
  // Euclid on numerator_ / B, its remainders being B × the distances of the
  // convergents' multiples from whole turns.
  a_ = {0, 0};
  q_ = {0, 1};
  r_ = {denominator_, numerator_};
  for (;;) {
    const std::size_t j = q_.size() - 1;
    if (r_[j].is_zero()) {
      period_ = q_[j];
      break;
    }
    BigNatural quotient, remainder;
    BigNatural::divide(r_[j - 1], r_[j], quotient, remainder);
    const std::uint64_t a = quotient.fits_u64() ? quotient.low_u64() : beyond;
    a_.push_back(a);
    q_.push_back(multiply_add(a, q_[j], q_[j - 1]));
    r_.push_back(std::move(remainder));
    if (q_.back() == beyond) break;
  }
}

// turn_part / denominator_ of a turn in degrees: for a real step that is
// turn_part × 2^-scale_bits_, exactly.
double Rotation::degrees(bool negative, const BigNatural& turn_part) const {
  if (exact_turn_) return ratio_to_double(negative, turn_part * BigNatural(360), denominator_);
  return ratio_to_double(negative, turn_part, BigNatural(1), -scale_bits_);
}

BigNatural Rotation::residue(std::uint64_t n) const { return (BigNatural(n) * numerator_) % denominator_; }

double Rotation::miss(std::uint64_t n) const {
  const BigNatural r = residue(n);
  // Past half a turn the nearest whole turn is the next one; half a turn
  // itself counts as +180.
  if (denominator_ < (r << 1)) return degrees(true, denominator_ - r);
  return degrees(false, r);
}

// Records of the distance to a whole turn come at the denominators of the
// convergents: none between, and each of them beats all smaller n (the best
// approximations of the second kind). With a_1 = 1 the first two coincide.
std::vector<NearReturn> Rotation::near_returns(std::uint64_t steps) const {
  std::vector<NearReturn> returns;
  if (steps == 0) return returns;
  returns.push_back({1, miss(1)});
  for (std::size_t j = 2; j < q_.size() && q_[j] <= steps; ++j) {
    if (q_[j] > returns.back().step) returns.push_back({q_[j], miss(q_[j])});
  }
  return returns;
}

// The three-distance theorem in its explicit form: with n = points - 1
// written as r × q_k + q_(k-1) + s (1 <= r <= a_(k+1), 0 <= s < q_k), the
// arcs are n + 1 - q_k of d_k, s + 1 of d_(k-1) - r × d_k and the other
// q_k - s - 1 of d_(k-1) - (r - 1) × d_k, d_k being the distance of
// q_k × v from a whole turn.
std::vector<Gap> Rotation::gaps(std::uint64_t points) const {
  std::vector<Gap> gaps;
  auto add = [&](BigNatural exact, std::uint64_t count) {
    if (count == 0) return;
    for (Gap& g : gaps) {
      if (g.exact == exact) {
        g.count += count;
        return;
      }
    }
    gaps.push_back({std::move(exact), 0, count});
  };
  if (points == 0) return gaps;
  if (period_ != 0 && points >= period_) {
    // Every point is taken: the circle in period_ equal arcs.
    BigNatural arc, rest;
    BigNatural::divide(denominator_, BigNatural(period_), arc, rest);
    add(std::move(arc), period_);
  } else if (points == 1) {
    add(denominator_, 1);
  } else {
    const std::uint64_t n = points - 1;
    std::size_t j = 1;  // q_[j] = q_k
    while (j + 1 < q_.size() && q_[j + 1] <= n && q_[j] <= n - q_[j + 1]) ++j;
    const std::uint64_t r = (n - q_[j - 1]) / q_[j], s = (n - q_[j - 1]) % q_[j];
    const BigNatural second = r_[j - 1] - BigNatural(r) * r_[j];
    add(r_[j], n + 1 - q_[j]);
    add(second, s + 1);
    add(second + r_[j], q_[j] - s - 1);
  }
  std::sort(gaps.begin(), gaps.end(), [](const Gap& x, const Gap& y) { return x.exact < y.exact; });
  for (Gap& g : gaps) g.length = degrees(false, g.exact);
  return gaps;
}

}  // namespace anglestep
