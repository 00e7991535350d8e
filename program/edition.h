#pragma once
// One edition's text table and setting. Two translation units define
// edition_nl() and edition_en(); each deliverable links both (the other
// edition is the right one of two side by side) and speaks its own.

#include <string_view>

namespace anglestep {

struct Edition {
  std::string_view title_1, title_2, title_3;
  std::string_view help_1, help_2, help_3, help_4, help_5, help_6, help_7, help_8, help_9;
  std::string_view credits_line;
  std::string_view jingle_music;
  std::string_view empty_text;
  std::string_view key_prompt;
  std::string_view beep_music;
  std::string_view angle_prompt;
  std::string_view prompt_eraser;
  std::string_view style_prompt;
  std::string_view dots_answer;
  std::string_view status_blank;
  std::string_view increment_format;
  std::string_view space_key;
  std::string_view status_erasing;
  // Before every walk the angle is set to - increment, so it starts at 0.
  bool restart_walk_at_zero;
};

const Edition& edition_nl();
const Edition& edition_en();

}  // namespace anglestep
