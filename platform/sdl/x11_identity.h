#pragma once
// What a desktop knows a window by, where SDL leaves it to chance. SDL
// passes the title to X through the C library's locale, so in a C or POSIX
// locale a UTF-8 title reaches the window manager as mojibake; and it names
// the window class after the executable file. On X11 these set the title
// as UTF-8 (_NET_WM_NAME, and WM_NAME in the standard encoding) and the
// class the desktop entries name; elsewhere they do nothing.

#include <SDL.h>

#include <string>

#include "platform/window/window_geometry.h"

namespace anglestep {

void set_window_title_utf8(SDL_Window* window, const std::string& title);
// Before the window is first shown: window managers read the class then.
void set_window_class(SDL_Window* window, const std::string& name);

// Before the window is first shown: the frame its window manager will put
// round it (_NET_REQUEST_FRAME_EXTENTS), so that the window can be made to
// fit the desktop with it from the start. False when no window manager
// that says it answers such a request does so within `wait_ms`.
bool frame_before_mapping(SDL_Window* window, int wait_ms, WindowFrame& frame);

}  // namespace anglestep
