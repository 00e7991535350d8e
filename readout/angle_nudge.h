#pragma once
// Exploring without typing: the next angle up or down from an answer, at
// the last decimal place of the number as the program read it, written as
// a plain decimal for the keyboard to type. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace anglestep {

struct WalkRecord;

struct AngleNudge {
  enum class Result { typed, zero, too_long, not_here };
  Result result = Result::typed;
  std::string text;  // the angle to type (code page 437), when typed
};

// `answer` as typed (code page 437), one unit of its last decimal place up
// (direction +1) or down (-1), a tenth of that when `finer`. Never 0,
// which would end the program; never longer than an answer may be.
AngleNudge nudged_angle(std::string_view answer, int direction, bool finer);

// Where an angle typed for the user goes.
enum class AnglePlace { title, walk, empty_prompt, elsewhere };

// The place, from what the backend knows: typed keys still waiting, a walk
// under way, a walk (or the title) ended with no key taken since, any key
// taken at all.
inline AnglePlace angle_place_of(bool keys_waiting, bool walking, bool after_walk, bool any_key_taken) {
  if (keys_waiting) return AnglePlace::elsewhere;
  if (walking) return AnglePlace::walk;
  if (after_walk) return AnglePlace::empty_prompt;
  return any_key_taken ? AnglePlace::elsewhere : AnglePlace::title;
}

// The keys a person would press there: a key to end the title's wait or
// the walk, the angle, Enter, and the style ("." for dots, nothing for
// radii). Shared by the window and the page, so both type the same.
std::string angle_keys(AnglePlace place, std::string_view angle, bool dots);

// Ctrl+Up / Ctrl+Down after the walk `last` (nullptr: none yet) at
// `place`: when typed, `text` holds the keys to press (angle_keys).
AngleNudge nudge_keys(const WalkRecord* last, AnglePlace place, int direction, bool finer);

// One of the angles to try (Ctrl+F2's list) after the walk `last` at
// `place`: typed in the last walk's style (dots before the first), or
// not_here where no angle goes.
AngleNudge preset_keys(const WalkRecord* last, AnglePlace place, std::string_view angle);

// Why a nudge typed nothing, in the words of the edition's table (any
// table with the three nudge texts: the readout knows no edition).
template <class Texts>
const char* nudge_refusal(AngleNudge::Result result, const Texts& t) {
  return result == AngleNudge::Result::zero ? t.nudge_zero
         : result == AngleNudge::Result::too_long ? t.nudge_too_long
                                                  : t.nudge_not_here;
}

}  // namespace anglestep
