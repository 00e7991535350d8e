/*
 * Sets a window's title and class directly through Xlib, on the connection SDL already holds. Both
 * setters first get the display and window handles from x11_window() and do nothing when it fails;
 * built without X11 support they are empty.
 */
#include "platform/sdl/x11_identity.h"

#ifdef ANGLESTEP_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace anglestep {

#ifdef ANGLESTEP_HAVE_X11
namespace {

bool x11_window(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it is filled
  // in before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}

}  // namespace

void set_window_title_utf8(SDL_Window* window, const std::string& title) {
  Display* d = nullptr;
  Window w = 0;
  if (!x11_window(window, d, w)) return;
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  const int length = static_cast<int>(title.size());
  // Format 8 makes the length a count of bytes, not characters: four ASCII letters and one
  // two-byte letter give 6.
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes, length);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON_NAME", False), utf8, 8, PropModeReplace, bytes, length);
  // The old properties for window managers that read only them: Latin-1
  // where it reaches, compound text beyond, whatever the locale.
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text{};
  // Success is 0 and a positive result counts characters that could not be converted, so a partly
  // converted title is still used.
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) >= Success && text.value) {
    XSetWMName(d, w, &text);
    XSetWMIconName(d, w, &text);
    XFree(text.value);
  }
  XFlush(d);
}

void set_window_class(SDL_Window* window, const std::string& name) {
  Display* d = nullptr;
  Window w = 0;
  if (!x11_window(window, d, w)) return;
  XClassHint hint{const_cast<char*>(name.c_str()), const_cast<char*>(name.c_str())};
  XSetClassHint(d, w, &hint);
  XFlush(d);
}

#else

void set_window_title_utf8(SDL_Window*, const std::string&) {}
void set_window_class(SDL_Window*, const std::string&) {}

#endif

}  // namespace anglestep
