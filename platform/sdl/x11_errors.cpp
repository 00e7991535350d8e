/*
 * Installs a process-wide Xlib error handler that returns instead of ending the process. Errors
 * about a missing window or drawable just set a flag, which x_window_lost() reports; the first
 * error of another kind is printed.
 */
#include "platform/sdl/x11_errors.h"

#include <cstdio>
#include <string>

#include "platform/command_line/command_line_texts.h"

#ifdef ANGLESTEP_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace anglestep {

namespace {
bool window_lost = false;
std::string program_name = "anglestep";
}  // namespace

bool x_window_lost() { return window_lost; }

#ifdef ANGLESTEP_HAVE_X11
namespace {

int on_x_error(Display*, XErrorEvent* event) {
  // Drawing requests name the window as a drawable, so a vanished window can show up as either
  // code.
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    window_lost = true;
    return 0;
  }
  // Anything else is told once, and the run goes on.
  static bool told = false;
  if (!told) {
    told = true;
    const std::string said = program_name + ": " +
                             fill(command_line_texts().x_error_ignored,
                                  {std::to_string(event->error_code), std::to_string(event->request_code)}) +
                             "\n";
    std::fputs(said.c_str(), stderr);
  }
  return 0;
}

}  // namespace
#endif

void keep_x_errors_from_ending_the_run(const std::string& name) {
  program_name = name;
#ifdef ANGLESTEP_HAVE_X11
  XSetErrorHandler(on_x_error);  // needs no connection; harmless off X11
#endif
}

}  // namespace anglestep
