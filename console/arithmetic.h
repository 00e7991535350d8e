#pragma once
// Real arithmetic with the faults of a numeric coprocessor: intermediate
// results carry a 64-bit significand (long double); a result that does not
// fit a real becomes the pending arithmetic fault and the variable keeps its
// previous value, as the coprocessor stores nothing after a fault.

#include <cmath>

#include "console/start_and_end.h"

namespace anglestep {

// Stores an intermediate result into a real variable; false after a fault.
inline bool store_real(Frame& frame, double& variable, long double value) {
  double rounded = static_cast<double>(value);
  if (std::isfinite(rounded)) [[likely]] {
    variable = rounded;
    return true;
  }
  frame.raise_fault(std::isnan(value) ? error_illegal_call : error_overflow);
  return false;
}

}  // namespace anglestep
