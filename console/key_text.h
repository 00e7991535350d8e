#pragma once
// The result of a key poll: empty, one character, or 0 and a scan code.
// A small value type, so that a poll per walk step builds no string.

#include <cstdint>
#include <string>
#include <string_view>

namespace anglestep {

class KeyText {
 public:
  KeyText() = default;
  static KeyText character(uint8_t c) { return KeyText(1, c, 0); }
  static KeyText extended(uint8_t scan) { return KeyText(2, 0, scan); }

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_), length_}; }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string str() const { return std::string(view()); }
  // Compared once or twice per walk step: no library call for it.
  bool operator==(std::string_view text) const {
    if (text.size() != length_) return false;
    for (size_t i = 0; i < length_; ++i)
      if (static_cast<uint8_t>(text[i]) != bytes_[i]) return false;
    return true;
  }

 private:
  KeyText(uint8_t length, uint8_t b0, uint8_t b1) : length_(length), bytes_{b0, b1} {}
  uint8_t length_ = 0;
  uint8_t bytes_[2] = {0, 0};
};

}  // namespace anglestep
