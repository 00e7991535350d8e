#pragma once
// The (character, scan code) pairs that a PC BIOS with a US-layout enhanced
// keyboard reports, with the grey keys reporting as their keypad twins
// (character 0). Shared by the window's key events and the key script.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace anglestep {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The keys of a US-layout PC keyboard, as a backend's key event names them.
// From `a` to `slash` they are the keys a key script names; the grey
// cursor block counts as the keys of the same name.
enum class PcKey : uint8_t {
  none,  // a key a PC keyboard does not have
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  space, enter, esc, backspace, tab, home, up, pgup, left, right, end, down, pgdn, insert, del,
  minus, equals, left_bracket, right_bracket, semicolon, apostrophe, grave, backslash, comma, period, slash,
  // The keypad (its digits in Num Lock's sense) and the rest.
  kp_0, kp_1, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9, kp_period,
  kp_divide, kp_multiply, kp_minus, kp_plus, kp_enter,
  non_us_backslash,  // the 102-key layout's extra key beside left Shift
  pause, scroll_lock,
  modifier,  // Shift, Ctrl, Alt, AltGr, the system keys, Caps Lock, Num Lock
};

// The key a script names: letters "a".."z", digits "0".."9", "space",
// "enter", "esc", "backspace", "tab", "left", "right", "up", "down", "home",
// "end", "pgup", "pgdn", "insert", "delete", "f1".."f12", and the
// punctuation keys by their unshifted character ("-", "=", "[", "]", ";",
// "'", "`", "\\", ",", ".", "/"); any case. PcKey::none when unknown.
PcKey pc_key_named(std::string_view name);

// What the BIOS stores for one of the keys from `a` to `slash`; nullopt for
// other keys and where the combination gives no keystroke on a PC (such as
// Ctrl+1).
std::optional<KeyStroke> bios_keystroke(PcKey key, KeyModifiers modifiers);

// The same for a key by its script name.
std::optional<KeyStroke> bios_keystroke(std::string_view name, KeyModifiers modifiers);

// What the BIOS makes of `key` going down with `modifiers` (and Num Lock),
// for any key but the modifiers, Pause and Scroll Lock: a keystroke; or
// text, where the character is the keyboard layout's (it comes as the
// text the key types, with `stroke.scan` its scan code); or nothing.
struct BiosKeyDown {
  enum Kind { nothing, keystroke, text } kind = nothing;
  KeyStroke stroke{};
};
BiosKeyDown bios_key_down(PcKey key, KeyModifiers modifiers, bool num_lock);

// The keystroke that types code page 437 character c on a US layout: its
// character and the physical key's scan code (0 for characters no key
// gives, as when typed on the keypad with Alt held).
KeyStroke bios_keystroke_for_character(uint8_t c);

// Scan code 46h: Scroll Lock, and Break with Ctrl.
inline constexpr uint8_t scan_scroll_lock = 0x46;

}  // namespace anglestep
