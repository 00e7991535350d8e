#include "platform/control/notice_panel.h"

#include <algorithm>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/text_picture.h"

namespace anglestep {

TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame) {
  size_t columns = 0;
  for (const std::string& l : lines) columns = std::max(columns, l.size());
  TextPanel p;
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

std::vector<NoticePanel> notice_panels(const WindowNotices& notices, uint64_t ms, uint32_t speed,
                                       const std::string& saved_text) {
  const CommandLineTexts& t = command_line_texts();
  // White on blue, the palette's own; a failure white on red.
  constexpr uint8_t white = 15, blue = 1, red = 4, grey = 7, light_red = 12;
  std::vector<NoticePanel> panels;
  auto add = [&](const std::vector<std::string>& lines, Placement where, uint8_t paper, uint8_t frame) {
    panels.push_back({text_panel(lines, white, paper, frame), where});
  };
  if (notices.help()) {
    std::vector<std::string> lines;
    std::string keys = t.help_keys;
    for (size_t start = 0; start <= keys.size();) {
      const size_t end = std::min(keys.find('\n', start), keys.size());
      lines.push_back(cp437_or_question_marks(keys.substr(start, end - start)));
      if (lines.size() == 1) lines.emplace_back();  // the heading stands apart
      start = end + 1;
    }
    add(lines, Placement::middle, blue, grey);
  }
  switch (notices.notice(ms)) {
    case Notice::speed:
      add({cp437_or_question_marks(speed == 0 ? std::string(t.speed_max_notice)
                                              : fill(t.speed_notice, {std::to_string(speed)}))},
          Placement::top, blue, grey);
      break;
    case Notice::held: add({cp437_or_question_marks(t.held_notice)}, Placement::top, blue, grey); break;
    case Notice::saved: add({saved_text}, Placement::top, blue, grey); break;
    case Notice::not_saved: add({saved_text}, Placement::top, red, light_red); break;
    case Notice::none: break;
  }
  if (notices.hint(ms)) add({cp437_or_question_marks(t.help_hint)}, Placement::bottom, blue, grey);
  return panels;
}

}  // namespace anglestep
