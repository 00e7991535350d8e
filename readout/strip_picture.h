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
  // Character cells, with a cell's margin either side.
  static constexpr int columns = 38, rows = 30;
  static constexpr int width = (columns + 2) * 8, height = rows * 16;
  static constexpr uint8_t paper = 0, ink = 7, rule = 8;

  StripPicture();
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

  std::vector<uint8_t> pixels_;
  std::vector<std::string> shown_;
  int first_ = 0, last_ = height - 1;
};

}  // namespace anglestep
