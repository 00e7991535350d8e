#pragma once
// The readout's words, in each edition's language. Code page 437 text, as
// the picture's font draws it (F8h is the degree sign).

#include <string_view>

namespace anglestep {

enum class Language { english, dutch };

struct ReadoutLabels {
  std::string_view typed, value, dots, radii;
  std::string_view read_as;  // the number the reader kept, when it dropped digits
  std::string_view turn, closes_after, step_unit, steps_unit, turn_to_close, turns_to_close;
  std::string_view continued_fraction, convergents;
  std::string_view value_same, value_differs, pixel_after;
  std::string_view steps, angle, speed, speed_max, per_second, paused, running;
  std::string_view near_returns, gaps, stored_walk, sum_parted, sum_stuck;
  std::string_view waiting;  // before the first walk
};

const ReadoutLabels& readout_labels(Language language);

}  // namespace anglestep
