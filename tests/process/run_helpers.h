#pragma once
// Small helpers for tests that run a deliverable beside them: helper
// programs, and waiting for a run to reach a point or show its window.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/process/process.h"
#include "tests/temp_folder.h"
#include "tests/process/xwd.h"

namespace anglestep::testing {

// How long a run may take to reach a stage, and a helper program to finish.
inline constexpr std::chrono::milliseconds stage_limit{15000};
inline constexpr std::chrono::milliseconds tool_limit{5000};

// Runs a helper program to its end; its status, or -1 when it hung.
int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::string* out = nullptr);

// How a run ended: waited for up to `limit`, then what it printed.
struct Ending {
  bool ended = false;  // within the limit
  int status = -1;
  bool group_gone = false;  // no process of its group is left
  std::string out, err;
};
Ending wait_end(Child& child, std::chrono::milliseconds limit);

// A FIFO that a run's script saves a picture into ("shot FIFO"): the
// picture arriving whole is the run's own word that it reached that step.
class StageMarker {
 public:
  // Makes the FIFO (unless it is there) and opens it for reading.
  explicit StageMarker(const std::filesystem::path& path);
  ~StageMarker();
  StageMarker(const StageMarker&) = delete;
  StageMarker& operator=(const StageMarker&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Until a whole picture came through; false when the run ended first or
  // `limit` passed. The bytes that came are in picture().
  bool wait(Child& child, std::chrono::milliseconds limit = stage_limit);
  const std::string& picture() const { return bytes_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::string bytes_;
};

// The run's window, once it is on the screen; empty if it never comes.
std::string find_window(Child& child, const std::string& xdotool, const std::string& display);

// The window's content, read with xwd; nullopt if it could not be read.
std::optional<Screenshot> screenshot(const std::string& xwd, const std::string& display, const std::string& window);

// Until the window shows what `seen` looks for: asked at once and each time
// the server says the window was drawn on. False when `limit` passed or the
// run ended first. The last screenshot taken is left in `last`.
bool wait_for_screen(Child& child, const std::string& xwd, const std::string& display, const std::string& window,
                     const std::function<bool(const Screenshot&)>& seen, std::chrono::milliseconds limit = stage_limit,
                     std::optional<Screenshot>* last = nullptr);

// Until the window's title (_NET_WM_NAME) is what `seen` looks for, asked
// each time a property of the window changes; -1 for `also_fd` when no
// child's end is to cut the wait short.
bool wait_for_title(const std::string& display, const std::string& window,
                    const std::function<bool(const std::string&)>& seen, int also_fd = -1,
                    std::chrono::milliseconds limit = stage_limit);

}  // namespace anglestep::testing
