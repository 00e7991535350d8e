#pragma once
// Reads an indexed PNG back as colour indices and its palette.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/palette.h"
#include "platform/platform.h"

namespace anglestep::testing {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;  // row-major
  std::vector<Rgb> palette;
  bool ok = false;
  uint8_t at(int x, int y) const { return indices[size_t(y) * width + x]; }
};

IndexedImage read_indexed_png(const std::string& path);
// The same from the bytes of a PNG file.
IndexedImage decode_indexed_png(const std::string& bytes);

}  // namespace anglestep::testing
