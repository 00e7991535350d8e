/*
 * Builds small pictures of colour indices, one byte a pixel in rows from the top, to be laid over
 * the main picture. notice_panels() asks WindowNotices what stands at a given moment, gets the
 * message from notice_text() and draws it through text_panel(), which large_text_panel() also
 * builds on. magnified() and halo_round() fill their pixels directly.
 */
#include "platform/control/notice_panel.h"

#include <algorithm>

#include "platform/command_line/command_line_texts.h"
#include "platform/platform.h"
#include "platform/text/text_picture.h"

namespace anglestep {

// The longest line sets the width, at one byte a character, so lines must already be in a
// single-byte code page. One line of 5 characters with margin 8 gives 56 by 32 pixels; the frame
// lies inside the margin and adds nothing to the size.
TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame, int margin) {
  size_t columns = 0;
  for (const std::string& l : lines) columns = std::max(columns, l.size());
  TextPanel p;
  p.width = static_cast<int>(columns) * 8 + 2 * margin;
  p.height = static_cast<int>(lines.size()) * 16 + 2 * margin;
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, paper);
  for (int x = 0; x < p.width; ++x) p.pixels[x] = p.pixels[static_cast<size_t>(p.height - 1) * p.width + x] = frame;
  for (int y = 0; y < p.height; ++y)
    p.pixels[static_cast<size_t>(y) * p.width] = p.pixels[static_cast<size_t>(y) * p.width + p.width - 1] = frame;
  for (size_t i = 0; i < lines.size(); ++i)
    draw_text(p.pixels.data(), p.width, margin, margin + static_cast<int>(i) * 16, lines[i], ink);
  return p;
}

// Fills each line greedily and joins words by one space, however many stood between them. With
// width 7, "one two three" gives "one two" and "three"; text that is empty or all spaces gives no
// lines.
std::vector<std::string> wrapped_lines(std::string_view text, size_t width) {
  // At width 0 the cut below would take nothing off a word and the loop would not end.
  width = std::max<size_t>(width, 1);
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      // The 1 is the joining space; min keeps the unsigned subtraction from wrapping when the line
      // is already full.
      const size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        line += (line.empty() ? "" : " ") + std::string(word);
        word = {};
      } else if (line.empty()) {
        // What is left of a cut word goes round again, and its last piece stays open for the words
        // after it.
        lines.emplace_back(word.substr(0, width));
        word.remove_prefix(width);
      } else {
        lines.push_back(std::move(line));
        // A moved-from string has no specified content, and the next pass relies on an empty line.
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

Magnified magnified(const uint8_t* picture, int x, int y) {
  Magnified m;
  // Near an edge the point is off the centre: x = 10 would start at -14 and is held at 0.
  m.left = std::clamp(x - m.width / 2, 0, screen_width - m.width);
  m.top = std::clamp(y - m.height / 2, 0, screen_height - m.height);
  TextPanel& p = m.panel;
  p.width = m.width * m.times + 2;  // and its frame
  p.height = m.height * m.times + 2;
  // Filled with the frame's colour first; the copy below starts one pixel in and leaves the border
  // standing.
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, 8);
  for (int j = 0; j < m.height * m.times; ++j)
    for (int i = 0; i < m.width * m.times; ++i)
      p.pixels[static_cast<size_t>(j + 1) * p.width + i + 1] =
          picture[static_cast<size_t>(m.top + j / m.times) * screen_width + m.left + i / m.times];
  return m;
}

HaloPicture halo_round(int y) {
  HaloPicture h;
  h.pixels.assign(static_cast<size_t>(h.size) * h.size, h.clear);
  const int half = h.size / 2;
  for (int j = 0; j < h.size; ++j) {
    // For y = 20 the square starts at picture row 12, so its first 4 rows stay clear.
    if (y - half + j < 16) continue;  // the text row at the top
    for (int i = 0; i < h.size; ++i) {
      const int d2 = (i - half) * (i - half) + (j - half) * (j - half);
      // Squared distances from 36 up to but not including 64 are the ring, which leaves the marked
      // pixel and its surroundings visible.
      if (d2 >= h.inner * h.inner && d2 < h.outer * h.outer) h.pixels[static_cast<size_t>(j) * h.size + i] = h.ring;
    }
  }
  return h;
}

// The frame is doubled too, to two pixels: three digits make 40 by 32 and come out 80 by 64.
TextPanel large_text_panel(const std::string& text) {
  constexpr uint8_t white = 15, black = 0, dark_grey = 8;
  // Drawn at the font's size, then each pixel doubled.
  const TextPanel small = text_panel({text}, white, black, dark_grey);
  TextPanel p;
  p.width = small.width * 2;
  p.height = small.height * 2;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.pixels[static_cast<size_t>(y) * p.width + x] = small.pixels[static_cast<size_t>(y / 2) * small.width + x / 2];
  return p;
}

// saved_text is returned as it came, without the conversion the other texts get, so the caller
// must supply it ready to draw.
std::string notice_text(const WindowNotices& notices, uint64_t ms, uint32_t speed, const std::string& saved_text,
                        bool& failed) {
  const CommandLineTexts& t = command_line_texts();
  failed = false;
  switch (notices.notice(ms)) {
    case Notice::speed:
      return cp437_or_question_marks(speed == 0 ? std::string(t.speed_max_notice)
                                                : fill(speed == 1 ? t.speed_notice_one : t.speed_notice,
                                                       {std::to_string(speed)}));
    case Notice::held: return cp437_or_question_marks(t.held_notice);
    case Notice::saved: return saved_text;
    case Notice::not_saved: failed = true; return saved_text;
    case Notice::fill: return cp437_or_question_marks(t.fill_notice);
    case Notice::whole: return cp437_or_question_marks(t.whole_notice);
    case Notice::break_waits: return cp437_or_question_marks(t.break_notice);
    case Notice::lesson_keys: return cp437_or_question_marks(t.lesson_keys_notice);
    case Notice::nudge_refused: return saved_text;  // the window's words for why
    case Notice::none: break;
  }
  return "";
}

std::vector<NoticePanel> notice_panels(const WindowNotices& notices, uint64_t ms, uint32_t speed,
                                       const std::string& saved_text, bool message_elsewhere) {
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
    // A missing newline makes end the text's size, and start then passes it and ends the loop; the
    // <= lets a trailing newline yield a last empty line.
    for (size_t start = 0; start <= keys.size();) {
      const size_t end = std::min(keys.find('\n', start), keys.size());
      lines.push_back(cp437_or_question_marks(keys.substr(start, end - start)));
      if (lines.size() == 1) lines.emplace_back();  // the heading stands apart
      start = end + 1;
    }
    add(lines, Placement::middle, blue, grey);
  }
  // In the bar below the picture when the window has one, else on the
  // picture's bottom rows, where the program writes no text.
  bool failed = false;
  // Needed even when the message is shown elsewhere, since it also holds back the hint.
  const std::string message = notice_text(notices, ms, speed, saved_text, failed);
  if (!message.empty() && !message_elsewhere)
    add({message}, Placement::bottom, failed ? red : blue, failed ? light_red : grey);
  if (notices.hint(ms) && message.empty()) add({cp437_or_question_marks(t.help_hint)}, Placement::bottom, blue, grey);
  return panels;
}

}  // namespace anglestep
