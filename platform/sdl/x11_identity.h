#pragma once
// What a desktop knows a window by, where SDL leaves it to chance. SDL
// passes the title to X through the C library's locale, so in a C or POSIX
// locale a UTF-8 title reaches the window manager as mojibake; and it names
// the window class after the executable file. On X11 these set the title
// as UTF-8 (_NET_WM_NAME, and WM_NAME in the standard encoding) and the
// class the desktop entries name; elsewhere they do nothing.

#include <SDL.h>

#include <string>

namespace anglestep {

void set_window_title_utf8(SDL_Window* window, const std::string& title);
// Before the window is first shown: window managers read the class then.
void set_window_class(SDL_Window* window, const std::string& name);

}  // namespace anglestep
