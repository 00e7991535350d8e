#pragma once
// The decisions every backend makes about a key going down once it knows
// what the key means: the hotkeys it keeps for itself, the pause (held until
// the next key) and the speed. Events in, actions out; the backend only
// carries out what it is told. Pure, so it is checked as a table of cases.

#include <cstdint>

#include "platform/keys/key_translation.h"

namespace anglestep {

// What the backend does about one key.
struct HotkeyOutcome {
  // none: nothing. keystroke: `stroke` to the keyboard buffer. text: the
  // text the key types goes to the program, paired with `stroke.scan`.
  // break_request, toggle_fullscreen, save_picture, record_gif: that.
  // toggle_readout: readout_shown() changed. toggle_fill: fill() changed.
  // show_help: the list of hotkeys is to be shown or hidden. slower,
  // faster, teaching_speed, full_speed: the speed changed to speed(). single_step: a step was granted
  // (see take_step).
  // modifier: not a key press of its own.
  KeyAction action = KeyAction::none;
  KeyStroke stroke{};
  // The key was taken here (a hotkey, or the key that ended a pause): any
  // text it types goes nowhere.
  bool taken = false;
  // paused() changed.
  bool pause_changed = false;
};
// A single_step outcome while paused lets one look through and holds again.

class HotkeyMachine {
 public:
  // `speed` in looks per second, 0 for "max"; whether the readout shows
  // beside the picture at first, and whether the picture fills the output.
  explicit HotkeyMachine(uint32_t speed, bool readout_shown = false, bool fill = false)
      : readout_shown_(readout_shown), fill_(fill), speed_(speed) {}

  // A key went down; `repeat` when it is a held key repeating.
  HotkeyOutcome key_down(const KeyDecision& key, bool repeat);

  bool paused() const { return paused_; }
  bool readout_shown() const { return readout_shown_; }
  bool fill() const { return fill_; }
  // The walk's marks for the back of the room (a halo round the newest
  // point, the step count in large type): shown by default at speeds from
  // 1 to `count_speed`, until Ctrl+Insert says otherwise.
  static constexpr uint32_t count_speed = 20;
  // The magnifier: off until Ctrl+Delete.
  bool magnifier_shown() const { return magnifier_; }
  bool walk_marks_shown() const { return count_chosen_ ? count_shown_ : speed_ != 0 && speed_ <= count_speed; }
  uint32_t speed() const { return speed_; }
  // A key script's speed step: the speed keys go on from there.
  void set_speed(uint32_t speed) { speed_ = speed; }

  // While paused, the backend holds the program at its looks; this says
  // (once per step granted) to let the look go, so that the program runs
  // up to its next look, one step of the walk, and is held there again.
  bool take_step();

 private:
  bool paused_ = false;
  bool readout_shown_;
  bool fill_;
  uint32_t steps_ = 0;
  uint32_t speed_;
  // The speed before Ctrl+Home or Ctrl+End jumped from it, to go back to.
  bool count_chosen_ = false, count_shown_ = false;
  bool magnifier_ = false;
  bool jumped_ = false;
  uint32_t speed_before_ = 0;
  HotkeyOutcome jump_to(KeyAction action, uint32_t speed);
};

}  // namespace anglestep
