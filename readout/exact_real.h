#pragma once
// Exact reals of the readout: sign × digits × 2^twos × 5^fives, which holds
// every double and every typed decimal, and their sums, exactly.

#include <cstdint>

#include "console/number_reader.h"
#include "readout/big_natural.h"

namespace anglestep {

struct ExactReal {
  bool negative = false;
  BigNatural digits;
  long long twos = 0;
  long long fives = 0;
};

ExactReal exact_of(double value);             // finite
ExactReal exact_of(const NumberScan& scan);  // the number as typed
ExactReal operator+(const ExactReal& a, const ExactReal& b);
ExactReal operator-(const ExactReal& a);
ExactReal operator*(const ExactReal& a, std::uint64_t n);
bool is_zero(const ExactReal& a);
// The nearest double, infinite beyond the largest.
double to_double(const ExactReal& a);

}  // namespace anglestep
