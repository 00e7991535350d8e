#include "platform/web/link_script.h"

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/key_recorder.h"

namespace anglestep {

bool parse_link_script(std::string_view text, KeyScript& script, std::string& message) {
  ScriptError error;
  KeyScript parsed;
  if (!parse_key_script(text, parsed, error)) {
    message = fill(command_line_texts().script_line, {std::to_string(error.line)}) + ": " + error.message;
    return false;
  }
  for (const ScriptStep& step : parsed) {
    if (step.kind == ScriptStep::Kind::shot) {
      message = fill(command_line_texts().script_line, {std::to_string(step.line)}) + ": " +
                command_line_texts().script_shot_on_page;
      return false;
    }
  }
  script = std::move(parsed);
  return true;
}

void LinkRecorder::took(uint64_t look, KeyStroke key, bool at_prompt) { taken_.push_back({look, key, at_prompt}); }

std::string LinkRecorder::script() const {
  std::string out;
  std::string typing;  // a "type" line being gathered
  auto flush = [&] {
    if (!typing.empty()) out += "type \"" + typing + "\"\n";
    typing.clear();
  };
  uint64_t last = 0;
  for (size_t i = 0; i < taken_.size(); ++i) {
    const Taken& t = taken_[i];
    const std::string typed = script_text_for(t.key);
    const std::string name = typed.empty() ? script_key_for(t.key) : "";
    if (typed.empty() && name.empty()) continue;  // its look counts as keyless
    // Before the first key the title screen waits however long it shows:
    // those looks change nothing, so the link does not make them again.
    const uint64_t keyless =
        (out.empty() && typing.empty()) || t.at_prompt ? 0 : t.look > last ? t.look - last - 1 : 0;
    last = t.look;
    if (keyless > 0) {
      flush();
      out += "idle " + std::to_string(keyless) + "\n";
    }
    if (!typed.empty()) {
      typing += typed;
    } else {
      flush();
      out += "key " + name + "\n";
    }
  }
  flush();
  return out;
}

}  // namespace anglestep
