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

void LinkRecorder::add_typed(std::string_view text) { typing_ += text; }

void LinkRecorder::flush() {
  if (!typing_.empty()) done_ += "type \"" + typing_ + "\"\n";
  typing_.clear();
}

void LinkRecorder::add_line(const std::string& line) {
  flush();
  done_ += line + "\n";
}

void LinkRecorder::add_key(KeyStroke key) {
  if (const std::string typed = script_text_for(key); !typed.empty()) return add_typed(typed);
  // A key no script step names still gives the line editor its nothing.
  const std::string name = script_key_for(key);
  add_line("key " + (name.empty() ? std::string("up") : name));
}

void LinkRecorder::took(uint64_t look, KeyStroke key, Place place) {
  switch (place) {
    case Place::title:
      // However long the title showed, one key ends it; only whether it
      // blinked an odd or even number of times stays (in the colours).
      title_odd_ = look % 2 == 1;
      add_typed("x");
      break;
    case Place::prompt: prompt_keys_.push_back(key); break;
    case Place::walk:
      if (look > last_look_ + 1) add_line("idle " + std::to_string(look - last_look_ - 1));
      // The space bar toggles erasing; any other key ends the walk alike.
      if (key.character == ' ') add_line("key space");
      else add_typed("x");
      break;
  }
  last_look_ = look;
}

void LinkRecorder::walk_began(std::string_view angle_answer, bool dots) {
  // What the line editor made of the keys is all the walk depends on.
  prompt_keys_.clear();
  for (const char c : angle_answer) add_key({static_cast<uint8_t>(c), static_cast<uint8_t>(c == 0 ? 0x48 : 0)});
  add_typed(dots ? "\\r.\\r" : "\\r\\r");
  radii_ = radii_ || !dots;
  walking_ = true;
}

std::string LinkRecorder::script(uint64_t look) const {
  LinkRecorder rest = *this;
  if (walking_) {
    // The walk under way: its steps up to now.
    if (look > last_look_ + 1) rest.add_line("idle " + std::to_string(look - last_look_ - 1));
  } else {
    // A prompt being typed at: its keys, which draw the line as it stands.
    for (const KeyStroke key : prompt_keys_) rest.add_key(key);
  }
  rest.flush();
  return (!title_odd_ && radii_ ? "idle 1\n" : "") + rest.done_;
}

}  // namespace anglestep
