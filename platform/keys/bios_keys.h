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

// A named key: letters "a".."z", digits "0".."9", "space", "enter", "esc",
// "backspace", "tab", "left", "right", "up", "down", "home", "end", "pgup",
// "pgdn", "insert", "delete", "f1".."f12", and the punctuation keys by their
// unshifted character ("-", "=", "[", "]", ";", "'", "`", "\\", ",", ".",
// "/"). nullopt when the name is unknown or the combination gives no
// keystroke on a PC (such as Ctrl+1).
std::optional<KeyStroke> bios_keystroke(std::string_view name, KeyModifiers modifiers);

// The keystroke that types code page 437 character c on a US layout: its
// character and the physical key's scan code (0 for characters no key
// gives, as when typed on the keypad with Alt held).
KeyStroke bios_keystroke_for_character(uint8_t c);

// Scan code 46h: Scroll Lock, and Break with Ctrl.
inline constexpr uint8_t scan_scroll_lock = 0x46;

}  // namespace anglestep
