/*
 * Keeps text lines as palette-index pixels and repaints only the 16-pixel rows whose text differs
 * from what was last drawn. The changed span grows over successive show() calls until
 * take_changes() empties it.
 */
#include "readout/strip_picture.h"

#include <algorithm>

#include "platform/text/text_picture.h"

namespace anglestep {

StripPicture::StripPicture(int columns) { set_columns(columns); }

void StripPicture::set_columns(int columns) {
  columns_ = std::clamp(columns, 1, widest);
  pixels_.assign(static_cast<size_t>(width()) * height, paper);
  shown_.assign(rows, std::string());
  // Matches the empty strings in shown_, so show() can skip an empty line and still leave blank
  // paper there.
  for (int row = 0; row < rows; ++row) draw_row(row, "");
  mark_all();
}

void StripPicture::show(const std::vector<std::string>& lines) {
  for (int row = 0; row < rows; ++row) {
    std::string text = row < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row)] : std::string();
    // Cut before the comparison, so a change past the last column repaints nothing.
    if (text.size() > static_cast<size_t>(columns_)) text.resize(static_cast<size_t>(columns_));
    if (text == shown_[static_cast<size_t>(row)]) continue;
    draw_row(row, text);
    shown_[static_cast<size_t>(row)] = std::move(text);
    // If rows 3 and 5 change, the span is 48..95, unchanged row 4 included.
    first_ = std::min(first_, row * 16);
    last_ = std::max(last_, row * 16 + 15);
  }
}

void StripPicture::draw_row(int row, const std::string& text) {
  for (int line = 0; line < 16; ++line) {
    uint8_t* out = pixels_.data() + static_cast<size_t>(row * 16 + line) * width();
    std::fill(out, out + width(), paper);
    // A rule down the left edge parts the strip from the picture.
    out[0] = rule;
  }
  draw_text(pixels_.data(), width(), 8, row * 16, text, ink);
}

}  // namespace anglestep
