#pragma once
// Measures the pitch of a stretch of 48 kHz samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anglestep::testing {

// From the first and last rising zero crossings in [from, to), interpolated
// between samples; 0 when there is no full cycle.
double frequency(const std::vector<int16_t>& samples, size_t from, size_t to);

}  // namespace anglestep::testing
