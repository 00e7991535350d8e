/*
 * Turns UTF-8 into code page 437 bytes, shortens such text and sets its glyphs into an 8-bit pixel
 * buffer; lengths count bytes, one to a column.
 */
#include "platform/text/text_picture.h"

#include "console/font.h"
#include "platform/text/cp437.h"

namespace anglestep {

void draw_text(uint8_t* pixels, int pitch, int x, int y, std::string_view text, uint8_t ink) {
  for (int line = 0; line < 16; ++line) {
    uint8_t* out = pixels + static_cast<ptrdiff_t>(y + line) * pitch + x;
    for (size_t c = 0; c < text.size(); ++c) {
      // Nothing is clipped: the caller keeps the text inside the buffer. 'A' (65) on row 3 reads
      // byte 1043.
      const unsigned char bits = font_8x16[static_cast<unsigned char>(text[c]) * 16 + line];
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) out[c * 8 + b] = ink;
    }
  }
}

std::string cp437_or_question_marks(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decode_utf8(utf8)) out += static_cast<char>(cp437_from_unicode(c).value_or('?'));
  return out;
}

std::string keep_the_end(const std::string& text, size_t columns) {
  if (text.size() <= columns) return text;
  // At 3 columns "a.txt" becomes "txt", at 4 "...t".
  if (columns <= 3) return text.substr(text.size() - columns);
  return "..." + text.substr(text.size() - (columns - 3));
}

}  // namespace anglestep
