#pragma once
// How a key script's steps are held: the bytes KeyScript keeps and the
// reader writes, shared by the reader and the steps' decoding.

#include <cstddef>
#include <cstdint>
#include <string>

namespace anglestep::script_form {

// The held form. A step is a byte of its kind (and whether its keys are
// typed characters), its line as the distance from the step before, and
// then its argument: a number in 7-bit groups, or a text as a 4-byte length
// and its bytes.
inline constexpr uint8_t typed_flag = 0x80;

inline void put_number(std::string& out, uint64_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

inline uint64_t get_number(const char*& at) {
  uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<uint8_t>(*at++);
    n |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return n;
  }
}

// A text's length goes before it, so room is made and filled in after.
inline size_t open_text(std::string& out) {
  out.append(4, '\0');
  return out.size();
}

inline void close_text(std::string& out, size_t start) {
  const auto n = static_cast<uint32_t>(out.size() - start);
  for (int k = 0; k < 4; ++k) out[start - 4 + k] = static_cast<char>((n >> (8 * k)) & 0xFF);
}

inline uint32_t get_length(const char*& at) {
  uint32_t n = 0;
  for (int k = 0; k < 4; ++k) n |= static_cast<uint32_t>(static_cast<uint8_t>(at[k])) << (8 * k);
  at += 4;
  return n;
}

}  // namespace anglestep::script_form
