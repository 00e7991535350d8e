/*
 * Drives helper programs and waits for a run to reach a visible stage. The waits watch for an
 * event, a FIFO being written or a change on the X server, together with the child's exit
 * descriptor, so a run that dies early need not use up the whole limit. Window content comes from
 * xwd, whose output is parsed into a Screenshot that the caller's predicate judges.
 */
#include "tests/process/run_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "tests/process/xvfb.h"

namespace anglestep::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* out) {
  Child tool(argv, env);
  // On a timeout the Child destructor kills the tool and its group on the way out.
  if (!tool.wait_for(tool_limit)) return -1;
  if (out) *out = tool.out();
  return tool.status();
}

Ending wait_end(Child& child, milliseconds limit) {
  Ending e;
  e.ended = child.wait_for(limit);
  if (e.ended) {
    e.status = child.status();
    // Asked after the reaping, since an ended but unreaped child still counts as a member of its
    // group.
    e.group_gone = !child.group_alive();
  }
  // The output is collected after a timeout too, so a report can show how far the run got.
  e.out = child.out();
  e.err = child.err();
  return e;
}

StageMarker::StageMarker(const fs::path& path) : path_(path) {
  // Made here, or before the run when the run must find it at its start.
  if (mkfifo(path.c_str(), 0600) == 0 || errno == EEXIST) fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

StageMarker::~StageMarker() {
  if (fd_ >= 0) close(fd_);
}

bool StageMarker::wait(Child& child, milliseconds limit) {
  if (fd_ < 0) return false;
  bytes_.clear();
  const auto deadline = Clock::now() + limit;
  // A read of 0 bytes means the end of the picture if data came before it; otherwise it just means
  // that nobody is writing yet.
  bool writer_came = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // The picture, or the run's end: whichever comes first.
    pollfd p[2] = {{fd_, POLLIN, 0}, {child.exit_fd(), POLLIN, 0}};
    // Without an exit descriptor nothing wakes the poll when the run ends, so it wakes every 50 ms
    // to let the check below ask.
    const int n = poll(p, child.exit_fd() >= 0 ? 2 : 1, child.exit_fd() >= 0 ? static_cast<int>(left) : 50);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && (p[0].revents & (POLLIN | POLLHUP))) {
      char buffer[65536];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        bytes_.append(buffer, static_cast<size_t>(got));
        writer_came = true;
        // The FIFO is read again before the child's state is looked at, so a run that writes its
        // picture and exits at once still counts.
        continue;
      }
      // End of file: the writer has closed it, the picture is whole.
      if (got == 0 && writer_came) return true;
      if (got < 0 && errno != EAGAIN) return false;
    }
    // Ended without writing: what it wrote before it ended was read above.
    if (!writer_came && !child.running()) return false;
  }
}

std::string find_window(Child& child, const std::string& xdotool, const std::string& display) {
  // Watched before the first search: a window mapped meanwhile is an event.
  XWatch x(display);
  x.watch_windows();
  std::string id;
  x.until(
      [&] {
        std::string out;
        // The search may print several ids, one to a line; the first is taken.
        if (run_tool({xdotool, "search", "--onlyvisible", "--pid", std::to_string(child.pid())},
                     {"DISPLAY=" + display}, &out) == 0)
          id = out.substr(0, out.find('\n'));
        return !id.empty();
      },
      child.exit_fd(), Clock::now() + stage_limit);
  if (id.empty()) {
    // Not found: what the server has, for the failure's report.
    std::string all, tree;
    run_tool({xdotool, "search", "--pid", std::to_string(child.pid())}, {"DISPLAY=" + display}, &all);
    const std::string xwininfo = find_program("xwininfo");
    if (!xwininfo.empty()) run_tool({xwininfo, "-root", "-tree"}, {"DISPLAY=" + display}, &tree);
    std::cerr << "no visible window of pid " << child.pid() << " on " << display << " (running: " << child.running()
              << "); its windows, visible or not: [" << all << "]\n" << tree << "\n";
  }
  return id;
}

std::optional<Screenshot> screenshot(const std::string& xwd, const std::string& display, const std::string& window) {
  const ProcessResult r = run_process({xwd, "-silent", "-id", window, "-display", display});
  // A failed xwd gives nullopt, which wait_for_screen takes as not yet shown.
  if (r.status != 0) return std::nullopt;
  return parse_xwd(r.out);
}

bool wait_for_screen(Child& child, const std::string& xwd, const std::string& display, const std::string& window,
                     const std::function<bool(const Screenshot&)>& seen, milliseconds limit,
                     std::optional<Screenshot>* last) {
  XWatch x(display);
  // The id must be decimal text; stoul throws on an empty string, so a caller has to check what
  // find_window returned first.
  x.watch_drawing(std::stoul(window));
  std::optional<Screenshot> shot;
  const bool found = x.until(
      [&] {
        shot = screenshot(xwd, display, window);
        return shot && seen(*shot);
      },
      child.exit_fd(), Clock::now() + limit);
  // Handed over whether or not the wait succeeded, so a failing test can show what was last on the
  // screen; it is nullopt if the last attempt to read the window failed.
  if (last) *last = std::move(shot);
  return found;
}

bool wait_for_title(const std::string& display, const std::string& window,
                    const std::function<bool(const std::string&)>& seen, int also_fd, milliseconds limit) {
  XWatch x(display);
  const unsigned long id = std::stoul(window);
  x.watch_properties(id);
  // The title is fetched afresh for each check, so the predicate sees its current value.
  return x.until([&] { return seen(x.property(id, "_NET_WM_NAME")); }, also_fd, Clock::now() + limit);
}

}  // namespace anglestep::testing
