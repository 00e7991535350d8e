/*
 * Holds natural numbers as 32-bit limbs and turns exact quotients of them into correctly rounded
 * doubles. Methods that can leave zero limbs at the top end with trim, because zero tests, size
 * tests and comparison all read the limb count. Division takes one machine division when both
 * numbers fit in 128 bits, and otherwise aligns the divisor and subtracts bit by bit. Both forms
 * of ratio_to_double scale the fraction so that its quotient has 65 or 66 bits, then share
 * round_quotient, which does the single rounding.
 */
#include "readout/big_natural.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace anglestep {

BigNatural::BigNatural(std::uint64_t v) : BigNatural(of_u128(v)) {}

BigNatural BigNatural::of_u128(unsigned __int128 v) {
  BigNatural n;
  n.limbs_.reserve(4);
  for (; v != 0; v >>= 32) n.limbs_.push_back(static_cast<std::uint32_t>(v));
  return n;
}

unsigned __int128 BigNatural::low_u128() const {
  unsigned __int128 v = 0;
  for (std::size_t i = std::min<std::size_t>(limbs_.size(), 4); i-- > 0;) v = (v << 32) | limbs_[i];
  return v;
}

void BigNatural::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigNatural BigNatural::power(std::uint32_t base, std::uint64_t exponent) {
  // The powers the readout meets most (5^k of a typed exponent) fit in 64 bits.
  if (base <= 1) return BigNatural(exponent == 0 ? 1 : base);
  std::uint64_t small = 1;
  std::uint64_t k = 0;
  // The bound is tested before multiplying, so small never overflows. For base 5 this reaches
  // 5^27; a larger exponent falls through to repeated squaring.
  while (k < exponent && small <= UINT64_MAX / base) {
    small *= base;
    ++k;
  }
  if (k == exponent) return BigNatural(small);
  BigNatural result(1), square(base);
  while (exponent != 0) {
    // Each set bit of the exponent takes in the matching square: 13 is 8 + 4 + 1, so result
    // gathers base^1, base^4 and base^8.
    if (exponent & 1) result = result * square;
    exponent >>= 1;
    if (exponent != 0) square = square * square;
  }
  return result;
}

