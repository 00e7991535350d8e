#pragma once
// The arithmetic unit's extended real, done in integers: a value is held with
// exactly a 64-bit significand and every result is rounded to nearest, ties to
// even. long double is wider (or narrower) than that on some of our targets,
// and reading and formatting numbers must round alike everywhere.

#include <cstdint>

namespace anglestep {

// Wide enough for the full product of two significands.
using Wide = unsigned __int128;

// A positive number significand × 2^exponent, the top bit of the significand
// set.
struct Extended {
  std::uint64_t significand;
  int exponent;
};

// Rounds v × 2^exponent to a 64-bit significand (zero stays zero). `sticky` tells
// that nonzero bits were cut off below v; callers then hand over more than 64
// bits so that the rounding bit is in v.
Extended to_extended(Wide v, int exponent, bool sticky);

// 10^k for k >= 0, rounded once to a 64-bit significand.
Extended power_of_ten(int k);

// a × b and a / b, each rounded once to a 64-bit significand.
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);

}  // namespace anglestep
