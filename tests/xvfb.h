#pragma once
// A private virtual X server for the window tests, and the one request of
// it that no command-line tool makes: closing a window the way a window
// manager does when the user clicks its close button.

#include <sys/types.h>

#include <string>

namespace anglestep::testing {

// The full path of a program found on PATH, or empty.
std::string find_program(const std::string& name);

class Xvfb {
 public:
  // Starts a server on a display number nobody uses; see running().
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // One server for a whole test program, started on first use and ended at
  // exit.
  static Xvfb& shared();

  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string problem_;
};

// Sends `window` on `display` the WM_DELETE_WINDOW request. Empty when it
// was sent, otherwise what went wrong.
std::string request_window_close(const std::string& display, unsigned long window);

}  // namespace anglestep::testing
