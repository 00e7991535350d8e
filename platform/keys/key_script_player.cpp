/*
 * Carries out a script's steps against a KeyScriptTarget, as many per feed() as are due, until
 * keys go in, something holds or the script ends. The place is an offset into the stored script,
 * moved past a keys step only once all its keys are in. feed() starts a presenter's hold, go_on()
 * ends it and notes its length, and restart() rewinds so that earlier holds replay as idles. The
 * functions at the end turn text or options into a script.
 */
#include "platform/keys/key_script_player.h"

#include <stdexcept>

namespace anglestep {

KeyScriptPlayer::State KeyScriptPlayer::feed(uint64_t looks, uint64_t now_cycles, KeyScriptTarget& target) {
  while (true) {
    if (held_ || idle_looks_left(looks) > 0 || waiting(now_cycles)) return State::holding;
    if (!steps_left()) return State::finished;
    KeyScript::iterator it = script_.at(offset_, line_);
    const ScriptStep step = *it;
    ++it;
    if (step.kind == ScriptStep::Kind::keys && !for_me(false)) {
      // Keys for the other of two side by side.
      offset_ = it.offset_in(script_);
      line_ = step.line;
      continue;
    }
    if (step.kind == ScriptStep::Kind::keys) {
      // A long text goes in as the keyboard takes it; its place is kept.
      bool typed = false;
      // When the keyboard is full, the return below leaves offset_ and key_index_ as they are, so
      // the next feed() finds the same step and tries the refused key again.
      for (; key_index_ < step.key_count(); ++key_index_) {
        const ScriptKey k = step.key(key_index_);
        if (k.is_break) target.script_break();
        else if (!target.script_key(k.stroke)) return State::typed;
        typed = true;
      }
      offset_ = it.offset_in(script_);
      line_ = step.line;
      key_index_ = 0;
      if (typed) return State::typed;
      continue;
    }
    offset_ = it.offset_in(script_);
    line_ = step.line;
    switch (step.kind) {
      // An idle of 3 taken at look 10 ends at 13: looks 10, 11 and 12 are held and look 13 goes
      // on.
      case ScriptStep::Kind::idle: idle_until_looks_ = looks + step.looks; break;
      case ScriptStep::Kind::wait: wait_until_cycles_ = now_cycles + step.wait_cycles; break;
      case ScriptStep::Kind::shot:
        if (for_me(true)) target.script_shot(std::string(step.text), step.line);
        break;
      case ScriptStep::Kind::say: target.script_say(step.text); break;
      case ScriptStep::Kind::speed: target.script_speed(step.speed); break;
      case ScriptStep::Kind::next:
        // After restart(2) the first two nexts idle for their noted looks, and the third asks the
        // target again.
        if (holds_reached_ < replay_holds_) {
          idle_until_looks_ = looks + hold_looks_[holds_reached_];
        } else if (target.script_presented()) {
          held_ = true;
          held_since_ = looks;
        }
        ++holds_reached_;
        break;
      case ScriptStep::Kind::side:
        addressed_ = step.side;
        break;
      // Taken by the app before the run: it made the run two programs.
      case ScriptStep::Kind::compare:
      case ScriptStep::Kind::keys: break;
    }
  }
}

bool KeyScriptPlayer::go_on(uint64_t looks) {
  if (!held_) return false;
  held_ = false;
  // holds_reached_ already counts the hold that ends here. Lengths noted for it and later holds
  // are dropped, and the new length becomes the last entry.
  hold_looks_.resize(holds_reached_ - 1);
  hold_looks_.push_back(looks - held_since_);
  return true;
}

void KeyScriptPlayer::restart(size_t stop_at) {
  offset_ = 0;
  addressed_ = first_;
  line_ = 0;
  key_index_ = 0;
  idle_until_looks_ = 0;
  wait_until_cycles_ = 0;
  held_ = false;
  holds_reached_ = 0;
  // hold_looks_ stays for the replay; the cap keeps feed() from indexing past its end.
  replay_holds_ = std::min(stop_at, hold_looks_.size());
}

KeyScript parse_key_script_or_throw(std::string_view text, const std::string& source) {
  KeyScript script;
  ScriptError error;
  if (!parse_key_script(text, script, error))
    throw std::runtime_error(key_script_place(source, error.line) + ": " + error.message);
  return script;
}

KeyScript load_run_script(const Options& options) {
  if (options.run_script) return *options.run_script;
  if (!options.lesson.empty()) return parse_key_script_or_throw(options.lesson_text, options.lesson);
  return load_key_script(options.script);
}

KeyScript load_key_script(const std::string& source) {
  if (source.empty()) return {};
  KeyScript script;
  std::string error;
  if (!read_key_script(source, script, error)) throw std::runtime_error(error);
  return script;
}

}  // namespace anglestep
