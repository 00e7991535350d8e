#include "platform/files/gif_codes.h"

#include <algorithm>

namespace anglestep {

namespace {
constexpr uint32_t code_limit = 4096;  // codes are at most 12 bits
constexpr uint32_t pixel_values = 16;  // the table's row: code_size at most 4
}  // namespace

GifCodes::GifCodes() : next_(size_t(code_limit) * pixel_values, 0) {}

void GifCodes::put(uint32_t code) {
  bits_ |= uint64_t(code) << bit_count_;
  bit_count_ += width_;
  while (bit_count_ >= 8) {
    bytes_.push_back(static_cast<uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
}

void GifCodes::encode(const uint8_t* pixels, size_t count, int code_size) {
  bytes_.clear();
  bits_ = 0;
  bit_count_ = 0;
  const uint32_t clear = 1u << code_size, end = clear + 1;
  uint32_t free_code = end + 1;
  width_ = code_size + 1;
  put(clear);
  if (count == 0) {
    put(end);
  } else {
    uint32_t prefix = pixels[0];
    for (size_t i = 1; i < count; ++i) {
      const uint32_t p = pixels[i];
      uint16_t& slot = next_[prefix * pixel_values + p];
      if (slot != 0) {
        prefix = slot;
        continue;
      }
      put(prefix);
      if (free_code < code_limit) {
        slot = static_cast<uint16_t>(free_code++);
        // The decoder widens once its table reaches 2^width entries, which
        // is one code after this one.
        if (free_code > (1u << width_) && width_ < 12) ++width_;
      } else {
        // The table is full: start again, as the decoder will.
        put(clear);
        std::fill(next_.begin(), next_.begin() + ptrdiff_t(code_limit * pixel_values), uint16_t{0});
        free_code = end + 1;
        width_ = code_size + 1;
      }
      prefix = p;
    }
    put(prefix);
    // Reading that last code, the decoder makes an entry of its own (the
    // one this side would make with the next pixel) and may widen.
    if (free_code == (1u << width_) && width_ < 12) ++width_;
    put(end);
  }
  if (bit_count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
  // What the next image finds: an empty table (only codes handed out are set).
  std::fill(next_.begin(), next_.begin() + ptrdiff_t(std::min(free_code, code_limit) * pixel_values), uint16_t{0});
}

}  // namespace anglestep
