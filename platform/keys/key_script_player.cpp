#include "platform/keys/key_script_player.h"

#include <stdexcept>

namespace anglestep {

KeyScriptPlayer::State KeyScriptPlayer::feed(uint64_t looks, uint64_t now_cycles, KeyScriptTarget& target) {
  while (true) {
    if (idle_looks_left(looks) > 0 || waiting(now_cycles)) return State::holding;
    if (!steps_left()) return State::finished;
    const ScriptStep& step = steps_[next_step_++];
    switch (step.kind) {
      case ScriptStep::Kind::keys:
        if (!for_me(false)) break;
        for (const ScriptKey& k : step.keys) {
          if (k.is_break) target.script_break();
          else target.script_key(k.stroke);
        }
        if (!step.keys.empty()) return State::typed;
        break;
      case ScriptStep::Kind::idle:
        idle_until_looks_ = looks + step.looks;
        break;
      case ScriptStep::Kind::wait:
        wait_until_cycles_ = now_cycles + step.wait_cycles;
        break;
      case ScriptStep::Kind::shot:
        if (for_me(true)) target.script_shot(step.file, step.line);
        break;
      case ScriptStep::Kind::side:
        addressed_ = step.side;
        break;
    }
  }
}

std::vector<ScriptStep> parse_key_script_or_throw(std::string_view text, const std::string& source) {
  std::vector<ScriptStep> steps;
  ScriptError error;
  if (!parse_key_script(text, steps, error))
    throw std::runtime_error(key_script_place(source, error.line) + ": " + error.message);
  return steps;
}

std::vector<ScriptStep> load_key_script(const std::string& source) {
  if (source.empty()) return {};
  std::string text, error;
  if (!read_key_script(source, text, error)) throw std::runtime_error(error);
  return parse_key_script_or_throw(text, source);
}

}  // namespace anglestep
