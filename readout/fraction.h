#pragma once
// A typed angle as an exact fraction of a turn, and the real the walk adds
// against it.

#include <cstdint>
#include <string>
#include <string_view>

#include "readout/big_natural.h"

namespace anglestep {

// p/q in lowest terms, q >= 1, the sign on p; zero is 0/1.
struct Fraction {
  bool negative = false;
  BigNatural p{0};  // |p|
  BigNatural q{1};
  std::string to_string() const;  // "-121/720"
};

// sign × digits × 2^twos × 5^fives degrees as a fraction of a turn.
Fraction turn_of_degrees(bool negative, std::uint64_t digits, long long twos, long long fives);

// The answer line (code page 437 bytes, as the line editor keeps them, at
// most 255) as a fraction of a turn: from the digits the number reader keeps,
// whatever the real it stores.
Fraction typed_turn(std::string_view answer_line);

// The finite real value, exactly, as a fraction of a turn.
Fraction turn_of_value(double value);

// The stored real against the typed number, in degrees.
struct ValueDifference {
  bool differs = false;     // the walk adds another number than the one typed
  double degrees = 0;       // stored − typed, nearest double; infinite beyond the reals
  // Steps after which the difference, summed, is an arc of one pixel at the
  // given radius (a whole number); 0 when there is no difference.
  double pixel_after = 0;
};

ValueDifference value_difference(std::string_view answer_line, double value, double radius);

}  // namespace anglestep
