#include "readout/continued_fraction.h"

namespace anglestep {

std::string ContinuedFraction::term(std::size_t i) const {
  return (i == 0 && first_negative ? "-" : "") + terms[i].to_string();
}

ContinuedFraction continued_fraction(const Fraction& turn) {
  ContinuedFraction cf;
  BigNatural whole, rest;
  BigNatural::divide(turn.p, turn.q, whole, rest);
  // floor of a negative fraction: one further from zero unless it is whole.
  if (turn.negative && !rest.is_zero()) {
    whole = whole + BigNatural(1);
    rest = turn.q - rest;
  }
  cf.first_negative = turn.negative && !whole.is_zero();
  cf.terms.push_back(whole);

  // The convergents of the part left over, h / k, from h = 0, k = 1; each
  // convergent of the turn is the whole part plus one of them.
  BigNatural h_before(1), k_before(0), h(0), k(1);
  auto convergent = [&] {
    Fraction f;
    f.q = k;
    if (!cf.first_negative) {
      f.p = whole * k + h;
    } else {
      f.p = whole * k - h;  // h / k <= 1 <= whole
      f.negative = !f.p.is_zero();
    }
    cf.convergents.push_back(std::move(f));
  };
  convergent();
  BigNatural top = turn.q, bottom = rest;
  while (!bottom.is_zero()) {
    BigNatural a, r;
    BigNatural::divide(top, bottom, a, r);
    BigNatural h_next = a * h + h_before, k_next = a * k + k_before;
    h_before = std::move(h), k_before = std::move(k);
    h = std::move(h_next), k = std::move(k_next);
    cf.terms.push_back(std::move(a));
    convergent();
    top = std::move(bottom), bottom = std::move(r);
  }
  return cf;
}

}  // namespace anglestep
