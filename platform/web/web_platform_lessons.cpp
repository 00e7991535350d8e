// The page's side of lessons and exploring: the presenter's keys, going
// back to an earlier hold by a replay in virtual time, the nudges typed
// for the user, and what a script asks of the page.
#include <emscripten.h>

#include <string>

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/bios_keys.h"
#include "platform/keys/presets.h"
#include "platform/text/cp437.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_platform.h"

namespace anglestep {

void WebPlatform::script_say(std::string_view caption) {
  caption_ = std::string(caption);
  // A replay shows only the caption it stops at.
  if (!replaying_) mirror_news_ += "s" + utf8_of_cp437(caption) + "\n";
}

void WebPlatform::script_speed(uint32_t speed) {
  // As the speed keys change it, for this run only.
  hotkeys_.set_speed(speed);
  pacer_.set_speed(hotkeys_.speed(), now_us());
  allow_looks(pacer_.batch());
  page_speed_changed(hotkeys_.speed());
}

AnglePlace WebPlatform::angle_place() const {
  return angle_place_of(keys_waiting(), readout_.current() != nullptr, after_walk_, any_key_taken_);
}

void WebPlatform::nudge(int direction, bool finer) {
  const AngleNudge n = nudge_keys(readout_.last(), angle_place(), direction, finer);
  if (n.result != AngleNudge::Result::typed) {
    const CommandLineTexts& t = command_line_texts();
    mirror_news_ += std::string("n") + nudge_refusal(n.result, t) + "\n";
    return;
  }
  type_keys(n.text);
}

void WebPlatform::type_keys(const std::string& keys) {
  for (const char c : keys) push_key(bios_keystroke_for_character(static_cast<uint8_t>(c)));
  after_walk_ = false;
}

bool WebPlatform::preset_took(const DomKeyEvent& event) {
  if (!presets_shown_ || event.ctrl || event.alt || event.meta) return false;
  // The digit keys by where they are (a layout may shift them), the keypad's
  // only as digits.
  const std::string_view code = event.code;
  const bool row = code.size() == 6 && code.starts_with("Digit");
  const bool pad = code.size() == 7 && code.starts_with("Numpad") && event.key == code.substr(6);
  if (!(row || pad) || code.back() < '1' || code.back() > '9') return false;
  presets_shown_ = false;
  const AngleNudge typed = preset_keys(readout_.last(), angle_place(), preset_angles[code.back() - '1']);
  if (typed.result != AngleNudge::Result::typed) {
    mirror_news_ += std::string("n") + command_line_texts().presets_not_here + "\n";
    return true;
  }
  type_keys(typed.text);
  return true;
}

bool WebPlatform::lesson_took(const DomKeyEvent& event, const DomKeyMeaning& meaning) {
  if (!script_presented() || meaning.modifier) return false;
  const bool plain = !event.ctrl && !event.alt && !event.shift && !event.meta;
  if (plain && event.key == "PageDown") {
    // With no hold waiting, the press is no command.
    script_.go_on(looks_.total());
    return true;
  }
  if (plain && event.key == "PageUp") {
    go_back();
    return true;
  }
  // Until the script has played, a slip at the keyboard must not derail
  // it: the page's own keys still work, the rest goes nowhere.
  if (!script_.steps_left() && !script_.held()) return false;
  const KeyAction a = key_decision(meaning).action;
  if (a != KeyAction::keystroke && a != KeyAction::none && a != KeyAction::pause && a != KeyAction::nudge_up &&
      a != KeyAction::nudge_down)
    return false;
  mirror_news_ += std::string("n") + command_line_texts().lesson_keys_notice + "\n";
  return true;
}

void WebPlatform::go_back() {
  const std::optional<size_t> hold = script_.hold_before();
  if (!hold || going_back_ || replaying_) return;
  replay_to_ = *hold;
  going_back_ = true;
  // At the program's next look, wait or clock reading.
  request_restart();
}

void WebPlatform::tell_lesson() {
  page_lesson_held(lesson_held_, static_cast<int>(script_.holds_reached()),
                   !replaying_ && script_.hold_before().has_value());
}

void WebPlatform::begin_again() {
  Platform::begin_again();
  looks_.restart();
  script_.restart(replay_to_);
  going_back_ = false;
  // What sounds stops now; from here the time is virtual and runs on from
  // now, and the replay ends (end_fast_forward) when the script holds.
  if (audio_ && speaker_on_ && !fast_forward_) audio_->set_on(now_cycles(), false);
  virtual_ns_ = now_ns();
  run_start_cycles_ = now_cycles();
  fast_forward_ = true;
  replaying_ = true;
  last_fast_yield_ms_ = emscripten_get_now();
  script_finished_ = !script_.steps_left();
  // As the run began: the script sets its own speeds and captions again.
  hotkeys_.set_speed(options_.speed);
  pacer_.set_speed(hotkeys_.speed(), now_us());
  page_speed_changed(hotkeys_.speed());
  step_ = false;
  in_look_ = false;
  readout_ = WalkReadout{};
  panel_state_.reset();
  news_.clear();
  returns_told_ = 0;
  mirror_news_.clear();
  prompt_said_ = false;
  any_key_taken_ = false;
  after_walk_ = false;
  presets_shown_ = false;
  // The keys of the run that leads to the hold: a link or a saved script
  // made there replays to its picture.
  link_keys_ = LinkRecorder{};
  run_keys_ = KeyRecorder(program_);
  lesson_held_ = false;
  tell_lesson();
}

}  // namespace anglestep
