#include "platform/web/dom_keys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/keys/bios_keys.h"
#include "platform/keys/cp437.h"

namespace anglestep {
namespace {

using NamePair = std::pair<std::string_view, std::string_view>;

// DOM key values of the keys without a character, to the names bios_keys
// knows. The short forms are what older browsers report.
constexpr std::array<NamePair, 21> named_keys = {{
    {"Enter", "enter"},     {"Escape", "esc"},        {"Esc", "esc"},
    {"Backspace", "backspace"}, {"Tab", "tab"},       {"ArrowLeft", "left"},
    {"ArrowRight", "right"}, {"ArrowUp", "up"},        {"ArrowDown", "down"},
    {"Left", "left"},       {"Right", "right"},       {"Up", "up"},
    {"Down", "down"},       {"Home", "home"},         {"End", "end"},
    {"PageUp", "pgup"},     {"PageDown", "pgdn"},     {"Insert", "insert"},
    {"Delete", "delete"},   {"Del", "delete"},        {"Spacebar", "space"},
}};

// DOM codes of the US layout's character keys, for Ctrl and Alt
// combinations whose key text says nothing a PC key would.
constexpr std::array<NamePair, 12> punctuation_codes = {{
    {"Minus", "-"},   {"Equal", "="},     {"BracketLeft", "["}, {"BracketRight", "]"},
    {"Semicolon", ";"}, {"Quote", "'"},   {"Backquote", "`"},   {"Backslash", "\\"},
    {"Comma", ","},   {"Period", "."},    {"Slash", "/"},       {"Space", "space"},
}};

// Shifted characters of the US layout, to the key that types them.
constexpr std::string_view shifted_chars = ")!@#$%^&*(_+{}:\"~|<>?";
constexpr std::string_view unshifted_keys = "0123456789-=[];'`\\,./";

std::optional<std::string_view> lookup(std::string_view key, const auto& table) {
  for (const NamePair& p : table)
    if (p.first == key) return p.second;
  return std::nullopt;
}

std::optional<std::string> function_key_name(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (size_t i = 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return std::nullopt;
    n = n * 10 + (key[i] - '0');
  }
  if (key[1] == '0' || n < 1 || n > 12) return std::nullopt;
  return "f" + std::to_string(n);
}

// The bios_keys name of a key without a character, or nullopt.
std::optional<std::string> named_key(std::string_view key) {
  if (auto name = lookup(key, named_keys)) return std::string(*name);
  return function_key_name(key);
}

// The US key that a one-character key text stands for, for Ctrl and Alt.
// A shifted character counts only with Shift held: elsewhere ('&' on a
// French top row) it says nothing about the key.
std::optional<std::string> key_of_character(std::string_view key, bool shift) {
  if (key.size() != 1) return std::nullopt;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return std::string(1, c);
  if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
  if (c == ' ') return std::string("space");
  if (unshifted_keys.find(c) != std::string_view::npos) return std::string(1, c);
  if (size_t i = shifted_chars.find(c); shift && i != std::string_view::npos)
    return std::string(1, unshifted_keys[i]);
  return std::nullopt;
}

// The US key at a physical position.
std::optional<std::string> key_of_code(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return std::string(1, static_cast<char>(code[3] - 'A' + 'a'));
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return std::string(1, code[5]);
  if (auto name = lookup(code, punctuation_codes)) return std::string(*name);
  return std::nullopt;
}

bool is_modifier_or_lock(std::string_view key) {
  for (std::string_view k : {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper",
                             "Fn", "FnLock", "Symbol", "SymbolLock", "CapsLock", "NumLock", "ScrollLock"})
    if (key == k) return true;
  return false;
}

// Ctrl with these stays the browser's: reload, close, new tab or window,
// the address bar, zoom.
bool browser_keeps(std::string_view name) {
  for (std::string_view k : {"r", "w", "t", "n", "q", "l", "tab", "-", "=", "0"})
    if (name == k) return true;
  return false;
}

DomKeyMeaning hotkey(PageHotkey h) { return DomKeyMeaning{std::nullopt, h, true}; }

DomKeyMeaning keystroke(std::optional<KeyStroke> stroke) {
  DomKeyMeaning m;
  m.stroke = stroke;
  m.swallow = stroke.has_value();
  return m;
}

}  // namespace

DomKeyMeaning translate_dom_key(const DomKeyEvent& e) {
  const bool plain_ctrl = e.ctrl && !e.alt;
  // Break (Ctrl+Pause; "Cancel" in some browsers) and Ctrl+Scroll Lock, with
  // Ctrl the only modifier, stop the program; with Shift or Alt as well they
  // are nothing.
  const bool break_key = e.code == "Pause" || e.key == "Pause" || e.key == "Cancel" ||
                         e.code == "ScrollLock" || e.key == "ScrollLock";
  if (break_key && e.ctrl) return e.shift || e.alt ? DomKeyMeaning{std::nullopt, PageHotkey::none, true}
                                                   : hotkey(PageHotkey::stop);
  if (e.key == "Pause") return hotkey(PageHotkey::pause);
  if (e.alt && !e.ctrl && e.key == "Enter") return hotkey(PageHotkey::toggle_fullscreen);
  if (plain_ctrl && e.key == "F5") return hotkey(PageHotkey::save_picture);
  if (plain_ctrl && e.key == "F11") return hotkey(PageHotkey::halve_speed);
  if (plain_ctrl && e.key == "F12") return hotkey(PageHotkey::double_speed);

  // Shortcuts of the system and the browser (Cmd on a Mac) are theirs.
  if (e.meta || is_modifier_or_lock(e.key)) return {};
  const KeyModifiers mods{e.shift, e.ctrl && !e.alt_graph, e.alt && !e.alt_graph};

  if (std::optional<std::string> name = named_key(e.key)) {
    if (plain_ctrl && *name == "tab") return {};
    return keystroke(bios_keystroke(*name, mods));
  }

  const std::u32string chars = decode_utf8(e.key);
  if (chars.size() != 1) return {};  // "Dead", "Process", "Unidentified", ...

  if (mods.ctrl || mods.alt) {
    // The key text first, so that Ctrl+A is Ctrl+A on any layout; the
    // physical key where the text is nothing a US key types.
    std::optional<std::string> name = key_of_character(e.key, e.shift);
    if (!name) name = key_of_code(e.code);
    if (!name) return {};
    if (plain_ctrl && browser_keeps(*name)) return {};
    return keystroke(bios_keystroke(*name, mods));
  }

  const std::optional<uint8_t> byte = cp437_from_unicode(chars[0]);
  if (!byte) return {};
  return keystroke(bios_keystroke_for_character(*byte));
}

}  // namespace anglestep
