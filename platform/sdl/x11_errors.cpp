#include "platform/sdl/x11_errors.h"

#include <cstdio>

#ifdef ANGLESTEP_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace anglestep {

namespace {
bool window_lost = false;
}  // namespace

bool x_window_lost() { return window_lost; }

#ifdef ANGLESTEP_HAVE_X11
namespace {

int on_x_error(Display*, XErrorEvent* event) {
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    window_lost = true;
    return 0;
  }
  // Anything else is told once, and the run goes on.
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "anglestep: X protocol error %d (request %d) ignored\n", event->error_code,
                 event->request_code);
  }
  return 0;
}

}  // namespace
#endif

void keep_x_errors_from_ending_the_run() {
#ifdef ANGLESTEP_HAVE_X11
  XSetErrorHandler(on_x_error);  // needs no connection; harmless off X11
#endif
}

}  // namespace anglestep
