#include "platform/web/dom_keys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/keys/bios_keys.h"
#include "platform/text/cp437.h"

namespace anglestep {
namespace {

using NamedKey = std::pair<std::string_view, PcKey>;

// DOM key values of the keys without a character. The short forms are
// what older browsers report.
constexpr std::array<NamedKey, 21> named_keys = {{
    {"Enter", PcKey::enter},     {"Escape", PcKey::esc},       {"Esc", PcKey::esc},
    {"Backspace", PcKey::backspace}, {"Tab", PcKey::tab},      {"ArrowLeft", PcKey::left},
    {"ArrowRight", PcKey::right}, {"ArrowUp", PcKey::up},      {"ArrowDown", PcKey::down},
    {"Left", PcKey::left},       {"Right", PcKey::right},      {"Up", PcKey::up},
    {"Down", PcKey::down},       {"Home", PcKey::home},        {"End", PcKey::end},
    {"PageUp", PcKey::pgup},     {"PageDown", PcKey::pgdn},    {"Insert", PcKey::insert},
    {"Delete", PcKey::del},      {"Del", PcKey::del},          {"Spacebar", PcKey::space},
}};

// DOM codes of the US layout's character keys, for Ctrl and Alt
// combinations whose key text says nothing a PC key would.
constexpr std::array<NamedKey, 12> punctuation_codes = {{
    {"Minus", PcKey::minus},     {"Equal", PcKey::equals},        {"BracketLeft", PcKey::left_bracket},
    {"BracketRight", PcKey::right_bracket}, {"Semicolon", PcKey::semicolon}, {"Quote", PcKey::apostrophe},
    {"Backquote", PcKey::grave}, {"Backslash", PcKey::backslash}, {"Comma", PcKey::comma},
    {"Period", PcKey::period},   {"Slash", PcKey::slash},         {"Space", PcKey::space},
}};

PcKey plus(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

// Shifted characters of the US layout, to the key that types them.
constexpr std::string_view shifted_chars = ")!@#$%^&*(_+{}:\"~|<>?";
constexpr std::string_view unshifted_keys = "0123456789-=[];'`\\,./";

PcKey lookup(std::string_view key, const auto& table) {
  for (const NamedKey& p : table)
    if (p.first == key) return p.second;
  return PcKey::none;
}

// "F1" to "F12", as a script names them.
PcKey function_key(std::string_view key) {
  if (key.size() < 2 || key[0] != 'F') return PcKey::none;
  const PcKey k = pc_key_named(key);
  return k >= PcKey::f1 && k <= PcKey::f12 ? k : PcKey::none;
}

// A key without a character, or PcKey::none.
PcKey named_key(std::string_view key) {
  const PcKey k = lookup(key, named_keys);
  return k != PcKey::none ? k : function_key(key);
}

// The US key that a one-character key text stands for, for Ctrl and Alt.
// A shifted character counts only with Shift held: elsewhere ('&' on a
// French top row) it says nothing about the key.
PcKey key_of_character(std::string_view key, bool shift) {
  if (key.size() != 1) return PcKey::none;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return plus(PcKey::a, c - 'a');
  if (c >= 'A' && c <= 'Z') return plus(PcKey::a, c - 'A');
  if (unshifted_keys.find(c) != std::string_view::npos) return pc_key_named(std::string_view(&c, 1));
  if (size_t i = shifted_chars.find(c); shift && i != std::string_view::npos)
    return pc_key_named(unshifted_keys.substr(i, 1));
  if (c == ' ') return PcKey::space;
  return PcKey::none;
}

// The US key at a physical position.
PcKey key_of_code(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return plus(PcKey::a, code[3] - 'A');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return plus(PcKey::digit_0, code[5] - '0');
  return lookup(code, punctuation_codes);
}

bool is_modifier_or_lock(std::string_view key) {
  for (std::string_view k : {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper",
                             "Fn", "FnLock", "Symbol", "SymbolLock", "CapsLock", "NumLock", "ScrollLock"})
    if (key == k) return true;
  return false;
}

// Ctrl with these stays the browser's: reload, close, new tab or window,
// the address bar, zoom.
bool browser_keeps(PcKey key) {
  for (PcKey k : {PcKey::r, PcKey::w, PcKey::t, PcKey::n, PcKey::q, PcKey::l, PcKey::tab, PcKey::minus,
                  PcKey::equals, PcKey::digit_0})
    if (key == k) return true;
  return false;
}

DomKeyMeaning hotkey(KeyAction h) { return DomKeyMeaning{std::nullopt, h, true}; }

DomKeyMeaning keystroke(std::optional<KeyStroke> stroke) {
  DomKeyMeaning m;
  m.stroke = stroke;
  m.swallow = stroke.has_value();
  return m;
}

}  // namespace

DomKeyMeaning translate_dom_key(const DomKeyEvent& e) {
  const bool plain_ctrl = e.ctrl && !e.alt;
  // The break (Ctrl+Pause, "Cancel" in some browsers, Ctrl+Scroll Lock),
  // the Pause key and the page's hotkeys: the shared decision, as the
  // window's, over the key the DOM names.
  const bool pause_key = e.code == "Pause" || e.key == "Pause" || e.key == "Cancel";
  const bool scroll_lock = e.code == "ScrollLock" || e.key == "ScrollLock";
  const PcKey special = pause_key ? PcKey::pause : scroll_lock && e.ctrl ? PcKey::scroll_lock : named_key(e.key);
  if (special != PcKey::none) {
    const KeyDecision d = decide_key_down({special, {e.shift, e.ctrl, e.alt}, false, HotkeyHost::page});
    switch (d.action) {
      case KeyAction::keystroke:
      case KeyAction::text:
      case KeyAction::modifier:
        break;  // the BIOS's: below, with AltGr and the browser's own keys heeded
      case KeyAction::none:
        // Pause or Scroll Lock with Ctrl and more: nothing, and not the browser's either.
        if (special == PcKey::pause || special == PcKey::scroll_lock) return DomKeyMeaning{std::nullopt, KeyAction::none, true};
        break;
      default:
        return hotkey(d.action);
    }
  }
  // Reload, full screen and the developer tools, with any modifiers.
  if (e.key == "F5" || e.key == "F11" || e.key == "F12") return {};

  // Shortcuts of the system and the browser (Cmd on a Mac) are theirs.
  if (is_modifier_or_lock(e.key)) return DomKeyMeaning{std::nullopt, KeyAction::none, false, true};
  if (e.meta) return {};
  const KeyModifiers mods{e.shift, e.ctrl && !e.alt_graph, e.alt && !e.alt_graph};

  if (const PcKey key = named_key(e.key); key != PcKey::none) {
    if (plain_ctrl && key == PcKey::tab) return {};
    return keystroke(bios_keystroke(key, mods));
  }

  const std::u32string chars = decode_utf8(e.key);
  if (chars.size() != 1) return {};  // "Dead", "Process", "Unidentified", ...

  if (mods.ctrl || mods.alt) {
    // The key text first, so that Ctrl+A is Ctrl+A on any layout; the
    // physical key where the text is nothing a US key types.
    PcKey key = key_of_character(e.key, e.shift);
    if (key == PcKey::none) key = key_of_code(e.code);
    if (key == PcKey::none) return {};
    if (plain_ctrl && browser_keeps(key)) return {};
    return keystroke(bios_keystroke(key, mods));
  }

  const std::optional<uint8_t> byte = cp437_from_unicode(chars[0]);
  if (!byte) return {};
  return keystroke(bios_keystroke_for_character(*byte));
}

KeyDecision key_decision(const DomKeyMeaning& meaning) {
  if (meaning.modifier) return {KeyAction::modifier, {}};
  if (meaning.hotkey != KeyAction::none) return {meaning.hotkey, {}};
  if (meaning.stroke) return {KeyAction::keystroke, *meaning.stroke};
  return {};
}

}  // namespace anglestep
