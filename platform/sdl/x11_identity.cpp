/*
 * Talks to the X server directly, through the display and window handles SDL holds, to set a
 * window's title and class and to ask how wide its frame will be. Each public function first gets
 * those handles from x11_window() and gives up quietly when the window is not an X11 one. The
 * frame query sends a request to the window manager and then waits, up to a deadline, for the
 * answer to appear as a property on the window. Builds without X11 get stubs that do nothing.
 */
#include "platform/sdl/x11_identity.h"

#ifdef ANGLESTEP_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#endif

namespace anglestep {

#ifdef ANGLESTEP_HAVE_X11
namespace {

bool x11_window(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it must be filled in before the
  // call.
  SDL_VERSION(&info.version);
  // The x11 member of the union holds meaning only under this subsystem; under another video
  // driver the handles would be garbage.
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
  // Format 8 properties are counted in bytes, so this is the UTF-8 byte count, not the number of
  // characters.
  const int length = static_cast<int>(title.size());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes, length);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON_NAME", False), utf8, 8, PropModeReplace, bytes, length);
  // The old properties for window managers that read only them: Latin-1
  // where it reaches, compound text beyond, whatever the locale.
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text{};
  // A positive result counts characters that could not be converted; the text is still usable
  // then, and only negative values are failures.
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) >= Success && text.value) {
    XSetWMName(d, w, &text);
    XSetWMIconName(d, w, &text);
    XFree(text.value);
  }
  // Xlib buffers requests; without the flush the change could sit unsent until some later call.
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

namespace {

// Whether the window manager running on the display (if any) lists `atom`
// among what it supports.
bool manager_supports(Display* d, Atom atom) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Window root = DefaultRootWindow(d);
  if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success)
    return false;
  bool found = false;
  // A missing property also returns Success, with type None, so the type and format decide. Format
  // 32 data arrives as an array of longs, whatever their width, which is why it is read as Atom
  // and not as uint32_t.
  if (data && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == atom;
  }
  if (data) XFree(data);
  return found;
}

bool read_frame(Display* d, Window w, Atom extents, WindowFrame& frame) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
    return false;
  const bool ok = data && type == XA_CARDINAL && format == 32 && count == 4;
  if (ok) {
    const long* v = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    // Reorders to top, left, bottom, right: a property of 1, 2, 30, 4 becomes {30, 1, 4, 2}.
    frame = {static_cast<int>(v[2]), static_cast<int>(v[0]), static_cast<int>(v[3]), static_cast<int>(v[1])};
  }
  if (data) XFree(data);
  return ok;
}

struct ExtentsWanted {
  Window window;
  Atom extents;
};

// Xlib runs this predicate while searching its event queue, so it must not call Xlib itself.
Bool is_extents_notice(Display*, XEvent* e, XPointer arg) {
  const auto* want = reinterpret_cast<const ExtentsWanted*>(arg);
  return e->type == PropertyNotify && e->xproperty.window == want->window && e->xproperty.atom == want->extents;
}

}  // namespace

bool frame_before_mapping(SDL_Window* window, int wait_ms, WindowFrame& frame) {
  Display* d = nullptr;
  Window w = 0;
  if (!x11_window(window, d, w)) return false;
  const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  // Without a manager that answers, waiting would only cost the start.
  if (!manager_supports(d, request)) return false;
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, w, &attributes);
  // XSelectInput replaces this client's whole mask, so the events already selected are or-ed back
  // in. Selecting before the request goes out means the reply's notice cannot be missed.
  XSelectInput(d, w, attributes.your_event_mask | PropertyChangeMask);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  ExtentsWanted want{w, extents};
  for (;;) {
    // Read before waiting, since the property may already be there; after each notice it is read
    // again, as a notice may also report a deletion or an unusable value.
    if (read_frame(d, w, extents, frame)) return true;
    XEvent notice;
    // Takes only the matching notice out of the queue and leaves other events for SDL. Those also
    // wake the poll, so the time left is worked out anew: with 100 ms allowed and a wake at 40,
    // the next poll gets at most 60.
    while (!XCheckIfEvent(d, &notice, is_extents_notice, reinterpret_cast<XPointer>(&want))) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
    }
  }
}

#else

void set_window_title_utf8(SDL_Window*, const std::string&) {}
void set_window_class(SDL_Window*, const std::string&) {}
bool frame_before_mapping(SDL_Window*, int, WindowFrame&) { return false; }

#endif

}  // namespace anglestep
