/*
 * Holds the sixteen colours, packs them into 32-bit pixels for a given channel layout, and maps
 * colour indices to pixels through the packed table.
 */
#include "platform/text/palette.h"

namespace anglestep {

// The VGA's default 16 colours, its 6-bit levels scaled to 8 bits.
const std::array<Rgb, 16> palette_rgb = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

PackedPalette packed_palette(int red_shift, int green_shift, int blue_shift, uint32_t fixed_bits) {
  PackedPalette packed{};
  for (size_t i = 0; i < packed.size(); ++i) {
    const Rgb c = palette_rgb[i];
    // Widened to 32 bits before shifting, since 170 << 24 would overflow an int. With shifts 16,
    // 8, 0 and FF000000h, colour 6 packs to FFAA5500h.
    packed[i] = fixed_bits | uint32_t{c.r} << red_shift | uint32_t{c.g} << green_shift | uint32_t{c.b} << blue_shift;
  }
  return packed;
}

void convert_indices(const uint8_t* indices, size_t count, const PackedPalette& colours, uint32_t* out) {
  // The mask also keeps the lookup inside the table.
  for (size_t i = 0; i < count; ++i) out[i] = colours[indices[i] & 15];
}

}  // namespace anglestep
