#pragma once
// The readout's lines as a picture of colour indices in the picture's own
// 8 x 16 font and palette, for a window to show beside the 640 x 480
// picture. Redrawn only where a line changed, and says which rows did.

#include <cstdint>
#include <string>
#include <vector>

namespace anglestep {

class StripPicture {
 public:
  // Character cells, with a cell's margin either side: as many columns as
  // the screen leaves room for beside the picture, at most `widest`.
  static constexpr int widest = 38, rows = 30;
  static constexpr int height = rows * 16;
  static constexpr uint8_t paper = 0, ink = 7, rule = 8;
  static constexpr int width_of(int columns) { return (columns + 2) * 8; }

  explicit StripPicture(int columns = widest);
  int columns() const { return columns_; }
  int width() const { return width_of(columns_); }
  // Narrower or wider: drawn afresh.
  void set_columns(int columns);
  // Code page 437 lines, as many as there are rows, each cut at `columns`.
  // Marks the pixel rows whose text changed.
  void show(const std::vector<std::string>& lines);

  const uint8_t* pixels() const { return pixels_.data(); }
  // Pixel rows first..last changed since take_changes(); first > last: none.
  int first_changed() const { return first_; }
  int last_changed() const { return last_; }
  void take_changes() { first_ = height, last_ = -1; }
  // Everything to be shown afresh.
  void mark_all() { first_ = 0, last_ = height - 1; }

 private:
  void draw_row(int row, const std::string& text);

  int columns_;
  std::vector<uint8_t> pixels_;
  std::vector<std::string> shown_;
  int first_ = 0, last_ = height - 1;
};

}  // namespace anglestep
