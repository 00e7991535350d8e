#include "platform/keys/key_translation.h"

#include <optional>

namespace anglestep {
namespace {

bool within(PcKey key, PcKey first, PcKey last) { return key >= first && key <= last; }

// Keys that type text on their own: letters, digits, space, punctuation.
bool types_text(PcKey key) {
  return within(key, PcKey::a, PcKey::digit_9) || key == PcKey::space || within(key, PcKey::minus, PcKey::slash);
}

// The keypad's digit keys: their scan code, and the cursor key each one is
// without Num Lock (or with Shift).
struct KeypadDigit {
  uint8_t scan;
  PcKey cursor_key;
};

std::optional<KeypadDigit> keypad_digit(PcKey key) {
  switch (key) {
    case PcKey::kp_7: return KeypadDigit{0x47, PcKey::home};
    case PcKey::kp_8: return KeypadDigit{0x48, PcKey::up};
    case PcKey::kp_9: return KeypadDigit{0x49, PcKey::pgup};
    case PcKey::kp_4: return KeypadDigit{0x4B, PcKey::left};
    case PcKey::kp_5: return KeypadDigit{0x4C, PcKey::none};
    case PcKey::kp_6: return KeypadDigit{0x4D, PcKey::right};
    case PcKey::kp_1: return KeypadDigit{0x4F, PcKey::end};
    case PcKey::kp_2: return KeypadDigit{0x50, PcKey::down};
    case PcKey::kp_3: return KeypadDigit{0x51, PcKey::pgdn};
    case PcKey::kp_0: return KeypadDigit{0x52, PcKey::insert};
    case PcKey::kp_period: return KeypadDigit{0x53, PcKey::del};
    default: return std::nullopt;
  }
}

// The keypad's other keys: what they give with no modifier (the character
// comes as text), with Ctrl and with Alt.
struct KeypadKey {
  KeyStroke normal, ctrl, alt;
};

std::optional<KeypadKey> keypad_key(PcKey key) {
  switch (key) {
    case PcKey::kp_divide: return KeypadKey{{'/', 0xE0}, {0, 0x95}, {0, 0xA4}};
    case PcKey::kp_multiply: return KeypadKey{{'*', 0x37}, {0, 0x96}, {0, 0x37}};
    case PcKey::kp_minus: return KeypadKey{{'-', 0x4A}, {0, 0x8E}, {0, 0x4A}};
    case PcKey::kp_plus: return KeypadKey{{'+', 0x4E}, {0, 0x90}, {0, 0x4E}};
    case PcKey::kp_enter: return KeypadKey{{0x0D, 0xE0}, {0x0A, 0xE0}, {0, 0xA6}};
    default: return std::nullopt;
  }
}

// The hotkeys: Alt with Enter, Ctrl with an F key or an arrow up or down
// (Shift may be held as well; AltGr is neither).
struct Hotkey {
  PcKey key;
  bool with_alt;  // else with Ctrl
  KeyAction action;
  bool in_page;
};

constexpr Hotkey hotkeys[] = {
    {PcKey::enter, true, KeyAction::toggle_fullscreen, true},
    {PcKey::kp_enter, true, KeyAction::toggle_fullscreen, true},
    {PcKey::f1, false, KeyAction::show_help, false},  // the list drawn over the window
    {PcKey::f2, false, KeyAction::show_presets, false},  // the page has a menu for these
    {PcKey::f5, false, KeyAction::save_picture, false},  // a page's Ctrl+F5 reloads it
    {PcKey::f6, false, KeyAction::toggle_readout, true},
    {PcKey::f7, false, KeyAction::record_gif, false},  // a page records with its own control
    {PcKey::f8, false, KeyAction::toggle_fill, false},  // the window's scaling
    {PcKey::f9, false, KeyAction::single_step, true},
    {PcKey::f10, false, KeyAction::save_picture, true},
    {PcKey::f11, false, KeyAction::slower, true},
    {PcKey::f12, false, KeyAction::faster, true},
    {PcKey::up, false, KeyAction::nudge_up, false},  // the page has buttons for these
    {PcKey::down, false, KeyAction::nudge_down, false},
};

KeyDecision stroke_or_none(std::optional<KeyStroke> k) {
  if (!k) return {};
  return {KeyAction::keystroke, *k};
}

}  // namespace

KeyAction hotkey_for(PcKey key, KeyModifiers mods, HotkeyHost host) {
  if (mods.ctrl == mods.alt) return KeyAction::none;
  for (const Hotkey& h : hotkeys)
    if (h.key == key && h.with_alt == mods.alt && (host == HotkeyHost::window || h.in_page)) return h.action;
  return KeyAction::none;
}

KeyDecision decide_key_down(const KeyDescription& d) {
  const PcKey key = d.key;
  const KeyModifiers mods = d.modifiers;
  if (key == PcKey::modifier) return {KeyAction::modifier, {}};

  // The backend's own keys come first: the program never sees them.
  if (const KeyAction h = hotkey_for(key, mods, HotkeyHost::window); h != KeyAction::none) return {h, {}};

  if (key == PcKey::pause || key == PcKey::scroll_lock) {
    if (mods.ctrl && !mods.alt && !mods.shift) return {KeyAction::break_request, {}};
    if (key == PcKey::pause && !mods.ctrl) return {KeyAction::pause, {}};
    return {};
  }

  if (types_text(key)) {
    if (mods.ctrl || mods.alt) return stroke_or_none(bios_keystroke(key, mods));
    return {KeyAction::text, {0, bios_keystroke(key, {})->scan}};
  }
  if (within(key, PcKey::f1, PcKey::del)) return stroke_or_none(bios_keystroke(key, mods));

  if (const auto digit = keypad_digit(key)) {
    if (mods.alt) return {};  // Alt with the keypad composes a character code
    if (d.num_lock && !mods.shift && !mods.ctrl) return {KeyAction::text, {0, digit->scan}};
    if (digit->cursor_key == PcKey::none) {
      // The centre key without Num Lock.
      if (mods.ctrl) return {KeyAction::keystroke, {0, 0x8F}};
      return {KeyAction::keystroke, {0, 0x4C}};
    }
    return stroke_or_none(bios_keystroke(digit->cursor_key, {false, mods.ctrl, false}));
  }
  if (const auto pad = keypad_key(key)) {
    if (mods.alt) return {KeyAction::keystroke, pad->alt};
    if (mods.ctrl) return {KeyAction::keystroke, pad->ctrl};
    if (key == PcKey::kp_enter) return {KeyAction::keystroke, pad->normal};
    return {KeyAction::text, {0, pad->normal.scan}};
  }
  if (key == PcKey::non_us_backslash && !mods.ctrl && !mods.alt) return {KeyAction::text, {0, 0x56}};
  return {};
}

}  // namespace anglestep
