#pragma once
// A notice over the picture as a framed panel of text in the picture's font,
// in colour indices, ready for the window to lay over the picture.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control/window_notices.h"
#include "platform/window/window_geometry.h"

namespace anglestep {

// Lines on a panel of `paper`, framed by a one-pixel line of `frame`, with
// a cell's margin round the text (`margin` pixels, if fewer).
struct TextPanel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const TextPanel&) const = default;
};
TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame, int margin = 8);

// Text broken into lines of at most `width` characters, between words
// where it can be (a word longer than a line is cut).
std::vector<std::string> wrapped_lines(std::string_view text, size_t width);

// Digits in the picture's font at twice its size (16 x 32 cells), white on
// black with a dark grey frame: for what must be read from the back of a
// room.
TextPanel large_text_panel(const std::string& text);

// A ring round a picture pixel on row y, in colour indices, 255 (clear:
// the window's layers let the picture through there) elsewhere and on the
// picture's top text row, where the program's status and the increment
// stand, so that it never covers them.
struct HaloPicture {
  static constexpr int size = 17, inner = 6, outer = 8;  // radii in picture pixels
  static constexpr uint8_t ring = 14, clear = 0xFF;
  std::vector<uint8_t> pixels;
};
HaloPicture halo_round(int y);

// The picture round pixel x, y four times larger: `width` x `height`
// picture pixels (kept inside the picture), framed in dark grey, so that
// the gaps between the points can be seen.
struct Magnified {
  static constexpr int width = 48, height = 36, times = 4;
  int left = 0, top = 0;  // the picture pixel shown at the top left
  TextPanel panel;
};
Magnified magnified(const uint8_t* picture, int x, int y);

// A notice's panel and where it goes over the picture.
struct NoticePanel {
  TextPanel panel;
  Placement where;
};

// The moment's message at `ms` in the edition's words, code page 437;
// empty for none. `speed` is the looks a second now (0: max); `saved_text`
// where the last picture went or why not. `failed`: told as a failure.
std::string notice_text(const WindowNotices& notices, uint64_t ms, uint32_t speed, const std::string& saved_text,
                        bool& failed);

// What `notices` show at `ms`, as panels in the order they are drawn: the
// list of hotkeys, the moment's message, the hint. The message goes below
// the picture, off the program's text (which keeps to the rows above), and
// stands in for the hint while it lasts; with `message_elsewhere` (a strip
// holds it) it is not among the panels.
std::vector<NoticePanel> notice_panels(const WindowNotices& notices, uint64_t ms, uint32_t speed,
                                       const std::string& saved_text, bool message_elsewhere = false);

}  // namespace anglestep
