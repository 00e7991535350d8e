/*
 * Turns the bytes of an xwd dump into a Screenshot. The big-endian header words say how the image
 * is laid out; a dump that is too short or of another kind is refused before any pixel is read,
 * then each row's pixels are repacked as 0xRRGGBB.
 */
#include "tests/process/xwd.h"

namespace anglestep::testing {

std::optional<Screenshot> parse_xwd(const std::string& data) {
  auto field = [&](int i) -> uint32_t {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + i * 4;
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  };
  if (data.size() < 100) return std::nullopt;
  const uint32_t header_size = field(0), version = field(1), format = field(2);
  const uint32_t width = field(4), height = field(5), byte_order = field(7), bits_per_pixel = field(11);
  const uint32_t bytes_per_line = field(12), red_mask = field(14), green_mask = field(15), blue_mask = field(16);
  const uint32_t colours = field(19);
  if (version != 7 || format != 2 || bits_per_pixel != 32) return std::nullopt;
  // Pixels follow the header and a colour table of 12 bytes an entry: a header of 100 with 256
  // colours gives 100 + 3072 = 3172.
  const size_t start = header_size + size_t{colours} * 12;
  if (data.size() < start + size_t{bytes_per_line} * height) return std::nullopt;
  // Moves the masked bits down to bit 0: mask 0xFF00 takes 0x34 out of 0x123456.
  auto channel = [](uint32_t value, uint32_t mask) {
    return (value & mask) >> __builtin_ctz(mask);
  };
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.rgb.resize(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows lie bytes_per_line apart, which may be more than width * 4.
      const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + start + size_t{y} * bytes_per_line + x * 4;
      const uint32_t v = byte_order == 0 ? (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0]
                                         : (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
      shot.rgb[size_t{y} * width + x] =
          (channel(v, red_mask) << 16) | (channel(v, green_mask) << 8) | channel(v, blue_mask);
    }
  }
  return shot;
}

}  // namespace anglestep::testing
