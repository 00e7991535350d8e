#pragma once
// The 16 colours of the 640 x 480 picture, and turning its colour indices
// into the packed pixels a window, a page or a file wants.

#include <array>
#include <cstddef>
#include <cstdint>

namespace anglestep {

struct Rgb {
  uint8_t r, g, b;
};
extern const std::array<Rgb, 16> palette_rgb;

using PackedPalette = std::array<uint32_t, 16>;

// The colours as 32-bit pixels: each channel shifted to its bit position,
// with `fixed_bits` (an opaque alpha, say) or-ed in.
PackedPalette packed_palette(int red_shift, int green_shift, int blue_shift, uint32_t fixed_bits = 0);

// `count` colour indices (only the low four bits count) to pixels.
void convert_indices(const uint8_t* indices, size_t count, const PackedPalette& colours, uint32_t* out);

}  // namespace anglestep
