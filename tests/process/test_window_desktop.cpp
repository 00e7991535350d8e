// The window on a desktop, as a user meets it: a virtual X server of a
// given size with a window manager on it (openbox), the deliverables run as
// they are, and what the desktop knows of the window read back from X.
#ifdef ANGLESTEP_HAVE_SDL

#include <gtest/gtest.h>
// After gtest: the X headers define words such as None that gtest uses.
#include <SDL.h>
#include <SDL_syswm.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/command_line/options.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"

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

// What the window writes at the head of its settings file.
const std::string settings_header =
    "# anglestep: what was chosen in the window, read at its next start.\n"
    "# speed = 1 to 1000000 or max, scale = 1 to 16, fullscreen / fill /\n"
    "# readout-strip = on or off; a line left out is the default.\n"
    "# hint = off: the list of keys (Ctrl+F1) was opened; no hint at the start.\n";

// The title as a run starts: the edition's name and its word for the speed.
std::string speed_title(const std::string& binary, const std::string& speed) {
  const std::string name = fs::path(binary).filename().string();
  return name + " \xE2\x80\x94 " + (name == "anglestep-nl" ? "snelheid " : "speed ") + speed;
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
  // Where the window is on the screen with the manager's frame round it:
  // x, y, width, height; x = -1 when unknown.
  std::array<int, 4> framed(const std::string& window) const {
    const std::string info = tool_output({xwininfo, "-id", window});
    const std::string extents = tool_output({xprop, "-id", window, "_NET_FRAME_EXTENTS"});
    std::smatch x, y, w, h, f;
    if (!std::regex_search(info, x, std::regex("Absolute upper-left X: +(-?[0-9]+)")) ||
        !std::regex_search(info, y, std::regex("Absolute upper-left Y: +(-?[0-9]+)")) ||
        !std::regex_search(info, w, std::regex("Width: ([0-9]+)")) ||
        !std::regex_search(info, h, std::regex("Height: ([0-9]+)")) ||
        !std::regex_search(extents, f, std::regex("= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)")))
      return {-1, -1, 0, 0};
    const int left = std::stoi(f[1]), right = std::stoi(f[2]), top = std::stoi(f[3]), bottom = std::stoi(f[4]);
    return {std::stoi(x[1]) - left, std::stoi(y[1]) - top, std::stoi(w[1]) + left + right,
            std::stoi(h[1]) + top + bottom};
  }
  static bool on_screen(const std::array<int, 4>& p, int screen_w, int screen_h) {
    return p[0] >= 0 && p[1] >= 0 && p[0] + p[2] <= screen_w && p[1] + p[3] <= screen_h;
  }
  static std::string where(const std::array<int, 4>& p) {
    return std::to_string(p[2]) + "x" + std::to_string(p[3]) + " at " + std::to_string(p[0]) + ", " +
           std::to_string(p[1]);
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

// The title says the speed, a hold and a recording in the edition's own
// words, as UTF-8 even in the C locale (where SDL alone would send the
// bytes as Latin-1), and the window's class is the edition's.
TEST_F(WindowOnADesktop, TheTitleSaysTheSpeedAHoldAndARecordingInTheEditionsLanguageAsUtf8) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  const struct {
    const char* binary;
    std::vector<std::string> options;
    std::string keys;   // pressed once the window is there
    std::string title;  // then
    std::string said;   // on standard error by the end, "" for nothing
  } cases[] = {
      {ANGLESTEP_BIN_EN, {}, "", "anglestep-en \xE2\x80\x94 speed 2000", ""},
      {ANGLESTEP_BIN_NL, {}, "", "anglestep-nl \xE2\x80\x94 snelheid 2000", ""},
      {ANGLESTEP_BIN_EN, {"--speed", "max"}, "", "anglestep-en \xE2\x80\x94 speed max", ""},
      {ANGLESTEP_BIN_NL, {"--speed", "max"}, "", "anglestep-nl \xE2\x80\x94 snelheid max", ""},
      {ANGLESTEP_BIN_EN, {}, "Pause", "anglestep-en \xE2\x80\x94 speed 2000 \xE2\x80\x94 paused (Ctrl+F9: one step)", ""},
      {ANGLESTEP_BIN_NL, {}, "Pause",
       "anglestep-nl \xE2\x80\x94 snelheid 2000 \xE2\x80\x94 gepauzeerd (Ctrl+F9: \xC3\xA9\xC3\xA9n stap)", ""},
      {ANGLESTEP_BIN_EN, {}, "ctrl+F7", "anglestep-en \xE2\x80\x94 speed 2000 \xE2\x80\x94 recording",
       "anglestep-en: recording a GIF (Ctrl+F7 again stops it)\nanglestep-en: recording saved as "},
      {ANGLESTEP_BIN_NL, {}, "ctrl+F7", "anglestep-nl \xE2\x80\x94 snelheid 2000 \xE2\x80\x94 opname",
       "anglestep-nl: de GIF wordt opgenomen (Ctrl+F7 stopt de opname)\nanglestep-nl: opname bewaard als "},
  };
  for (const auto& c : cases) {
    const std::string name = fs::path(c.binary).filename().string();
    SCOPED_TRACE(c.title);
    // In a folder of its own, where a recording is saved.
    std::vector<std::string> argv{"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder.path(), c.binary, "--no-config"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    testing::Child child(argv, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    if (!c.keys.empty()) {
      ASSERT_EQ(testing::run_tool({xdotool, "windowfocus", "--sync", window}, {"DISPLAY=" + display}), 0);
      ASSERT_EQ(testing::run_tool({xdotool, "key", c.keys}, {"DISPLAY=" + display}), 0);
    }
    EXPECT_TRUE(testing::wait_for_title(
        display, window, [&](const std::string& t) { return t == c.title; }, child.exit_fd()));
    EXPECT_EQ(tool_output({xprop, "-id", window, "_NET_WM_NAME"}), "_NET_WM_NAME(UTF8_STRING) = \"" + c.title + "\"\n");
    EXPECT_EQ(tool_output({xprop, "-id", window, "WM_CLASS"}),
              "WM_CLASS(STRING) = \"" + name + "\", \"" + name + "\"\n");
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    if (c.said.empty()) {
      EXPECT_EQ(child.err(), "");
    } else {
      EXPECT_EQ(child.err().substr(0, c.said.size()), c.said) << child.err();
    }
  }
}

// The window, its frame included, fits the desktop: the picture and the
// band below it for notices (512 rows at scale 1) at the largest whole
// scale up to the one asked for whose window and frame fit. At 1280 x 1024
// scale 2 would be the whole screen's width without the frame's edges.
TEST_F(WindowOnADesktop, WindowFitsEveryScreenAndAScaleTooLargeIsClampedWithOneLine) {
  struct Case {
    int screen_w, screen_h;
    int requested;  // 0: no --scale
    int w, h;       // the window's inside
    bool clamped;
  } cases[] = {
      {800, 600, 0, 640, 512, false},      {800, 600, 2, 640, 512, true},
      {1280, 1024, 0, 640, 512, false},    {1280, 1024, 3, 640, 512, true},
      {1920, 1080, 0, 1280, 1024, false},  {1920, 1080, 3, 1280, 1024, true},
      {3840, 2160, 0, 1280, 1024, false},  {3840, 2160, 4, 2560, 2048, false},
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
    // Placed with its frame once the desktop has framed it.
    testing::XWatch watch(display);
    ASSERT_TRUE(watch.ok());
    watch.watch_windows();
    auto fits = [&] { return on_screen(framed(window), c.screen_w, c.screen_h); };
    watch.until(fits, child.exit_fd(), Clock::now() + testing::stage_limit);
    EXPECT_TRUE(fits()) << where(framed(window));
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

// The window of two, frame and all, is wholly on the screen: where the two
// pictures fit only without the frame (1280 wide), it goes without one, so
// that no column of the right picture is off the screen.
TEST_F(WindowOnADesktop, TheWindowOfTwoIsWhollyOnTheScreenFrameIncluded) {
  for (const std::pair<int, int>& screen : {std::pair{1280, 1024}, std::pair{1920, 1080}}) {
    const int screen_w = screen.first, screen_h = screen.second;
    SCOPED_TRACE(std::to_string(screen_w) + "x" + std::to_string(screen_h));
    if (!use_desktop(screen_w, screen_h)) GTEST_SKIP() << desktop(screen_w, screen_h).problem();
    testing::Child child({ANGLESTEP_BIN_EN, "--no-config", "--compare"}, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(window_size(window), std::pair(1280, 504));
    testing::XWatch watch(display);
    ASSERT_TRUE(watch.ok());
    watch.watch_windows();
    auto fits = [&] { return on_screen(framed(window), screen_w, screen_h); };
    watch.until(fits, child.exit_fd(), Clock::now() + testing::stage_limit);
    EXPECT_TRUE(fits()) << where(framed(window));
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
  }
}

// The readout strip keeps the window on the desktop, frame and all, at the
// start and switched on and off: the widest strip at a smaller whole scale
// where one fits (1280 x 1024: scale 1, 960 x 480), else a strip narrowed
// to the room beside the picture (800 x 600: 18 columns, 160 pixels, less
// what the window's frame takes); off again, the window is back at the
// scale it had, with the band below the picture for notices.
TEST_F(WindowOnADesktop, TheReadoutStripKeepsTheWindowOnTheDesktop) {
  struct Case {
    int screen_w, screen_h;
    bool at_start;
    std::pair<int, int> without;
    int scale, fewest, most;  // with the strip: its scale and columns (a frame may take one or two)
  } cases[] = {
      {800, 600, false, {640, 512}, 1, 16, 18},     {800, 600, true, {640, 512}, 1, 16, 18},
      {1280, 1024, false, {640, 512}, 1, 38, 38},   {1280, 1024, true, {640, 512}, 1, 38, 38},
      {1920, 1080, false, {1280, 1024}, 2, 36, 38}, {1920, 1080, true, {1280, 1024}, 2, 36, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h) +
                 (c.at_start ? " with --readout-strip" : ""));
    if (!use_desktop(c.screen_w, c.screen_h)) GTEST_SKIP() << desktop(c.screen_w, c.screen_h).problem();
    std::vector<std::string> argv{ANGLESTEP_BIN_EN, "--no-config"};
    if (c.at_start) argv.emplace_back("--readout-strip");
    testing::Child child(argv, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    testing::XWatch watch(display);
    ASSERT_TRUE(watch.ok());
    watch.watch_windows();
    auto with_strip = [&](std::pair<int, int> size) {
      const int strip = size.first - 640 * c.scale;
      return size.second == 480 * c.scale && strip % (8 * c.scale) == 0 && strip / (8 * c.scale) - 2 >= c.fewest &&
             strip / (8 * c.scale) - 2 <= c.most;
    };
    // Until the window has that size and is wholly on the screen with its
    // frame (a window is placed again once the desktop has framed it).
    auto expect_window = [&](bool strip) {
      auto right = [&] {
        const std::array<int, 4> p = framed(window);
        const std::pair<int, int> inside = window_size(window);
        return (strip ? with_strip(inside) : inside == c.without) && on_screen(p, c.screen_w, c.screen_h);
      };
      watch.until(right, child.exit_fd(), Clock::now() + testing::stage_limit);
      const std::pair<int, int> inside = window_size(window);
      EXPECT_TRUE(right()) << "inside " << inside.first << "x" << inside.second << ", framed " << where(framed(window));
    };
    auto press = [&] {
      ASSERT_EQ(testing::run_tool({xdotool, "windowfocus", "--sync", window}, {"DISPLAY=" + display}), 0);
      ASSERT_EQ(testing::run_tool({xdotool, "key", "ctrl+F6"}, {"DISPLAY=" + display}), 0);
    };
    expect_window(c.at_start);
    press();
    expect_window(!c.at_start);
    press();
    expect_window(c.at_start);
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    EXPECT_EQ(child.err(), "");
  }
}

TEST_F(WindowOnADesktop, TheWindowStartsWithTheSavedSettingsUnlessTheCommandLineSaysOtherwise) {
  // Where scale 2 fits with the frame.
  if (!use_desktop(1920, 1080)) GTEST_SKIP() << desktop(1920, 1080).problem();
  const std::string config = folder.path() + "/config", file = config + "/anglestep/settings";
  fs::create_directories(config + "/anglestep");
  const std::string damaged_en = "anglestep-en: " + file +
                                 ": line 2: speed takes a whole number from 1 to 1000000 or max, not 'fast'; the "
                                 "settings there are neither used nor changed this time\n";
  const std::string damaged_nl = "anglestep-nl: " + file +
                                 ": regel 2: speed verwacht een geheel getal van 1 tot 1000000 of max, niet 'fast'; "
                                 "de instellingen daarin worden deze keer niet gebruikt en niet gewijzigd\n";
  const struct {
    const char* binary;
    std::string saved;
    std::vector<std::string> options;
    std::string speed;
    std::pair<int, int> size;
    std::string said;
  } cases[] = {
      {ANGLESTEP_BIN_EN, "speed = 100\nscale = 1\n", {}, "100", {640, 512}, ""},
      {ANGLESTEP_BIN_NL, "speed = 100\nscale = 1\n", {}, "100", {640, 512}, ""},
      {ANGLESTEP_BIN_EN, "speed = 100\nscale = 1\n", {"--speed", "50"}, "50", {640, 512}, ""},
      {ANGLESTEP_BIN_EN, "speed = 100\nscale = 1\n", {"--scale", "2"}, "100", {1280, 1024}, ""},
      {ANGLESTEP_BIN_EN, "speed = 100\nscale = 1\n", {"--no-config"}, "2000", {1280, 1024}, ""},
      // Too large for this screen: cut down without a word about a --scale never given.
      {ANGLESTEP_BIN_EN, "scale = 3\n", {}, "2000", {1280, 1024}, ""},
      {ANGLESTEP_BIN_EN, "scale = 1\nspeed = fast\n", {}, "2000", {1280, 1024}, damaged_en},
      {ANGLESTEP_BIN_NL, "scale = 1\nspeed = fast\n", {}, "2000", {1280, 1024}, damaged_nl},
  };
  for (const auto& c : cases) {
    const std::string name = fs::path(c.binary).filename().string();
    SCOPED_TRACE(name + " " + c.saved + (c.options.empty() ? "" : c.options[0]));
    testing::write_file(file, c.saved);
    std::vector<std::string> argv{c.binary};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::vector<std::string> environment = env();
    environment.push_back("XDG_CONFIG_HOME=" + config);
    testing::Child child(argv, environment);
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(tool_output({xprop, "-id", window, "_NET_WM_NAME"}),
              "_NET_WM_NAME(UTF8_STRING) = \"" + speed_title(c.binary, c.speed) + "\"\n");
    EXPECT_EQ(window_size(window), c.size);
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    EXPECT_EQ(child.err(), c.said);
    // Nothing was changed in the window: the file stays as it was, damaged or not.
    EXPECT_EQ(testing::read_file(file), c.saved);
  }
}

// A settings folder of the test's own, watched for files renamed into it
// (the shared writer's last step).
struct WatchedSettings {
  explicit WatchedSettings(const std::string& root)
      : config(root + "/config"), file(config + "/anglestep/settings") {
    fs::create_directories(config + "/anglestep");
    inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify >= 0 && ::inotify_add_watch(inotify, (config + "/anglestep").c_str(), IN_MOVED_TO) < 0) {
      ::close(inotify);
      inotify = -1;
    }
  }
  ~WatchedSettings() {
    if (inotify >= 0) ::close(inotify);
  }
  WatchedSettings(const WatchedSettings&) = delete;
  WatchedSettings& operator=(const WatchedSettings&) = delete;
  bool watching() const { return inotify >= 0; }
  std::string config, file;
  int inotify = -1;
};

// Until a file is renamed into the folder `inotify` watches (the shared
// writer's last step): its name, or "" when `limit` passed first.
std::string next_renamed(int inotify, milliseconds limit = testing::stage_limit) {
  pollfd p{inotify, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(limit.count())) != 1) return {};
  alignas(inotify_event) char buffer[4096];
  const ssize_t n = ::read(inotify, buffer, sizeof buffer);
  if (n < static_cast<ssize_t>(sizeof(inotify_event))) return {};
  const auto* e = reinterpret_cast<const inotify_event*>(buffer);
  return e->len ? e->name : "";
}

TEST_F(WindowOnADesktop, AChoiceMadeByHotkeyIsWrittenAndReadBackAtTheNextStartButNotWithNoConfig) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  const WatchedSettings settings(folder.path());
  ASSERT_TRUE(settings.watching());
  const std::string& file = settings.file;
  const int inotify = settings.inotify;
  std::vector<std::string> environment = env();
  environment.push_back("XDG_CONFIG_HOME=" + settings.config);
  auto title = [&](const std::string& window) {
    return tool_output({xprop, "-id", window, "_NET_WM_NAME"});
  };
  auto title_saying = [](const std::string& binary, const std::string& speed) {
    return "_NET_WM_NAME(UTF8_STRING) = \"" + speed_title(binary, speed) + "\"\n";
  };
  auto press = [&](const std::string& window, const std::string& keys) {
    ASSERT_EQ(testing::run_tool({xdotool, "windowfocus", "--sync", window}, {"DISPLAY=" + display}), 0);
    ASSERT_EQ(testing::run_tool({xdotool, "key", "--delay", "30", keys}, {"DISPLAY=" + display}), 0);
  };
  {
    SCOPED_TRACE("the English edition, a step faster and the readout strip on");
    testing::Child child({ANGLESTEP_BIN_EN}, environment);
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    press(window, "ctrl+F12");
    EXPECT_EQ(next_renamed(inotify), "settings");
    EXPECT_EQ(testing::read_file(file), settings_header + "speed = 5000\n");
    press(window, "ctrl+F6");
    EXPECT_EQ(next_renamed(inotify), "settings");
    EXPECT_EQ(testing::read_file(file), settings_header + "speed = 5000\nreadout-strip = on\n");
    EXPECT_EQ(title(window), title_saying(ANGLESTEP_BIN_EN, "5000"));
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    EXPECT_EQ(child.status(), 128 + SIGTERM);
    EXPECT_EQ(child.err(), "");
    EXPECT_EQ(testing::read_file(file), settings_header + "speed = 5000\nreadout-strip = on\n") << "the window as it opened";
  }
  {
    SCOPED_TRACE("the Dutch edition reads what the English one kept");
    testing::Child child({ANGLESTEP_BIN_NL}, environment);
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(title(window), title_saying(ANGLESTEP_BIN_NL, "5000"));
    const auto [width, height] = window_size(window);
    EXPECT_GT(width * 3, height * 4) << "the strip beside the picture";
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    EXPECT_EQ(child.err(), "");
  }
  const std::string kept = testing::read_file(file);
  {
    SCOPED_TRACE("--no-config: the defaults, and the file left alone");
    testing::Child child({ANGLESTEP_BIN_EN, "--no-config"}, environment);
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    EXPECT_EQ(title(window), title_saying(ANGLESTEP_BIN_EN, "2000"));
    press(window, "ctrl+F11");
    // The title says the hotkey was handled; the file is looked at once the run has ended.
    const std::string slower = speed_title(ANGLESTEP_BIN_EN, "1000");
    EXPECT_TRUE(testing::wait_for_title(
        display, window, [&](const std::string& t) { return t == slower; }, child.exit_fd()))
        << title(window);
    child.signal(SIGTERM);
    ASSERT_TRUE(child.wait_for(testing::stage_limit));
    EXPECT_EQ(child.err(), "");
  }
  EXPECT_EQ(next_renamed(inotify, milliseconds(0)), "") << "nothing was renamed into the folder";
  EXPECT_EQ(testing::read_file(file), kept);
}

// The panels' blue paper at scale 1 in the picture's top margin (a line
// of text) and in the band below the picture: the speed and the hint show
// below. None of the program's own screens has that blue at the top.
struct Margins {
  int64_t top = 0, bottom = 0;
  int64_t bottom_width = 0;  // the blue on a row of the bottom panel's paper: its width less the frame
};
Margins blue_in_margins(const testing::Screenshot& shot) {
  Margins m;
  if (shot.width != 640 || shot.height != 512) return {-1, -1};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 640; ++x) {
      m.top += shot.at(x, y) == 0x0000AA;
      m.bottom += shot.at(x, 511 - y) == 0x0000AA;
    }
  for (int x = 0; x < 640; ++x) m.bottom_width += shot.at(x, 507) == 0x0000AA;
  return m;
}
constexpr int64_t a_panel = 2000;  // a line of text on its paper has far more

