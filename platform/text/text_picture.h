#pragma once
// Text as colour indices in the picture's own 8 x 16 font and palette, for
// what a window shows beside or over the picture (the readout strip, the
// notices) and never in it.

#include <cstdint>
#include <string>
#include <string_view>

namespace anglestep {

// Code page 437 `text` at pixel x, y of `pixels` (`pitch` bytes a row):
// the glyphs' set bits in `ink`, the rest left as it is.
void draw_text(uint8_t* pixels, int pitch, int x, int y, std::string_view text, uint8_t ink);

// UTF-8 as code page 437, '?' for what it lacks: for words and file names
// from outside the picture's own texts.
std::string cp437_or_question_marks(std::string_view utf8);

// `text` cut to `columns` characters, from the left with "..." in front
// (the end of a file name tells the most).
std::string keep_the_end(const std::string& text, size_t columns);

}  // namespace anglestep
