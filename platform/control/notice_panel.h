#pragma once
// A notice over the picture as a framed panel of text in the picture's font,
// in colour indices, ready for the window to lay over the picture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control/window_notices.h"
#include "platform/window/window_geometry.h"

namespace anglestep {

// Lines on a panel of `paper`, framed by a one-pixel line of `frame`, with
// a cell's margin round the text.
struct TextPanel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const TextPanel&) const = default;
};
TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame);

// A notice's panel and where it goes over the picture.
struct NoticePanel {
  TextPanel panel;
  Placement where;
};

// What `notices` show at `ms`, as panels in the order they are drawn: the
// list of hotkeys, the moment's message, the hint. `speed` is the looks a
// second now (0: max); `saved_text` where the last picture went or why
// not, in code page 437. The words are the edition's.
std::vector<NoticePanel> notice_panels(const WindowNotices& notices, uint64_t ms, uint32_t speed,
                                       const std::string& saved_text);

}  // namespace anglestep
