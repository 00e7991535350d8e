#pragma once
// A private virtual X server for the window tests, and the one request of
// it that no command-line tool makes: closing a window the way a window
// manager does when the user clicks its close button.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

struct _XDisplay;

namespace anglestep::testing {

// The full path of a program found on PATH, or empty (after telling
// missing_program(), when set).
std::string find_program(const std::string& name);
// Told the name of each program find_program() does not find: the test
// program makes that a failure under CI (tests/process/missing_tools.cpp), where a
// test must never skip for a tool the set-up should have installed.
std::function<void(const std::string& name)>& missing_program();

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

// What the X server says of a display's windows, to wait on: windows
// created and mapped anywhere on the screen, a window drawn on (the damage
// extension), a window's properties changed. Each wait asks its question at
// once and again after each event, so a change just before it is not lost.
class XWatch {
 public:
  explicit XWatch(const std::string& display);
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;
  bool ok() const { return display_ != nullptr; }

  void watch_windows();
  // Without the damage extension the waits ask every 20 ms instead: there
  // is then no word from the server that a window was drawn on.
  void watch_drawing(unsigned long window);
  void watch_properties(unsigned long window);

  // Until `done()` holds (true), or `deadline` passes, or `also_fd` becomes
  // readable (a child's end, say), when `done()` is asked a last time.
  bool until(const std::function<bool()>& done, int also_fd, std::chrono::steady_clock::time_point deadline);
  // A text property of `window` (a title, say); empty when it has none.
  std::string property(unsigned long window, const std::string& name);

 private:
  void watch_tree(unsigned long window);

  _XDisplay* display_ = nullptr;
  bool windows_ = false;
  unsigned long damage_ = 0;
  int poll_ms_ = -1;  // -1: wait for events alone
};

// Sends `window` on `display` the WM_DELETE_WINDOW request. Empty when it
// was sent, otherwise what went wrong.
std::string request_window_close(const std::string& display, unsigned long window);

}  // namespace anglestep::testing
