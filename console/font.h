#pragma once
// The 8 x 16 code page 437 glyphs, embedded at build time: 256 glyphs of 16
// lines, the leftmost pixel in the most significant bit.
namespace anglestep {
extern const unsigned char font_8x16[4096];
}
