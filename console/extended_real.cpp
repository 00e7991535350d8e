#include "console/extended_real.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anglestep {
namespace {

int bit_length(Wide v) {
  int n = 0;
  while (v != 0) {
    v >>= 1;
    ++n;
  }
  return n;
}

}  // namespace

Extended to_extended(Wide v, int exponent, bool sticky) {
  int length = bit_length(v);
  // Zero has no top bit to shift up: a shift by 64 would be undefined.
  if (length == 0) return {0, exponent};
  if (length <= 64) {
    return {static_cast<std::uint64_t>(v) << (64 - length), exponent - (64 - length)};
  }
  int drop = length - 64;
  auto significand = static_cast<std::uint64_t>(v >> drop);
  Wide rest = v & ((Wide{1} << drop) - 1);
  Wide half = Wide{1} << (drop - 1);
  bool up = rest > half || (rest == half && (sticky || (significand & 1) != 0));
  exponent += drop;
  if (up && ++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++exponent;
  }
  return {significand, exponent};
}

Extended power_of_ten(int k) {
  // 5^k is formed exactly and the factor 2^k goes into the exponent, so the
  // one rounding is correct for every k.
  std::vector<std::uint32_t> limbs{1};  // little-endian base 2^32
  limbs.reserve(static_cast<std::size_t>(k) * 2322 / 1000 / 32 + 2);  // log2(5) < 2.322
  auto times = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  constexpr std::uint32_t five_to_13 = 1220703125;  // the largest power of 5 in a limb
  for (int left = k; left > 0; left -= 13) {
    std::uint32_t factor = five_to_13;
    if (left < 13) {
      factor = 1;
      for (int i = 0; i < left; ++i) factor *= 5;
    }
    times(factor);
  }
  // The top three limbs hold at least 65 bits, enough to round correctly.
  std::size_t used = limbs.size();
  std::size_t low = used > 3 ? used - 3 : 0;
  Wide top = 0;
  for (std::size_t i = used; i-- > low;) top = (top << 32) | limbs[i];
  bool sticky = false;
  for (std::size_t i = 0; i < low; ++i) sticky = sticky || limbs[i] != 0;
  return to_extended(top, k + 32 * static_cast<int>(low), sticky);
}

Extended multiply(Extended a, Extended b) {
  return to_extended(Wide{a.significand} * b.significand, a.exponent + b.exponent, false);
}

Extended divide(Extended a, Extended b) {
  // Long division for 66 quotient bits: the quotient lies between 1/2 and 2,
  // so at least 65 of them are significant, one more than kept, and the
  // remainder serves as the sticky bit.
  Wide remainder = a.significand;
  Wide quotient = 0;
  for (int i = 0; i < 66; ++i) {
    quotient <<= 1;
    if (remainder >= b.significand) {
      remainder -= b.significand;
      quotient |= 1;
    }
    remainder <<= 1;
  }
  return to_extended(quotient, a.exponent - b.exponent - 65, remainder != 0);
}

}  // namespace anglestep
