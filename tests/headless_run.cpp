/*
 * Reads text back from a picture by comparing each 8 x 16 cell with the font's glyphs, pixel by
 * pixel. A cell matches only if its ink is exactly `colour` and the rest is 0; one that matches no
 * glyph reads as '?'.
 */
#include "tests/headless_run.h"

#include "console/font.h"

namespace anglestep::testing {

std::string read_cells(const uint8_t* pixels, int row, int column, int n, int colour) {
  std::string out;
  for (int k = 0; k < n; ++k) {
    // Rows and columns count from 1.
    const int x0 = (column - 1 + k) * 8, y0 = (row - 1) * 16;
    char found = '?';
    // Blank first: several glyphs are empty cells.
    for (int i = -1; i < 256 && found == '?'; ++i) {
      const int c = i < 0 ? ' ' : i;
      bool match = true;
      for (int line = 0; line < 16 && match; ++line)
        for (int b = 0; b < 8 && match; ++b) {
          const bool ink = font_8x16[c * 16 + line] & (0x80 >> b);
          const uint8_t want = ink ? static_cast<uint8_t>(colour) : 0;
          match = pixels[(y0 + line) * screen_width + x0 + b] == want;
        }
      if (match) found = static_cast<char>(c);
    }
    out.push_back(found);
  }
  return out;
}

}  // namespace anglestep::testing
