#pragma once
// An SDL key event as the shared key translation's description of it: the
// PC key at the event's physical position and the modifiers held.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/keys/key_translation.h"

namespace anglestep {

// `modifiers` as SDL reports them (KMOD_*): Shift, Ctrl, Alt and Num Lock
// count. AltGr (KMOD_MODE) is left to the text it types.
KeyDescription describe_sdl_key(SDL_Scancode scancode, uint16_t modifiers);

// The keystrokes a text input types: its characters in code page 437 (one
// it lacks types nothing), the first paired with `first_scan` (the key just
// pressed; 0 for none), the others with the key that types them on a US
// layout (an input method's).
std::vector<KeyStroke> keystrokes_of_text(const char* utf8, uint8_t first_scan);

}  // namespace anglestep
