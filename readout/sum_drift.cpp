#include "readout/sum_drift.h"

#include "readout/exact_real.h"

namespace anglestep {

SumDrift sum_drift(double start, double value, std::uint64_t steps, double angle) {
  SumDrift d;
  const ExactReal drift = exact_of(angle) + -(exact_of(start) + exact_of(value) * steps);
  d.parted = !is_zero(drift);
  d.degrees = d.parted ? to_double(drift) : 0;
  // The walk's step: the sum formed with a 64-bit significand, then stored.
  d.stuck = value != 0 && static_cast<double>(static_cast<long double>(value) + angle) == angle;
  return d;
}

}  // namespace anglestep
