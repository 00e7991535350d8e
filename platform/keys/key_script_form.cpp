// A key script's steps in their held form: adding one, reading them back.
#include "platform/keys/key_script.h"

#include "platform/keys/bios_keys.h"
#include "platform/keys/key_script_form.h"

namespace anglestep {

using namespace script_form;

// Typed text gives one key per byte, key names give two (character, then scan), so i must stay
// below key_count(): in a four-byte text of named keys, key(1) reads bytes 2 and 3.
ScriptKey ScriptStep::key(size_t i) const {
  if (typed) return {bios_keystroke_for_character(static_cast<uint8_t>(text[i])), false};
  const KeyStroke stroke{static_cast<uint8_t>(text[2 * i]), static_cast<uint8_t>(text[2 * i + 1])};
  return {stroke, stroke.character == 0 && stroke.scan == 0};
}

// At the end nothing is read and step_ keeps the last step decoded, so an iterator equal to end()
// must be neither dereferenced nor advanced.
void KeyScript::iterator::decode() {
  if (at_ == end_) return;
  const char* p = at_;
  const auto head = static_cast<uint8_t>(*p++);
  // Only the fields of the step's own kind are filled below, so a fresh step keeps the previous
  // one's values from showing through.
  step_ = ScriptStep();
  step_.kind = static_cast<ScriptStep::Kind>(head & ~typed_flag);
  step_.typed = (head & typed_flag) != 0;
  line_ += static_cast<int>(get_number(p));
  step_.line = line_;
  switch (step_.kind) {
    case ScriptStep::Kind::keys:
    case ScriptStep::Kind::say:
    case ScriptStep::Kind::shot: {
      const uint32_t n = get_length(p);
      step_.text = std::string_view(p, n);
      p += n;
      break;
    }
    case ScriptStep::Kind::idle: step_.looks = get_number(p); break;
    case ScriptStep::Kind::wait: step_.wait_cycles = get_number(p); break;
    case ScriptStep::Kind::speed: step_.speed = static_cast<uint32_t>(get_number(p)); break;
    case ScriptStep::Kind::side: step_.side = static_cast<ScriptSide>(get_number(p)); break;
    case ScriptStep::Kind::next:
    case ScriptStep::Kind::compare: break;
  }
  next_ = p;
}

KeyScript::iterator& KeyScript::iterator::operator++() {
  at_ = next_;
  decode();
  return *this;
}

// Writes the same layout as KeyScriptParser::line_done, and decode() must match both. The step's
// text must not point into this script, since growing bytes_ may move it.
void KeyScript::add(const ScriptStep& step) {
  bytes_.push_back(static_cast<char>(static_cast<uint8_t>(step.kind) | (step.typed ? typed_flag : 0)));
  put_number(bytes_, static_cast<uint64_t>(step.line - last_line_));
  last_line_ = step.line;
  switch (step.kind) {
    case ScriptStep::Kind::keys:
    case ScriptStep::Kind::say:
    case ScriptStep::Kind::shot: {
      const size_t start = open_text(bytes_);
      bytes_.append(step.text);
      close_text(bytes_, start);
      break;
    }
    case ScriptStep::Kind::idle: put_number(bytes_, step.looks); break;
    case ScriptStep::Kind::wait: put_number(bytes_, step.wait_cycles); break;
    case ScriptStep::Kind::speed: put_number(bytes_, step.speed); break;
    case ScriptStep::Kind::side: put_number(bytes_, static_cast<uint64_t>(step.side)); break;
    case ScriptStep::Kind::next: holds_ = true; break;
    // Unlike the parser, this does not check that compare comes first; that order is the caller's
    // to keep.
    case ScriptStep::Kind::compare: compares_ = true; break;
  }
  if (step.kind == ScriptStep::Kind::say) captions_ = true;
}

}  // namespace anglestep
