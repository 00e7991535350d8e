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

namespace {
// The looks between two that took keys (or up to the one now).
uint64_t keyless_between(uint64_t last, uint64_t look) { return look > last + 1 ? look - last - 1 : 0; }
}  // namespace

void LinkRecorder::Text::flush() {
  if (typing.empty()) return;
  lines += "type \"";
  lines += typing;
  lines += "\"\n";
  typing.clear();
}

void LinkRecorder::Text::line(std::string_view step) {
  flush();
  lines += step;
  lines += '\n';
}

void LinkRecorder::Text::idle(uint64_t looks) {
  if (looks > 0) line("idle " + std::to_string(looks));
}

void LinkRecorder::Text::key(KeyStroke key) {
  if (const std::string typed = script_text_for(key); !typed.empty()) {
    typing += typed;
    return;
  }
  // A key no script step names still gives the line editor its nothing.
  const std::string name = script_key_for(key);
  line("key " + (name.empty() ? std::string("up") : name));
}

void LinkRecorder::took(uint64_t look, KeyStroke key, Place place) {
  switch (place) {
    case Place::title:
      // However long the title showed, one key ends it; only whether it
      // blinked an odd or even number of times stays (in the colours).
      title_odd_ = look % 2 == 1;
      text_.typing += 'x';
      break;
    case Place::prompt:
      prompt_keys_ += static_cast<char>(key.character);
      prompt_keys_ += static_cast<char>(key.scan);
      break;
    case Place::walk:
      text_.idle(keyless_between(last_look_, look));
      // The space bar toggles erasing; any other key ends the walk alike.
      if (key.character == ' ') text_.line("key space");
      else text_.typing += 'x';
      break;
  }
  last_look_ = look;
}

void LinkRecorder::walk_began(std::string_view angle_answer, bool dots) {
  // What the line editor made of the keys is all the walk depends on.
  prompt_keys_.clear();
  for (const char c : angle_answer) text_.key({static_cast<uint8_t>(c), static_cast<uint8_t>(c == 0 ? 0x48 : 0)});
  text_.typing += dots ? "\\r.\\r" : "\\r\\r";
  radii_ = radii_ || !dots;
  walking_ = true;
}

std::string LinkRecorder::script(uint64_t look) const {
  Text rest = text_;
  // A walk under way: its steps up to now; a prompt being typed at: its
  // keys, which draw the line as it stands.
  if (walking_) rest.idle(keyless_between(last_look_, look));
  else
    for (size_t i = 0; i + 1 < prompt_keys_.size(); i += 2)
      rest.key({static_cast<uint8_t>(prompt_keys_[i]), static_cast<uint8_t>(prompt_keys_[i + 1])});
  rest.flush();
  return (!title_odd_ && radii_ ? "idle 1\n" : "") + rest.lines;
}

}  // namespace anglestep
