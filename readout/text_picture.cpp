/*
 * Draws text into buffers of one byte a pixel from the 8 x 16 font, and prepares strings for it.
 * text_panel() sizes a buffer to its lines, frames it and has draw_text() fill it; the two string
 * helpers convert to one byte a character and shorten. draw_text() does no clipping, so the
 * caller's buffer must hold the whole text.
 */
#include "readout/text_picture.h"

#include <algorithm>

#include "console/font.h"
#include "platform/cp437.h"

namespace anglestep {

void draw_text(uint8_t* pixels, int pitch, int x, int y, std::string_view text, uint8_t ink) {
  for (int line = 0; line < 16; ++line) {
    uint8_t* out = pixels + static_cast<ptrdiff_t>(y + line) * pitch + x;
    for (size_t c = 0; c < text.size(); ++c) {
      // A glyph is 16 bytes, one a pixel line; the cast keeps codes above 127 from becoming
      // negative indices.
      const unsigned char bits = font_8x16[static_cast<unsigned char>(text[c]) * 16 + line];
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) out[c * 8 + b] = ink;
    }
  }
}

TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame) {
  size_t columns = 0;
  for (const std::string& l : lines) columns = std::max(columns, l.size());
  TextPanel p;
  // Two lines, the longer of 10 characters, give 96 x 48 pixels.
  p.width = static_cast<int>(columns + 2) * 8;
  p.height = static_cast<int>(lines.size()) * 16 + 16;
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, paper);
  for (int x = 0; x < p.width; ++x) p.pixels[x] = p.pixels[static_cast<size_t>(p.height - 1) * p.width + x] = frame;
  for (int y = 0; y < p.height; ++y)
    p.pixels[static_cast<size_t>(y) * p.width] = p.pixels[static_cast<size_t>(y) * p.width + p.width - 1] = frame;
  for (size_t i = 0; i < lines.size(); ++i)
    draw_text(p.pixels.data(), p.width, 8, 8 + static_cast<int>(i) * 16, lines[i], ink);
  return p;
}

std::string cp437_or_question_marks(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decode_utf8(utf8)) out += static_cast<char>(cp437_from_unicode(c).value_or('?'));
  return out;
}

std::string keep_the_end(const std::string& text, size_t columns) {
  if (text.size() <= columns) return text;
  // No room for the dots and a character. Otherwise "abcdefgh" at 6 columns becomes "...fgh".
  if (columns <= 3) return text.substr(text.size() - columns);
  return "..." + text.substr(text.size() - (columns - 3));
}

}  // namespace anglestep
