#pragma once
// The window's icon: the 64 pixel one the package installs, which the
// build renders from the program's own picture and embeds as PNG bytes
// (generated/window_icon_data.cpp, see cmake/install.cmake).

#include <SDL.h>

#include <cstddef>

namespace anglestep {

extern const unsigned char window_icon_png[];
extern const size_t window_icon_png_size;

// Before the window is first shown, as its class; without it (bytes that
// do not decode) the window keeps the desktop's default.
void set_window_icon(SDL_Window* window);

}  // namespace anglestep
