#pragma once
// The 640 x 480, 16-colour picture with its 80 x 30 text grid.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "console/start_and_end.h"
#include "platform/platform.h"

namespace anglestep {

inline constexpr int text_rows = 30;
inline constexpr int text_columns = 80;

struct TextPosition {
  int row = 1;
  int column = 1;
};

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Reals to pixels: nearest, halves to even (lrint follows the rounding
// mode), kept far out but finite so clipping arithmetic stays exact.
inline int32_t round_coordinate(double v) {
  constexpr double limit = 1.0e9;
  if (!(v > -limit)) return static_cast<int32_t>(-limit);  // NaN too
  if (v > limit) return static_cast<int32_t>(limit);
  return static_cast<int32_t>(std::lrint(v));
}

// Cuts a segment to the picture, each end outside moved along the line onto
// the edge it lies beyond; false when nothing of it is inside.
bool clip_to_screen(PixelPoint& a, PixelPoint& b);

class Screen {
 public:
  Screen(Frame& frame, Platform& platform);

  void set_screen_mode(int mode, int location);
  void clear_screen();
  void set_text_color(int colour);
  void locate_cursor(int row, int column, int location);
  void print_text(std::string_view text);
  void print_newline();
  // Inline: one call per walk step with dots.
  void plot_point(double x, double y, int colour, int location) {
    if (!graphics_mode_) [[unlikely]]
      not_in_graphics_mode(location);
    last_point_ = convert(x, y);
    set_pixel(last_point_.x, last_point_.y, static_cast<uint8_t>(colour & 15));
    platform_.mark_changed();
  }
  void draw_line(float x1, float y1, double x2, double y2, int colour, int location);

  // The character output shared with the line input: no fit rule, no break check.
  void put_text(std::string_view text);
  void put_char(uint8_t c);
  // The line input's block cursor: colours c -> 15 - c on the cell at `cursor`.
  void invert_cell();
  // Moves the cursor back one cell (from column 1 to column 80 of the row
  // above); false at row 1, column 1.
  bool cursor_back();
  // Paints a blank on the cell at `cursor` without moving it.
  void blank_cell();

  bool graphics_mode() const { return graphics_mode_; }
  TextPosition cursor() const { return cursor_; }
  bool wrap_pending() const { return wrap_pending_; }
  int text_color() const { return text_color_; }
  int draw_color() const { return draw_color_; }
  PixelPoint last_point() const { return last_point_; }
  uint8_t pixel(int x, int y) const { return pixels_[y * screen_width + x]; }

  // For the walk's tight loop, which checks its bounds once per walk and
  // hands the last point back when it stops.
  uint8_t* picture() { return pixels_; }
  void set_last_point(PixelPoint p) { last_point_ = p; }

  // The start-up text screen comes back (the display closes).
  void restore_startup_screen();

 private:
  void paint_cell(int row, int column, uint8_t c);
  void clear_text_grid();
  void scroll_up();
  void advance_column(bool more_to_follow);
  PixelPoint convert(double x, double y) {
    if (frame_.pending_fault() != 0) [[unlikely]]
      return faulted_pair();
    return {round_coordinate(x), round_coordinate(y)};
  }
  // Consumes the pending arithmetic fault: the pair lies outside the screen.
  PixelPoint faulted_pair();
  [[noreturn]] void not_in_graphics_mode(int location);
  void set_pixel(int32_t x, int32_t y, uint8_t colour) {
    if (static_cast<uint32_t>(x) < static_cast<uint32_t>(screen_width) &&
        static_cast<uint32_t>(y) < static_cast<uint32_t>(screen_height))
      pixels_[y * screen_width + x] = colour;
  }

  Frame& frame_;
  Platform& platform_;
  uint8_t* pixels_;
  bool graphics_mode_ = false;
  TextPosition cursor_;
  bool wrap_pending_ = false;
  bool text_begins_ = true;  // the next character starts the grid's first_row
  int text_color_ = 7;
  int draw_color_ = 7;
  PixelPoint last_point_;
};

}  // namespace anglestep
