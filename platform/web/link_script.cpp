#include "platform/web/link_script.h"

#include <array>

#include "platform/command_line_texts.h"
#include "platform/keys/bios_keys.h"

namespace anglestep {

bool parse_link_script(std::string_view text, std::vector<ScriptStep>& steps, std::string& message) {
  ScriptError error;
  if (!parse_key_script(text, steps, error)) {
    message = fill(command_line_texts().script_line, {std::to_string(error.line)}) + ": " + error.message;
    return false;
  }
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::Kind::shot) {
      message = fill(command_line_texts().script_line, {std::to_string(step.line)}) + ": " +
                command_line_texts().script_shot_on_page;
      return false;
    }
  }
  return true;
}

void KeyRecorder::took(uint64_t look, KeyStroke key) { taken_.push_back({look, key}); }

namespace {

bool same(KeyStroke a, KeyStroke b) { return a.character == b.character && a.scan == b.scan; }

// The typed-text form of a keystroke ("a", "\r", "\x82"), or "" when no
// character types it.
std::string typed_form(KeyStroke key) {
  const uint8_t c = key.character;
  if (c == 0 || !same(bios_keystroke_for_character(c), key)) return "";
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\b': return "\\b";
    case 0x1B: return "\\e";
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string("\\x") + hex[c >> 4] + hex[c & 15];
}

// The key-script name of a keystroke no character types (an arrow, Ctrl+A,
// Alt+F1), or "" when there is none.
std::string named_form(KeyStroke key) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* s : {"space", "enter", "esc", "backspace", "tab", "left", "right", "up", "down", "home",
                          "end", "pgup", "pgdn", "insert", "delete", "-", "=", "[", "]", ";", "'", "`", "\\",
                          ",", ".", "/"})
      n.emplace_back(s);
    for (int f = 1; f <= 12; ++f) n.push_back("f" + std::to_string(f));
    return n;
  }();
  for (int m = 0; m < 8; ++m) {
    const KeyModifiers mods{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
    const std::string prefix = std::string(mods.ctrl ? "ctrl+" : "") + (mods.alt ? "alt+" : "") +
                               (mods.shift ? "shift+" : "");
    for (const std::string& name : names) {
      const std::optional<KeyStroke> k = bios_keystroke(name, mods);
      if (k && same(*k, key)) return prefix + name;
    }
  }
  return "";
}

}  // namespace

std::string KeyRecorder::script() const {
  std::string out;
  std::string typing;  // a "type" line being gathered
  auto flush = [&] {
    if (!typing.empty()) out += "type \"" + typing + "\"\n";
    typing.clear();
  };
  uint64_t last = 0;
  for (size_t i = 0; i < taken_.size(); ++i) {
    const Taken& t = taken_[i];
    const std::string typed = typed_form(t.key);
    const std::string name = typed.empty() ? named_form(t.key) : "";
    if (typed.empty() && name.empty()) continue;  // its look counts as keyless
    // Before the first key the title screen waits however long it shows:
    // those looks change nothing, so the link does not make them again.
    const uint64_t keyless = out.empty() && typing.empty() ? 0 : t.look > last ? t.look - last - 1 : 0;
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
