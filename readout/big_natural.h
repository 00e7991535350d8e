#pragma once
// Whole numbers of any size, for the readout's exact fractions: a typed
// answer like 1e-400 has a denominator far beyond 64 bits. Plain 32-bit
// limbs, so that it builds alike for every target, the web one included.

#include <cstdint>
#include <string>
#include <vector>

namespace anglestep {

// Where the numbers fit, the arithmetic takes the machine's 64- and 128-bit
// words instead of the big numbers, for the same results in a fraction of
// the time. The page leaves those paths out: it is held to a size budget,
// and runs the readout once a walk and at its frames.
#ifdef __EMSCRIPTEN__
inline constexpr bool machine_words = false;
#else
inline constexpr bool machine_words = true;
#endif

class BigNatural {
 public:
  BigNatural() = default;
  BigNatural(std::uint64_t v);  // NOLINT: a small number is a natural

  // base^exponent.
  static BigNatural power(std::uint32_t base, std::uint64_t exponent);

  bool is_zero() const { return limbs_.empty(); }
  std::size_t bit_length() const;
  bool fits_u64() const { return limbs_.size() <= 2; }
  std::uint64_t low_u64() const;
  // Numbers of up to 128 bits are worked in the machine's own arithmetic.
  static BigNatural of_u128(unsigned __int128 v);
  bool fits_u128() const { return limbs_.size() <= 4; }
  unsigned __int128 low_u128() const;
  // All its decimal digits.
  std::string to_string() const;

  friend int compare(const BigNatural& a, const BigNatural& b);
  friend bool operator==(const BigNatural& a, const BigNatural& b) { return a.limbs_ == b.limbs_; }
  friend bool operator<(const BigNatural& a, const BigNatural& b) { return compare(a, b) < 0; }
  friend bool operator<=(const BigNatural& a, const BigNatural& b) { return compare(a, b) <= 0; }

  friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
  // a - b for a >= b.
  friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
  friend BigNatural operator*(const BigNatural& a, const BigNatural& b);
  BigNatural operator<<(std::size_t bits) const;
  BigNatural operator>>(std::size_t bits) const;

  // a = quotient × b + remainder, 0 <= remainder < b; b nonzero.
  static void divide(const BigNatural& a, const BigNatural& b, BigNatural& quotient, BigNatural& remainder);
  friend BigNatural operator%(const BigNatural& a, const BigNatural& b);

 private:
  void trim();
  void subtract(const BigNatural& b);  // in place, for *this >= b
  void shift_right_one();              // in place
  std::uint32_t divide_small(std::uint32_t d);  // in place; the remainder
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

// num / den × 2^twos rounded to the nearest double (ties to even, with
// gradual underflow; infinity beyond the largest). den nonzero.
double ratio_to_double(bool negative, const BigNatural& num, const BigNatural& den, long long twos = 0);
// The same for num < 2^128, den < 2^63, without a big number in sight.
double ratio_to_double(bool negative, unsigned __int128 num, std::uint64_t den, long long twos);

}  // namespace anglestep
