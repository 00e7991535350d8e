#include "platform/keys/key_recorder.h"

#include <array>
#include <cstdio>

#include "platform/keys/bios_keys.h"

namespace anglestep {

namespace {

std::string seconds_between(uint64_t from, uint64_t to) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(to - from) / timer_input_hz);
  return text;
}

}  // namespace

std::string script_text_for(KeyStroke key) {
  const uint8_t c = key.character;
  if (c == 0) return {};
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case 0x1B: return "\\e";
    case '\b': return "\\b";
    default: break;
  }
  // A comment sign inside the quotes is text, but written as \x23 no reader
  // of the script can take it for one.
  if (c >= 0x20 && c < 0x7F && c != '#') return std::string(1, static_cast<char>(c));
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

std::string script_key_for(KeyStroke key) {
  if (key.character != 0) return {};
  static const char* const names[] = {
      "space", "enter", "esc", "backspace", "tab", "left", "right", "up", "down", "home", "end", "pgup", "pgdn",
      "insert", "delete", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "a", "b",
      "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
      "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "=", "[", "]", ";", "'", "`", "\\",
      ",", ".", "/"};
  // Fewest modifiers first: "f1" rather than some combination giving the same.
  static const std::array<std::pair<const char*, KeyModifiers>, 8> prefixes = {{
      {"", {}},
      {"shift+", {true, false, false}},
      {"ctrl+", {false, true, false}},
      {"alt+", {false, false, true}},
      {"ctrl+shift+", {true, true, false}},
      {"alt+shift+", {true, false, true}},
      {"ctrl+alt+", {false, true, true}},
      {"ctrl+alt+shift+", {true, true, true}},
  }};
  for (const auto& [prefix, mods] : prefixes)
    for (const char* name : names) {
      const std::optional<KeyStroke> k = bios_keystroke(name, mods);
      if (k && k->character == 0 && k->scan == key.scan) return std::string(prefix) + name;
    }
  return {};
}

KeyRecorder::KeyRecorder(const std::string& program) {
  text_ = "# Keys as they reached " + program +
          ", with the looks at the keyboard between them\n"
          "# (the time in the comments). Replay: " +
          program + " --headless --script FILE\n";
}

void KeyRecorder::end_typing() {
  if (typing_.empty()) return;
  text_ += "type \"" + typing_ + "\"\n";
  typing_.clear();
}

void KeyRecorder::gap_to(uint64_t looks, uint64_t cycles) {
  // A key taken at look A, and the next at look B: the script idles the
  // B - A - 1 looks between (the first event comes at the first look).
  const uint64_t first = any_ ? last_looks_ + 1 : 1;
  if (looks > first) {
    end_typing();
    text_ += "idle " + std::to_string(looks - first) + "  # " + seconds_between(last_cycles_, cycles) + "\n";
  }
  last_looks_ = looks;
  last_cycles_ = cycles;
  any_ = true;
}

void KeyRecorder::key(KeyStroke key, uint64_t looks, uint64_t cycles) {
  gap_to(looks, cycles);
  if (const std::string t = script_text_for(key); !t.empty()) {
    typing_ += t;
    return;
  }
  end_typing();
  const std::string name = script_key_for(key);
  // A keystroke no key gives (from an input method): its nearest, the character alone.
  text_ += name.empty() ? "# a keystroke no script step gives: scan " + std::to_string(key.scan) + "\n"
                        : "key " + name + "\n";
}

void KeyRecorder::break_request(uint64_t looks, uint64_t cycles) {
  gap_to(looks, cycles);
  end_typing();
  text_ += "key ctrl+break\n";
}

std::string KeyRecorder::finish(uint64_t looks, uint64_t cycles, bool in_look) {
  // The replay ends at the first look after the script: at the look of
  // the quit itself, or at the one after the last look done.
  const uint64_t end = in_look ? looks : looks + 1;
  gap_to(end, cycles);
  end_typing();
  return text_ + "# the end of the run\n";
}

}  // namespace anglestep