std::size_t BigNatural::bit_length() const {
  if (limbs_.empty()) return 0;
  std::size_t bits = 32 * (limbs_.size() - 1);
  for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

std::uint64_t BigNatural::low_u64() const {
  std::uint64_t v = 0;
  if (!limbs_.empty()) v = limbs_[0];
  if (limbs_.size() > 1) v |= static_cast<std::uint64_t>(limbs_[1]) << 32;
  return v;
}

int compare(const BigNatural& a, const BigNatural& b) {
  // Without leading zero limbs, more limbs means a larger number; equal counts are settled from
  // the top limb down.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

BigNatural operator+(const BigNatural& a, const BigNatural& b) {
  const BigNatural& longer = a.limbs_.size() >= b.limbs_.size() ? a : b;
  const BigNatural& shorter = &longer == &a ? b : a;
  BigNatural sum;
  sum.limbs_.resize(longer.limbs_.size() + 1);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < longer.limbs_.size(); ++i) {
    carry += longer.limbs_[i];
    if (i < shorter.limbs_.size()) carry += shorter.limbs_[i];
    sum.limbs_[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  sum.limbs_.back() = static_cast<std::uint32_t>(carry);
  sum.trim();
  return sum;
}

// A negative limb difference borrows 2^32 from the next limb. Taking 1 from limbs {0, 1} gives -1
// in the lowest, stored as 2^32 - 1 with a borrow, then 1 - 1 = 0 above, which trim drops.
void BigNatural::subtract(const BigNatural& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow -
                     (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
    borrow = d < 0 ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    if (i >= b.limbs_.size() && borrow == 0) break;
  }
  trim();
}

BigNatural operator-(const BigNatural& a, const BigNatural& b) {
  BigNatural difference = a;
  difference.subtract(b);
  return difference;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
  BigNatural product;
  if (a.is_zero() || b.is_zero()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    const std::uint64_t ai = a.limbs_[i];
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // This cannot overflow: (2^32 - 1)^2 + 2 × (2^32 - 1) is exactly 2^64 - 1.
      carry += ai * b.limbs_[j] + product.limbs_[i + j];
      product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.trim();
  return product;
}

BigNatural BigNatural::operator<<(std::size_t bits) const {
  if (is_zero()) return *this;
  BigNatural shifted;
  const std::size_t whole = bits / 32, part = bits % 32;
  shifted.limbs_.assign(limbs_.size() + whole + 1, 0);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    // The limb is widened first so that the bits pushed out of its low half land in the next limb.
    // That is why the low half below is or-ed into what the previous round left there.
    const std::uint64_t v = static_cast<std::uint64_t>(limbs_[i]) << part;
    shifted.limbs_[i + whole] |= static_cast<std::uint32_t>(v);
    shifted.limbs_[i + whole + 1] = static_cast<std::uint32_t>(v >> 32);
  }
  shifted.trim();
  return shifted;
}

BigNatural BigNatural::operator>>(std::size_t bits) const {
  const std::size_t whole = bits / 32, part = bits % 32;
  BigNatural shifted;
  if (whole >= limbs_.size()) return shifted;
  shifted.limbs_.assign(limbs_.size() - whole, 0);
  for (std::size_t i = 0; i < shifted.limbs_.size(); ++i) {
    std::uint64_t v = limbs_[i + whole];
    if (i + whole + 1 < limbs_.size()) v |= static_cast<std::uint64_t>(limbs_[i + whole + 1]) << 32;
    shifted.limbs_[i] = static_cast<std::uint32_t>(v >> part);
  }
  shifted.trim();
  return shifted;
}

void BigNatural::shift_right_one() {
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    limbs_[i] >>= 1;
    // Going upwards, the next limb still has its lowest bit when it is copied here.
    if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
  }
  trim();
}

// Shift and subtract, one quotient bit at a time, in place: the readout
// divides rarely, and mostly with small quotients (continued fractions),
// where this takes few rounds. Up to 128 bits the machine divides.
void BigNatural::divide(const BigNatural& a, const BigNatural& b, BigNatural& quotient, BigNatural& remainder) {
  if (machine_words && a.fits_u128() && b.fits_u128()) {
    const unsigned __int128 x = a.low_u128(), y = b.low_u128();
    const unsigned __int128 q = x / y;
    quotient = of_u128(q);
    remainder = of_u128(x - q * y);
    return;
  }
  // Works on copies and writes the results last, so quotient or remainder may be the same object
  // as a or b.
  BigNatural q, r = a;
  if (compare(a, b) >= 0) {
    // Brings the top bits of b and a level, so the quotient fits in shift + 1 bits. For 13 / 3 the
    // shift is 2 and d is 12: 12 goes into 13 and leaves 1, then 6 and 3 do not, giving 4
    // remainder 1.
    const std::size_t shift = a.bit_length() - b.bit_length();
    BigNatural d = b << shift;
    q.limbs_.assign(shift / 32 + 1, 0);
    for (std::size_t i = shift + 1; i-- > 0;) {
      if (compare(r, d) >= 0) {
        r.subtract(d);
        q.limbs_[i / 32] |= std::uint32_t{1} << (i % 32);
      }
      if (i != 0) d.shift_right_one();
    }
    q.trim();
  }
  quotient = std::move(q);
  remainder = std::move(r);
}

BigNatural operator%(const BigNatural& a, const BigNatural& b) {
  BigNatural q, r;
  BigNatural::divide(a, b, q, r);
  return r;
}

std::uint32_t BigNatural::divide_small(std::uint32_t d) {
  std::uint64_t rest = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    // rest is below d here, so each partial quotient fits in 32 bits.
    rest = (rest << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(rest / d);
    rest %= d;
  }
  trim();
  return static_cast<std::uint32_t>(rest);
}

std::string BigNatural::to_string() const {
  if (is_zero()) return "0";
  BigNatural rest = *this;
  std::vector<std::uint32_t> groups;  // nine decimal digits each, least significant first
  while (!rest.is_zero()) groups.push_back(rest.divide_small(1000000000));
  std::string text = std::to_string(groups.back());
  // Lower groups need their zeros back: 5000000007 splits into 7 and 5, and prints as 5 followed
  // by 000000007.
  for (std::size_t i = groups.size() - 1; i-- > 0;) {
    std::string group = std::to_string(groups[i]);
    text.append(9 - group.size(), '0');
    text += group;
  }
  return text;
}

namespace {

int bit_length(unsigned __int128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64), low = static_cast<std::uint64_t>(v);
  if (high != 0) return 128 - __builtin_clzll(high);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// q × 2^-shift, q in [2^64, 2^66), `sticky` when anything below q was left
// over: rounded to the nearest double.
// Not inlined: both quotients round here, and the page counts its bytes.
[[gnu::noinline]] double round_quotient(bool negative, unsigned __int128 q, bool sticky, long long shift) {
  const int q_bits = bit_length(q);
  const long long top = q_bits - 1 - shift;  // value in [2^top, 2^(top+1))
  if (top > DBL_MAX_EXP - 1) return negative ? -HUGE_VAL : HUGE_VAL;
  long long drop = q_bits - DBL_MANT_DIG;
  if (top < DBL_MIN_EXP - 1) drop += DBL_MIN_EXP - 1 - top;  // denormal: fewer bits
  // The value is then under half of the smallest denormal. With drop equal to q_bits it is at
  // least that half, and still has to go through the rounding below.
  if (drop > q_bits) return negative ? -0.0 : 0.0;
  const unsigned __int128 kept_bits = q >> drop;
  const unsigned __int128 rest = q - (kept_bits << drop);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
  auto kept = static_cast<std::uint64_t>(kept_bits);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
  // kept may have rounded up to 2^53, which a double still holds exactly. The low bits are already
  // gone, so ldexp does not round a second time; past the largest double it gives infinity.
  const double magnitude = std::ldexp(static_cast<double>(kept), static_cast<int>(drop - shift));
  return negative ? -magnitude : magnitude;
}

}  // namespace

// A quotient of 65 or 66 bits, and whether anything was left over.
double ratio_to_double(bool negative, unsigned __int128 num, std::uint64_t den, long long twos) {
  if (num == 0) return negative ? -0.0 : 0.0;
  // For 1/3 the shift is 2 - 1 + 65 = 66, and 2^66 / 3 lies between 2^64 and 2^65 with remainder
  // 1. A numerator shifted up has 65 bits more than den, which is why den has to be below 2^63 to
  // stay within 128 bits.
  const long long shift = static_cast<long long>(bit_length(den)) - bit_length(num) + 65;
  const unsigned __int128 scaled_num = shift > 0 ? num << shift : num;
  const unsigned __int128 scaled_den = shift < 0 ? static_cast<unsigned __int128>(den) << -shift : den;
  return round_quotient(negative, scaled_num / scaled_den, scaled_num % scaled_den != 0, shift - twos);
}

double ratio_to_double(bool negative, const BigNatural& num, const BigNatural& den, long long twos) {
  if (num.is_zero()) return negative ? -0.0 : 0.0;
  if (machine_words && num.fits_u128() && den.bit_length() <= 63) {
    return ratio_to_double(negative, num.low_u128(), den.low_u64(), twos);
  }
  const long long shift = static_cast<long long>(den.bit_length()) - static_cast<long long>(num.bit_length()) + 65;
  const BigNatural scaled_num = shift > 0 ? num << static_cast<std::size_t>(shift) : num;
  const BigNatural scaled_den = shift < 0 ? den << static_cast<std::size_t>(-shift) : den;
  BigNatural q, r;
  BigNatural::divide(scaled_num, scaled_den, q, r);
  return round_quotient(negative, q.low_u128(), !r.is_zero(), shift - twos);
}

}  // namespace anglestep
