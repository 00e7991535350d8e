#include "platform/control/hotkey_machine.h"

#include "platform/control/speed_ladder.h"

namespace anglestep {

namespace {
// Keys that act while paused, without ending the pause.
bool acts_while_paused(KeyAction a) {
  return a == KeyAction::toggle_fullscreen || a == KeyAction::save_picture || a == KeyAction::record_gif ||
         a == KeyAction::toggle_readout || a == KeyAction::toggle_fill || a == KeyAction::show_help ||
         a == KeyAction::slower || a == KeyAction::faster || a == KeyAction::single_step ||
         a == KeyAction::teaching_speed || a == KeyAction::full_speed || a == KeyAction::toggle_walk_marks ||
         a == KeyAction::toggle_magnifier;
}

// The teaching speed: a dot a class can follow, one every half second.
constexpr uint32_t teaching_speed = 2;
}  // namespace

HotkeyOutcome HotkeyMachine::key_down(const KeyDecision& key, bool repeat) {
  if (key.action == KeyAction::modifier) return {KeyAction::modifier};
  if (paused_ && !acts_while_paused(key.action)) {
    // The key that ends the pause goes no further (a break still breaks);
    // a held key repeating does not end it.
    if (repeat) return {KeyAction::none, {}, true};
    paused_ = false;
    steps_ = 0;
    const KeyAction carried = key.action == KeyAction::break_request ? KeyAction::break_request : KeyAction::none;
    return {carried, {}, true, true};
  }
  switch (key.action) {
    case KeyAction::none:
    case KeyAction::modifier:
      return {};
    case KeyAction::keystroke:
    case KeyAction::text:
    case KeyAction::break_request:
      return {key.action, key.stroke};
    case KeyAction::pause:
      if (repeat) return {KeyAction::none, {}, true};
      paused_ = true;
      return {KeyAction::none, {}, true, true};
    case KeyAction::show_presets:
    case KeyAction::nudge_up:
    case KeyAction::nudge_down:
    case KeyAction::toggle_fullscreen:
    case KeyAction::save_picture:
    case KeyAction::record_gif:
    case KeyAction::show_help:
      return {repeat ? KeyAction::none : key.action, {}, true};
    case KeyAction::toggle_readout:
      if (repeat) return {KeyAction::none, {}, true};
      readout_shown_ = !readout_shown_;
      return {KeyAction::toggle_readout, {}, true};
    case KeyAction::toggle_walk_marks:
      if (repeat) return {KeyAction::none, {}, true};
      count_shown_ = !walk_marks_shown();
      count_chosen_ = true;
      return {KeyAction::toggle_walk_marks, {}, true};
    case KeyAction::toggle_magnifier:
      if (repeat) return {KeyAction::none, {}, true};
      magnifier_ = !magnifier_;
      return {KeyAction::toggle_magnifier, {}, true};
    case KeyAction::toggle_fill:
      if (repeat) return {KeyAction::none, {}, true};
      fill_ = !fill_;
      return {KeyAction::toggle_fill, {}, true};
    case KeyAction::slower:
      speed_ = slower_speed(speed_);
      return {KeyAction::slower, {}, true};
    case KeyAction::faster:
      speed_ = faster_speed(speed_);
      return {KeyAction::faster, {}, true};
    case KeyAction::teaching_speed: return repeat ? HotkeyOutcome{KeyAction::none, {}, true} : jump_to(key.action, teaching_speed);
    case KeyAction::full_speed: return repeat ? HotkeyOutcome{KeyAction::none, {}, true} : jump_to(key.action, 0);
    case KeyAction::single_step:
      // Held, it lets one look go by and holds again; running, it holds, so
      // that the same key stops the walk and then steps it.
      if (paused_) {
        ++steps_;
        return {KeyAction::single_step, {}, true};
      }
      paused_ = true;
      return {KeyAction::none, {}, true, true};
  }
  return {};
}

// At that speed after a jump to it: back to the speed before; else there,
// keeping the speed it leaves.
HotkeyOutcome HotkeyMachine::jump_to(KeyAction action, uint32_t speed) {
  if (jumped_ && speed_ == speed) {
    speed_ = speed_before_;
    jumped_ = false;
  } else {
    speed_before_ = speed_;
    speed_ = speed;
    jumped_ = true;
  }
  return {action, {}, true};
}

bool HotkeyMachine::take_step() {
  if (!paused_ || steps_ == 0) return false;
  --steps_;
  return true;
}

}  // namespace anglestep
