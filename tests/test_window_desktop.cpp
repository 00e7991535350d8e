// The window on a desktop, as a user meets it: a virtual X server of a
// given size with a window manager on it (openbox), the deliverables run as
// they are, and what the desktop knows of the window read back from X.
#ifdef ANGLESTEP_HAVE_SDL

#include <gtest/gtest.h>
// After gtest: the X headers define words such as None that gtest uses.
#include <SDL.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/options.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/process.h"
#include "tests/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/xvfb.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One managed server per screen size, for the whole test program.
testing::Xvfb& desktop(int width, int height) {
  static std::vector<std::unique_ptr<testing::Xvfb>> servers;
  static std::vector<std::pair<int, int>> sizes;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i] == std::pair{width, height}) return *servers[i];
  servers.push_back(std::make_unique<testing::Xvfb>(width, height, true));
  sizes.emplace_back(width, height);
  return *servers.back();
}

class WindowOnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    xdotool = testing::find_program("xdotool");
    xprop = testing::find_program("xprop");
    xwininfo = testing::find_program("xwininfo");
    if (xdotool.empty() || xprop.empty() || xwininfo.empty()) GTEST_SKIP() << "xdotool, xprop or xwininfo missing";
  }
  // Starts the server of that size, or says why the test cannot run.
  bool use_desktop(int width, int height) {
    testing::Xvfb& x = desktop(width, height);
    if (!x.running() || !x.managed()) return false;
    display = x.display();
    return true;
  }
  std::vector<std::string> env() const {
    return {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "LANG=C",
            "LC_ALL=C"};
  }
  std::string tool_output(const std::vector<std::string>& argv) const {
    std::string out;
    EXPECT_EQ(testing::run_tool(argv, {"DISPLAY=" + display, "LC_ALL=C.UTF-8"}, &out), 0) << argv[0];
    return out;
  }
  // The window's inside (without the manager's frame): width x height.
  std::pair<int, int> window_size(const std::string& window) const {
    const std::string info = tool_output({xwininfo, "-id", window});
    std::smatch w, h;
    const bool found = std::regex_search(info, w, std::regex("Width: ([0-9]+)")) &&
                       std::regex_search(info, h, std::regex("Height: ([0-9]+)"));
    if (!found) return {0, 0};
    return {std::stoi(w[1]), std::stoi(h[1])};
  }
  std::string xdotool, xprop, xwininfo, display;
  testing::TempFolder folder;
};

TEST_F(WindowOnADesktop, TitleReachesTheWindowManagerAsUtf8WithTheEditionsClass) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  // Even in the C locale, where SDL alone would send the bytes as Latin-1.
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    const std::string name = fs::path(binary).filename().string();
    SCOPED_TRACE(name);
    testing::Child child({binary}, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(tool_output({xprop, "-id", window, "_NET_WM_NAME"}),
              "_NET_WM_NAME(UTF8_STRING) = \"" + name + " \xE2\x80\x94 speed 2000\"\n");
    EXPECT_EQ(tool_output({xprop, "-id", window, "WM_CLASS"}),
              "WM_CLASS(STRING) = \"" + name + "\", \"" + name + "\"\n");
  }
}

TEST_F(WindowOnADesktop, WindowFitsEveryScreenAndAScaleTooLargeIsClampedWithOneLine) {
  struct Case {
    int screen_w, screen_h;
    int requested;  // 0: no --scale
    int w, h;       // the window's inside
    bool clamped;
  } cases[] = {
      {800, 600, 0, 640, 480, false},      {800, 600, 2, 640, 480, true},
      {1280, 1024, 0, 1280, 960, false},   {1280, 1024, 3, 1280, 960, true},
      {1920, 1080, 0, 1280, 960, false},   {1920, 1080, 3, 1280, 960, true},
      {3840, 2160, 0, 1280, 960, false},   {3840, 2160, 4, 2560, 1920, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h) + " --scale " +
                 std::to_string(c.requested));
    if (!use_desktop(c.screen_w, c.screen_h)) GTEST_SKIP() << desktop(c.screen_w, c.screen_h).problem();
    std::vector<std::string> argv{ANGLESTEP_BIN_EN};
    if (c.requested > 0) argv.insert(argv.end(), {"--scale", std::to_string(c.requested)});
    testing::Child child(argv, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(window_size(window), std::pair(c.w, c.h));
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    const std::string said = child.err();
    if (c.clamped) {
      EXPECT_EQ(said, "anglestep-en: --scale " + std::to_string(c.requested) + " does not fit the desktop (" +
                          std::to_string(c.screen_w) + " x " + std::to_string(c.screen_h) + "); using --scale " +
                          std::to_string(c.w / 640) + "\n");
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(WindowOnADesktop, TypingKeepsItsOwnPaceAtTheSlowestSpeed) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  // At one look a second, 40 keys paced like the walk would take 40
  // seconds; typing is not the walk and takes none of that.
  const fs::path typed = fs::path(folder.path()) / "typed.png", walked = fs::path(folder.path()) / "walked.png";
  const fs::path script = fs::path(folder.path()) / "keys.txt";
  testing::write_file(script, "key x\ntype \"" + std::string(36, '0') + "90\\r.\\r\"\nshot " + typed.string() +
                                  "\nidle 2\nshot " + walked.string() + "\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--speed", "1", "--script", script.string()}, env());
  ASSERT_TRUE(testing::wait_for_file(child, typed)) << child.err();
  // And the walk still goes at its one step a second.
  const auto typed_at = Clock::now();
  ASSERT_TRUE(testing::wait_for_file(child, walked)) << child.err();
  EXPECT_GE(Clock::now() - typed_at, milliseconds(1500));
}

// ---------------------------------------------------------------------------
// Pause during a tune: the window backend in this process

struct CountingTicker final : PlayerTicker {
  void player_tick() override { ++ticks; }
  std::atomic<int> ticks{0};
};

void push_key(SDL_Scancode scancode) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  }
}

TEST(PauseInTheWindow, HoldsTheNotePlayerUntilTheNextKey) {
  testing::Xvfb& x = testing::Xvfb::shared();
  if (!x.running()) GTEST_SKIP() << x.problem();
  ::setenv("DISPLAY", x.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  // With a sound device its callback runs the ticks; without one, the clock.
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    ::testing::internal::CaptureStderr();
    auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(platform->display_available());
    CountingTicker ticker;
    platform->install_player_timer(&ticker);
    const auto limit = Clock::now() + testing::stage_limit;
    while (ticker.ticks < 20 && Clock::now() < limit) platform->wait_a_moment();
    ASSERT_GE(ticker.ticks, 20);

    push_key(SDL_SCANCODE_PAUSE);
    const int before = ticker.ticks;
    const auto held_from = Clock::now();
    // Another hand lets go after 300 ms (about 175 ticks).
    std::thread later([] {
      std::this_thread::sleep_for(milliseconds(300));
      push_key(SDL_SCANCODE_C);
    });
    platform->wait_a_moment();
    const int after = ticker.ticks;
    const auto held = Clock::now() - held_from;
    later.join();
    EXPECT_GE(held, milliseconds(300));
    EXPECT_FALSE(platform->paused());
    // A tick or a buffer's worth may fall between the key and its handling.
    EXPECT_LE(after - before, 12);
    // And the ticks go on.
    while (ticker.ticks < after + 20 && Clock::now() < limit) platform->wait_a_moment();
    EXPECT_GE(ticker.ticks, after + 20);
    platform->uninstall_player_timer();
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace anglestep

#endif
