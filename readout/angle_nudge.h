#pragma once
// Exploring without typing: the next angle up or down from an answer, at
// the last decimal place of the number as the program read it, written as
// a plain decimal for the keyboard to type. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace anglestep {

struct AngleNudge {
  enum class Result { typed, zero, too_long };
  Result result = Result::typed;
  std::string text;  // the angle to type (code page 437), when typed
};

// `answer` as typed (code page 437), one unit of its last decimal place up
// (direction +1) or down (-1), a tenth of that when `finer`. Never 0,
// which would end the program; never longer than an answer may be.
AngleNudge nudged_angle(std::string_view answer, int direction, bool finer);

}  // namespace anglestep
