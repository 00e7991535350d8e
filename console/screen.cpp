/*
 * Keeps a picture of one byte per pixel and the platform's text grid in step. Text runs from
 * print_text through put_text and put_char to paint_cell, which writes both, and scroll_up moves
 * both; lines and the block cursor change the pixels alone. The cursor, the owed scroll and the
 * start-of-text flag are shared between these steps. set_screen_mode must come before draw_line,
 * which otherwise raises an error.
 */
#include "console/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/font.h"
#include "console/line_painter.h"

namespace anglestep {

namespace {
constexpr int cell_width = 8;
constexpr int cell_height = 16;
static_assert(Platform::TextGrid::rows == text_rows && Platform::TextGrid::columns == text_columns);

// Each glyph row's eight bits as eight bytes, 0xFF where the bit is set, so
// that a row of a cell is painted in one go (text is drawn at every blink).
struct RowMasks {
  uint8_t bytes[256][cell_width];
  constexpr RowMasks() : bytes() {
    for (int bits = 0; bits < 256; ++bits)
      for (int b = 0; b < cell_width; ++b) bytes[bits][b] = (bits & (0x80 >> b)) ? 0xFF : 0;
  }
};
constexpr RowMasks row_masks;
}  // namespace

// The pixel address is taken once and kept, so the platform's buffer must stay in place across
// open_display and close_display.
Screen::Screen(Frame& frame, Platform& platform)
    : frame_(frame), platform_(platform), pixels_(platform.pixels()) {}

// The text grid beside the pixels (Platform::TextGrid) follows every change
// of the text: cleared with the picture, scrolled with it, a cell at a time.
void Screen::clear_text_grid() {
  Platform::TextGrid& grid = platform_.text_grid();
  grid.cells.fill(0);
  grid.row = grid.first_row = 1;
  ++grid.version;
  text_begins_ = true;
}

// raise_error does not return, so nothing below runs for a refused mode. A repeated call in
// graphics mode keeps picture, text and cursor, and resets just the colours and the last point.
void Screen::set_screen_mode(int mode, int location) {
  if (!frame_.startup().vga_class || mode != 12) frame_.raise_error(error_illegal_call, location);
  if (!graphics_mode_) {
    platform_.open_display();
    std::memset(pixels_, 0, screen_width * screen_height);
    platform_.mark_changed();
    clear_text_grid();
    cursor_ = {1, 1};
    wrap_pending_ = false;
    graphics_mode_ = true;
  }
  text_color_ = 15;
  draw_color_ = 15;
  last_point_ = {320, 240};
}

// The early return lets raise_error and end_program both come here in one run without closing the
// display twice.
void Screen::restore_startup_screen() {
  if (!graphics_mode_) return;
  platform_.close_display();
  graphics_mode_ = false;
  cursor_ = {1, 1};
  wrap_pending_ = false;
}

void Screen::clear_screen() {
  std::memset(pixels_, 0, screen_width * screen_height);
  platform_.mark_changed();
  clear_text_grid();
  cursor_ = {1, 1};
  wrap_pending_ = false;
  last_point_ = {320, 240};
}

void Screen::set_text_color(int colour) {
  text_color_ = colour & 15;
  draw_color_ = text_color_;
}

void Screen::locate_cursor(int row, int column, int location) {
  if (row < 1 || row > text_rows || column < 1 || column > text_columns)
    frame_.raise_error(error_illegal_call, location);
  // An owed scroll is dropped here, since the next character no longer follows the bottom-right
  // cell.
  cursor_ = {row, column};
  wrap_pending_ = false;
  text_begins_ = true;
}

void Screen::paint_cell(int row, int column, uint8_t c) {
  const unsigned char* glyph = font_8x16 + c * cell_height;
  uint8_t* cell = pixels_ + (row - 1) * cell_height * screen_width + (column - 1) * cell_width;
  uint64_t ink = 0;
  std::memset(&ink, static_cast<uint8_t>(text_color_), sizeof ink);
  for (int line = 0; line < cell_height; ++line) {
    uint64_t row = 0;
    std::memcpy(&row, row_masks.bytes[glyph[line]], sizeof row);
    // Leaves the text colour where a glyph bit is set and 0 elsewhere, so the old background is
    // overwritten too: colour 15 with glyph row 0x81 gives 15, six zeros, 15.
    row &= ink;
    std::memcpy(cell + line * screen_width, &row, sizeof row);
  }
  platform_.mark_changed();
  Platform::TextGrid& grid = platform_.text_grid();
  grid.cells[(row - 1) * text_columns + (column - 1)] = c;
  grid.row = row;
  ++grid.version;
}

void Screen::scroll_up() {
  std::memmove(pixels_, pixels_ + cell_height * screen_width,
               (screen_height - cell_height) * screen_width);
  std::memset(pixels_ + (screen_height - cell_height) * screen_width, 0, cell_height * screen_width);
  platform_.mark_changed();
  Platform::TextGrid& grid = platform_.text_grid();
  std::copy(grid.cells.begin() + text_columns, grid.cells.end(), grid.cells.begin());
  std::fill(grid.cells.end() - text_columns, grid.cells.end(), uint8_t{0});
  grid.row = std::max(1, grid.row - 1);
  // Follows the text upwards, and stays at 1 once its first row has left the top.
  grid.first_row = std::max(1, grid.first_row - 1);
  ++grid.version;
}

void Screen::put_char(uint8_t c) {
  // The owed scroll is paid before painting: the cursor already stands at row 30, column 1, and
  // scroll_up blanks that row.
  if (wrap_pending_) {
    scroll_up();
    wrap_pending_ = false;
  }
  if (text_begins_) {
    // Text placed afresh: a wrap onto the next row goes on with it.
    platform_.text_grid().first_row = cursor_.row;
    text_begins_ = false;
  }
  paint_cell(cursor_.row, cursor_.column, c);
  if (++cursor_.column > text_columns) {
    cursor_.column = 1;
    // On the last row the scroll is owed until something more is written:
    // a text ending in the bottom-right cell leaves the picture unscrolled.
    if (cursor_.row < text_rows) ++cursor_.row;
    else wrap_pending_ = true;
  }
}

void Screen::put_text(std::string_view text) {
  for (char c : text) put_char(static_cast<uint8_t>(c));
}

void Screen::print_text(std::string_view text) {
  frame_.check_break();
  const int length = static_cast<int>(std::min<size_t>(text.size(), 100000));
  // A text too long for the rest of the row but not for a whole one starts on a new row: at column
  // 75, seven characters would reach column 81, while six end at 80. Longer texts start in place
  // and wrap in put_char.
  if (cursor_.column + length - 1 > text_columns && length <= text_columns) print_newline();
  put_text(text);
}

// With a scroll owed the cursor is on the last row, so the picture moves twice: once for the wrap,
// once for the newline.
void Screen::print_newline() {
  if (wrap_pending_) {
    scroll_up();
    wrap_pending_ = false;
  }
  cursor_.column = 1;
  if (cursor_.row < text_rows) ++cursor_.row;
  else scroll_up();
  text_begins_ = true;
}

void Screen::invert_cell() {
  uint8_t* cell = pixels_ + (cursor_.row - 1) * cell_height * screen_width +
                  (cursor_.column - 1) * cell_width;
  for (int line = 0; line < cell_height; ++line) {
    uint8_t* p = cell + line * screen_width;
    for (int b = 0; b < cell_width; ++b) p[b] = static_cast<uint8_t>(15 - p[b]);
  }
  platform_.mark_changed();
}

bool Screen::cursor_back() {
  if (wrap_pending_) {
    // The last character stands in the bottom-right cell, not yet scrolled.
    wrap_pending_ = false;
    cursor_ = {text_rows, text_columns};
    return true;
  }
  if (cursor_.row == 1 && cursor_.column == 1) return false;
  if (--cursor_.column < 1) {
    cursor_.column = text_columns;
    --cursor_.row;
  }
  return true;
}

void Screen::blank_cell() { paint_cell(cursor_.row, cursor_.column, ' '); }

// The fault number is dropped, not reported. set_pixel rejects a dot at this pair, while a line
// with one such end is still drawn where it crosses the picture.
PixelPoint Screen::faulted_pair() {
  frame_.take_pending_fault();
  return {-32768, -32768};
}

void Screen::not_in_graphics_mode(int location) { frame_.raise_error(error_illegal_call, location); }

// Cuts the segment to the screen (Liang-Barsky); false when nothing is left.
bool clip_to_screen(PixelPoint& a, PixelPoint& b) {
  // Points of the segment are a + t (b - a), and the part inside runs from t0 to t1. From (-100,
  // 50) to (100, 50) the left edge gives t = -100 / -200 = 0.5, so the first end moves to (0, 50)
  // and the second stays.
  const double x0 = a.x, y0 = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, (screen_width - 1) - x0, y0, (screen_height - 1) - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  PixelPoint na{round_coordinate(x0 + t0 * dx), round_coordinate(y0 + t0 * dy)};
  PixelPoint nb{round_coordinate(x0 + t1 * dx), round_coordinate(y0 + t1 * dy)};
  auto clamp = [](PixelPoint& p) {
    p.x = std::clamp<int32_t>(p.x, 0, screen_width - 1);
    p.y = std::clamp<int32_t>(p.y, 0, screen_height - 1);
  };
  clamp(na);
  clamp(nb);
  a = na;
  b = nb;
  return true;
}

void Screen::draw_line(float x1, float y1, double x2, double y2, int colour, int location) {
  if (!graphics_mode_) [[unlikely]]
    not_in_graphics_mode(location);
  // The order matters: the first conversion consumes a pending fault, so the fault displaces the
  // first end and the second is converted as given.
  PixelPoint a = convert(x1, y1);
  PixelPoint b = convert(x2, y2);
  // Set before clipping, so it keeps the unclipped end even when nothing is drawn.
  last_point_ = b;
  if (!(inside_picture(a.x, a.y) && inside_picture(b.x, b.y)) && !clip_to_screen(a, b)) return;
  paint_line_inside(pixels_, a.x, a.y, b.x, b.y, static_cast<uint8_t>(colour & 15));
  platform_.mark_changed();
}

}  // namespace anglestep
