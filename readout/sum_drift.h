#pragma once
// The program's own sum against the ideal walk. The walk adds the step to
// `angle` with rounding, so after many steps (or from a large `angle` on,
// as in the edition that never resets it) the sum may part from
// start + n × step, and where a sum lands on a rounding tie it may stay
// put for good. The near returns and gaps are those of the ideal walk.

#include <cstdint>

namespace anglestep {

struct SumDrift {
  bool parted = false;  // the program's angle is not start + steps × value
  double degrees = 0;   // angle − (start + steps × value), nearest double
  bool stuck = false;   // the next step leaves the angle where it is
};

// start: `angle` before the walk's first step; angle: after `steps` steps.
SumDrift sum_drift(double start, double value, std::uint64_t steps, double angle);

}  // namespace anglestep