// The hint names the key of the list of hotkeys at every start until the
// list has been opened once: then the settings file says so and the hint
// stays away. With --no-config nothing is remembered: it shows every time.
TEST_F(WindowOnADesktop, TheHintShowsAtEachStartUntilTheListOfKeysWasOpenedOnce) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  const std::string xwd = testing::find_program("xwd");
  if (xwd.empty()) GTEST_SKIP() << "xwd is not installed";
  const WatchedSettings settings(folder.path());
  ASSERT_TRUE(settings.watching());
  const std::string& file = settings.file;
  const int inotify = settings.inotify;
  std::vector<std::string> environment = env();
  environment.push_back("XDG_CONFIG_HOME=" + settings.config);
  struct Run {
    std::unique_ptr<testing::Child> child;
    std::string window;
  };
  auto start = [&](const char* binary, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {binary, "--scale", "1"});
    Run r{std::make_unique<testing::Child>(options, environment), ""};
    r.window = testing::find_window(*r.child, xdotool, display);
    return r;
  };
  auto press = [&](const Run& r, const std::string& keys) {
    ASSERT_EQ(testing::run_tool({xdotool, "windowfocus", "--sync", r.window}, {"DISPLAY=" + display}), 0);
    ASSERT_EQ(testing::run_tool({xdotool, "key", keys}, {"DISPLAY=" + display}), 0);
  };
  // Until the window shows what `seen` asks of its margins; the last look at them.
  auto margins_until = [&](Run& r, const std::function<bool(const Margins&)>& seen) {
    std::optional<testing::Screenshot> last;
    testing::wait_for_screen(*r.child, xwd, display, r.window,
                             [&](const testing::Screenshot& s) { return seen(blue_in_margins(s)); },
                             testing::stage_limit, &last);
    return last ? blue_in_margins(*last) : Margins{-1, -1};
  };
  auto end = [&](Run& r) {
    r.child->signal(SIGTERM);
    ASSERT_TRUE(r.child->wait_for(testing::stage_limit));
    EXPECT_EQ(r.child->err(), "");
  };
  {
    SCOPED_TRACE("the first start: the hint, gone at the first key typed, and nothing kept");
    Run r = start(ANGLESTEP_BIN_NL);
    ASSERT_FALSE(r.window.empty()) << r.child->err();
    EXPECT_GE(margins_until(r, [](const Margins& m) { return m.bottom >= a_panel; }).bottom, a_panel);
    press(r, "x");
    EXPECT_EQ(margins_until(r, [](const Margins& m) { return m.bottom == 0; }).bottom, 0);
    end(r);
    EXPECT_EQ(next_renamed(inotify, milliseconds(0)), "") << "nothing was written";
    EXPECT_FALSE(fs::exists(file));
  }
  {
    SCOPED_TRACE("the next start: the hint again; opening the list is kept");
    Run r = start(ANGLESTEP_BIN_EN);
    ASSERT_FALSE(r.window.empty()) << r.child->err();
    EXPECT_GE(margins_until(r, [](const Margins& m) { return m.bottom >= a_panel; }).bottom, a_panel);
    press(r, "ctrl+F1");
    EXPECT_EQ(next_renamed(inotify), "settings");
    EXPECT_EQ(testing::read_file(file), settings_header + "hint = off\n");
    press(r, "ctrl+F1");  // closed and opened again: nothing more to write
    press(r, "ctrl+F1");
    end(r);
    EXPECT_EQ(next_renamed(inotify, milliseconds(0)), "");
  }
  {
    SCOPED_TRACE("after that: no hint, in either edition");
    Run r = start(ANGLESTEP_BIN_NL);
    ASSERT_FALSE(r.window.empty()) << r.child->err();
    // The speed shows below once the hotkey is handled, the width of its
    // words; the hint, had it come, would have come with the first picture
    // and be back once the speed has gone.
    press(r, "ctrl+F12");
    EXPECT_EQ(next_renamed(inotify), "settings");
    const Margins m = margins_until(r, [](const Margins& m) { return m.bottom >= a_panel; });
    EXPECT_GE(m.bottom, a_panel);
    // "snelheid 5000 stappen per seconde": 33 characters and a cell's margin either side.
    EXPECT_EQ(m.bottom_width, (33 + 2) * 8 - 2) << "the speed, not the hint";
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(margins_until(r, [](const Margins& m) { return m.bottom == 0; }).bottom, 0) << "no hint after it";
    end(r);
    EXPECT_EQ(testing::read_file(file), settings_header + "speed = 5000\nhint = off\n");
  }
  {
    SCOPED_TRACE("--no-config: the hint at every start");
    Run r = start(ANGLESTEP_BIN_EN, {"--no-config"});
    ASSERT_FALSE(r.window.empty()) << r.child->err();
    EXPECT_GE(margins_until(r, [](const Margins& m) { return m.bottom >= a_panel; }).bottom, a_panel);
    end(r);
  }
}

