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
  // Starts a server on a display number nobody uses, with a screen of
  // `width` x `height`; with `managed`, also a small window manager
  // (openbox), so that titles, geometry and focus are what a desktop gives.
  // See running().
  explicit Xvfb(int width = 1600, int height = 1200, bool managed = false);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // One server for a whole test program, started on first use and ended at
  // exit.
  static Xvfb& shared();

  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& problem() const { return problem_; }
  // Whether a window manager runs on it.
  bool managed() const { return wm_pid_ > 0; }

 private:
  void start_window_manager();

  pid_t pid_ = -1;
  pid_t wm_pid_ = -1;
  std::string display_;
  std::string problem_;
};

// Sends `window` on `display` the WM_DELETE_WINDOW request. Empty when it
// was sent, otherwise what went wrong.
std::string request_window_close(const std::string& display, unsigned long window);

}  // namespace anglestep::testing
