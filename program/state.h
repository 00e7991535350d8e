#pragma once
// The program state: global variables that live for the whole run.

#include <string>

#include "console/key_text.h"

namespace anglestep {

struct ProgramState {
  double pi_value = 0;
  double radius = 0;
  double centre_x = 0;
  double centre_y = 0;
  double angle = 0;
  double hue = 0;
  double increment = 0;
  double style = 0;
  double erasing = 0;
  double point_x = 0;
  double point_y = 0;
  double blink_start = 0;
  KeyText key_text;
  std::string style_answer;
  std::string status_text;
};

}  // namespace anglestep
