#pragma once
// An SDL key event as the shared key translation's description of it: the
// PC key at the event's physical position and the modifiers held.

#include <SDL.h>

#include <cstdint>

#include "platform/keys/key_translation.h"

namespace anglestep {

// `modifiers` as SDL reports them (KMOD_*): Shift, Ctrl, Alt and Num Lock
// count. AltGr (KMOD_MODE) is left to the text it types.
KeyDescription describe_sdl_key(SDL_Scancode scancode, uint16_t modifiers);

}  // namespace anglestep
