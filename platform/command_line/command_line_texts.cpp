/*
 * Puts the edition's words together with run-time values: fill() sets arguments into a template,
 * and the two helpers take their wording and decimal mark from the table of command_line_texts().
 */
#include "platform/command_line/command_line_texts.h"

#include <cstdio>

namespace anglestep {

std::string fill(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // A placeholder without an argument stays as it is: %3 with two arguments remains "%3".
    if (text[i] == '%' && next >= '1' && next <= '9' && size_t(next - '1') < args.size()) {
      out += args.begin()[next - '1'];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string frame_count(size_t frames) {
  const CommandLineTexts& t = command_line_texts();
  return frames == 1 ? std::string(t.one_frame) : fill(t.frames, {std::to_string(frames)});
}

std::string one_decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = command_line_texts().decimal_mark;
  return s;
}

}  // namespace anglestep
