// The window's side of lessons and exploring: the presenter's keys, going
// back to an earlier hold by a replay in virtual time, the nudges and the
// presets typed for the user, and what a script asks of the window.
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <string>

#include "platform/command_line/command_line_texts.h"
#include "platform/control/timekeeping.h"
#include "platform/files/output_check.h"
#include "platform/files/png_writer.h"
#include "platform/keys/bios_keys.h"
#include "platform/keys/presets.h"
#include "platform/text/cp437.h"
#include "platform/text/text_picture.h"
#include "readout/angle_nudge.h"

namespace anglestep {

bool SdlPlatform::lesson_took(const KeyDescription& key) {
  if (!script_presented() || key.key == PcKey::modifier) return false;
  const KeyModifiers& m = key.modifiers;
  const bool plain = !m.ctrl && !m.alt && !m.shift;
  if (plain && key.key == PcKey::pgdn) {
    // With no hold waiting, the press is no command.
    script_.go_on(looks_.total());
    return true;
  }
  if (plain && key.key == PcKey::pgup) {
    go_back();
    return true;
  }
  // Until the script has played, a slip at the keyboard must not derail
  // it: the window's own keys still work, the rest goes nowhere.
  if (!script_.steps_left() && !script_.held()) return false;
  const KeyDecision d = decide_key_down(key);
  if (d.action != KeyAction::keystroke && d.action != KeyAction::text && d.action != KeyAction::none &&
      d.action != KeyAction::pause && d.action != KeyAction::nudge_up && d.action != KeyAction::nudge_down &&
      !(presets_shown_ && d.action == KeyAction::text))
    return false;
  notices_.lesson_key_dropped(ms_at(counter()));
  notices_changed();
  return true;
}

void SdlPlatform::go_back() {
  const std::optional<size_t> hold = script_.hold_before();
  if (!hold || replaying_) return;
  replay_to_ = *hold;
  request_restart();
}

void SdlPlatform::end_replay() {
  const uint64_t virtual_now = replay_counter_;
  replaying_ = false;
  const uint64_t real = SDL_GetPerformanceCounter();
  skipped_ticks_ = virtual_now > real ? virtual_now - real : 0;
  const uint64_t now = counter();
  audio_.replay(false);
  pacer_.set_speed(hotkeys_.speed(), now);
  pacer_.resumed(now);
  next_pump_ticks_ = now;
  picture_changed_ = true;
  notices_changed();
}

void SdlPlatform::begin_again() {
  Platform::begin_again();
  looks_.begin_again();
  script_.restart(replay_to_);
  const uint64_t now = counter();
  // The recording is of the run from here: the replay's keys and what follows.
  recordings_.program_restarted(looks_.total(), cycles_at(now));
  replay_day_ns_ = day_ns();
  replaying_ = true;
  replay_counter_ = replay_from_counter_ = now;
  // Silent: the device plays nothing and the player ticks on virtual time.
  audio_.replay(true);
  // As the run began: the script sets its own speeds and captions again.
  hotkeys_.set_speed(options_.speed);
  pacer_.set_speed(hotkeys_.speed(), counter());
  caption_.clear();
  after_walk_ = false;
  any_key_taken_ = false;
  presets_shown_ = false;
  readout_ = WalkReadout{};
  strip_due_ = true;
  notices_changed();
}

uint64_t SdlPlatform::day_ns() const {
  if (!replaying_) return local_ns_since_midnight();
  const uint64_t ns = static_cast<uint64_t>(static_cast<unsigned __int128>(replay_counter_ - replay_from_counter_) *
                                            1000000000u / counter_hz_);
  return (replay_day_ns_ + ns) % (86400ull * 1000000000u);
}

AnglePlace SdlPlatform::angle_place() const {
  return angle_place_of(keys_waiting(), readout_.current() != nullptr, after_walk_, any_key_taken_);
}

void SdlPlatform::type_keys(const std::string& keys) {
  for (const char c : keys) push_key(bios_keystroke_for_character(static_cast<uint8_t>(c)));
  after_walk_ = false;
}

void SdlPlatform::refuse_angle(const char* why) {
  saved_text_ = cp437_or_question_marks(why);  // the moment's message, as a save's is
  notices_.nudge_refused(ms_at(counter()));
  notices_changed();
}

void SdlPlatform::nudge(int direction, bool finer) {
  const AngleNudge n = nudge_keys(readout_.last(), angle_place(), direction, finer);
  if (n.result == AngleNudge::Result::typed) return type_keys(n.text);
  refuse_angle(nudge_refusal(n.result, command_line_texts()));
}

bool SdlPlatform::preset_took(const KeyDescription& key) {
  if (!presets_shown_ || key.modifiers.ctrl || key.modifiers.alt) return false;
  size_t index = 0;
  if (key.key >= PcKey::digit_1 && key.key <= PcKey::digit_9)
    index = static_cast<size_t>(key.key) - static_cast<size_t>(PcKey::digit_1);
  else if (key.num_lock && key.key >= PcKey::kp_1 && key.key <= PcKey::kp_9)
    index = static_cast<size_t>(key.key) - static_cast<size_t>(PcKey::kp_1);
  else
    return false;
  presets_shown_ = false;
  notices_changed();
  const AngleNudge typed = preset_keys(readout_.last(), angle_place(), preset_angles[index]);
  if (typed.result == AngleNudge::Result::typed) type_keys(typed.text);
  else refuse_angle(command_line_texts().presets_not_here);
  return true;
}

void SdlPlatform::script_say(std::string_view caption) {
  caption_ = std::string(caption);
  notices_changed();
}

void SdlPlatform::script_speed(uint32_t speed) {
  // As the speed keys change it, but for this run only: never saved.
  hotkeys_.set_speed(speed);
  pacer_.set_speed(hotkeys_.speed(), counter());
  update_title();
  notices_.speed_changed(ms_at(counter()));
  notices_changed();
  strip_due_ = true;
}

bool SdlPlatform::script_key(KeyStroke key) {
  if (notices_.key_typed(ms_at(counter()))) notices_changed();
  return push_key(key);
}

void SdlPlatform::script_break() {
  request_break();
  recordings_.break_requested(looks_.total(), cycles_at(counter()));
}

void SdlPlatform::script_shot(const std::string& file, int line) {
  if (auto failure = save_shot(key_script_place(options_.script, line) + ": shot", file, pixels()))
    report_failed_output(*failure);
}

// ---- time ----

}  // namespace anglestep