TEST_F(WindowOnADesktop, TypingKeepsItsOwnPaceAtTheSlowestSpeed) {
  if (!use_desktop(1280, 1024)) GTEST_SKIP() << desktop(1280, 1024).problem();
  // At one look a second, 40 keys paced like the walk would take 40
  // seconds; typing is not the walk and takes none of that.
  const fs::path typed = fs::path(folder.path()) / "typed.png", walked = fs::path(folder.path()) / "walked.png";
  const fs::path script = fs::path(folder.path()) / "keys.txt";
  // The pictures come through FIFOs: each one's arrival is the run's word
  // that it got there.
  testing::StageMarker typed_came(typed), walked_came(walked);
  testing::write_file(script, "key x\ntype \"" + std::string(36, '0') + "90\\r.\\r\"\nshot " + typed.string() +
                                  "\nidle 2\nshot " + walked.string() + "\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--speed", "1", "--script", script.string()}, env());
  ASSERT_TRUE(typed_came.wait(child)) << child.err();
  // And the walk still goes at its one step a second: two steps are 2 s
  // apart; the bound leaves half a second for this test to be woken late.
  const auto typed_at = Clock::now();
  ASSERT_TRUE(walked_came.wait(child)) << child.err();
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
    // The window's title tells when the hold has begun.
    platform->open_display();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform->window(), &info) && info.subsystem == SDL_SYSWM_X11);
    const std::string window = std::to_string(info.info.x11.window);
    CountingTicker ticker;
    platform->install_player_timer(&ticker);
    const auto limit = Clock::now() + testing::stage_limit;
    while (ticker.ticks < 20 && Clock::now() < limit) platform->wait_a_moment();
    ASSERT_GE(ticker.ticks, 20);

    push_key(SDL_SCANCODE_PAUSE);
    const auto held_from = Clock::now();
    // Another hand waits until the title says the hold has begun, counts
    // the ticks over the next 300 ms (about 175 unheld) and lets go: the
    // 300 ms are the hold under test, not a wait for the run.
    int held_ticks = -1;
    bool hold_seen = false;
    std::thread later([&] {
      hold_seen = testing::wait_for_title(x.display(), window,
                                          [](const std::string& t) { return t.find("paused") != std::string::npos; });
      const int first = ticker.ticks;
      std::this_thread::sleep_for(milliseconds(300));
      held_ticks = ticker.ticks - first;
      push_key(SDL_SCANCODE_C);
    });
    platform->wait_a_moment();
    const int after = ticker.ticks;
    const auto held = Clock::now() - held_from;
    later.join();
    EXPECT_TRUE(hold_seen) << "the title never said paused";
    EXPECT_GE(held, milliseconds(300));
    EXPECT_FALSE(platform->paused());
    // A buffer's worth may have been under way as the hold began.
    EXPECT_LE(held_ticks, 1);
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
