#pragma once
// A fraction of a turn as a continued fraction: the whole part by floor, then
// the terms of what is left, and the convergents, whose denominators are the
// steps at which the walk comes back nearer than ever before.

#include <string>
#include <vector>

#include "readout/big_natural.h"
#include "readout/fraction.h"

namespace anglestep {

struct ContinuedFraction {
  // terms[0] = floor(turn), negative when first_negative; the others are
  // positive, and the last is above 1 unless the turn is whole.
  bool first_negative = false;
  std::vector<BigNatural> terms;
  // One for each term: [a0], [a0; a1], ..., the last the turn itself.
  std::vector<Fraction> convergents;

  std::string term(std::size_t i) const;  // "-1", "119"
};

ContinuedFraction continued_fraction(const Fraction& turn);

}  // namespace anglestep
