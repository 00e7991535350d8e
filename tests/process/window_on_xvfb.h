#pragma once
// Tests that run a whole edition in a window on the tests' shared X server,
// type into it through xdotool and read it back through xwd.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"
#include "tests/process/xwd.h"

namespace anglestep::testing {

class WindowOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    xdotool = find_program("xdotool");
    xwd = find_program("xwd");
    if (xdotool.empty() || xwd.empty()) GTEST_SKIP() << "xdotool or xwd is not installed";
    if (!Xvfb::shared().running()) GTEST_SKIP() << Xvfb::shared().problem();
    display = Xvfb::shared().display();
  }
  std::vector<std::string> env(const std::string& audio = "SDL_AUDIODRIVER=dummy") const {
    return {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", audio};
  }
  // xdotool's words, typed into `window` once it has the focus.
  int type(const std::string& window, const std::vector<std::string>& words) const {
    std::vector<std::string> argv{xdotool, "windowfocus", "--sync", window};
    argv.insert(argv.end(), words.begin(), words.end());
    return run_tool(argv, {"DISPLAY=" + display});
  }
  // Whether any pixel of the rectangle is not black.
  static bool lit(const Screenshot& s, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        if (s.at(x, y) != 0) return true;
    return false;
  }
  std::string xdotool, xwd, display;
  TempFolder folder;
};

}  // namespace anglestep::testing
