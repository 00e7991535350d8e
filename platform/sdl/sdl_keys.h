#pragma once
// What a key going down in the window means: a BIOS keystroke for the
// program, text to come (printable characters arrive as text input and take
// this key's scan code), the break key, the Pause key, or one of the
// window's own hotkeys. Pure, so the table can be checked without a window.

#include <SDL.h>

#include <cstdint>

#include "platform/platform.h"

namespace anglestep {

enum class KeyAction {
  none,               // gives no keystroke (such as Ctrl+1, Scroll Lock)
  modifier,           // Shift, Ctrl, Alt, the locks: not a key press of its own
  keystroke,          // `stroke` goes to the keyboard buffer
  text,               // the characters of the text input that follows; `stroke.scan` pairs them
  break_request,      // Ctrl+Break or Ctrl+Scroll Lock
  pause,              // Pause without Ctrl: hold until the next key
  toggle_fullscreen,  // Alt+Enter
  save_picture,       // Ctrl+F5
  slower,             // Ctrl+F11
  faster,             // Ctrl+F12
};

struct KeyDecision {
  KeyAction action = KeyAction::none;
  KeyStroke stroke{};
};

// `modifiers` as SDL reports them (KMOD_*): Shift, Ctrl, Alt and Num Lock
// count. AltGr (KMOD_MODE) is left to the text it types.
KeyDecision decide_key_down(SDL_Scancode scancode, uint16_t modifiers);

// The scan code of a key that typed text, or 0 for a key a PC keyboard does
// not have.
uint8_t scan_code_of_text_key(SDL_Scancode scancode);

}  // namespace anglestep
