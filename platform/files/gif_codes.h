#pragma once
// The LZW codes of a GIF image's pixels, packed as the format packs them
// (least significant bit first), ready for giflib to write as the image's
// data. The dictionary is a table indexed by code and pixel, so a pixel
// costs one load, not a hash probe; the codes are the format's own, so
// any decoder reads them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anglestep {

class GifCodes {
 public:
  static constexpr uint32_t code_count = 4096;
  GifCodes();
  // The codes of `count` pixels, each below 2^code_size (code_size 2 to 4),
  // replacing what `bytes()` held; the table starts again once it holds
  // `table_size` codes (at most code_count). True when it did.
  bool encode(const uint8_t* pixels, size_t count, int code_size, uint32_t table_size = code_count);
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void put(uint32_t code);
  std::vector<uint16_t> next_;  // the code of (code, pixel), 0 for none
  // The codes of one value repeated k times, k from 1 to longest_run_[v].
  uint16_t run_code_[16][code_count + 1] = {};
  uint32_t longest_run_[16] = {};
  std::vector<uint8_t> bytes_;
  uint64_t bits_ = 0;
  int bit_count_ = 0;
  int width_ = 0;
};

}  // namespace anglestep
