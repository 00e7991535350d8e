// The window backend: its arithmetic and key table on their own, and the
// real thing on a private virtual X server (skipped where Xvfb is missing):
// the picture as the X server shows it, keystrokes typed through the X
// test extension, ending from outside, the speaker through SDL's file
// audio driver.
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
#undef Always
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/palette.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "platform/control/look_pacer.h"
#include "platform/files/picture_file.h"
#include "platform/files/picture_name.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/control/timekeeping.h"
#include "platform/sdl/window_geometry.h"
#include "tests/png_read.h"
#include "tests/process.h"
#include "tests/temp_folder.h"
#include "tests/xvfb.h"
#include "tests/xwd.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::Screenshot;
using testing::TempFolder;
using testing::parse_xwd;

// ---------------------------------------------------------------------------
// Arithmetic

TEST(SdlTimekeeping, BiosTicksFollowTheTimerCount) {
  // A tick is 65536 counts of a 1193180 Hz timer, about 54.9 ms. The cases one nanosecond either
  // side of the first tick catch rounding up, and those near midnight check that the count returns
  // to 0 instead of reaching 1,573,040.
  constexpr uint64_t s = 1000000000;
  struct Case {
    uint64_t ns;
    uint32_t ticks;
  } cases[] = {
      {0, 0},
      {65536ull * s / 1193180 - 1, 0},       // just before the first tick
      {65536ull * s / 1193180 + 1, 1},
      {3600 * s, 65543},                     // floor(3600 * 1193180 / 65536)
      {12 * 3600 * s, 786520},
      {86399 * s, 1573021},
      {86399950000000, 1573039},             // the last tick of the day
      {86399 * s + 999999999, 0},            // the day holds 1,573,040.04 ticks: the count wraps
      {86400 * s, 0},                        // and so does a leap second
  };
  for (const Case& c : cases) EXPECT_EQ(bios_ticks_since_midnight(c.ns), c.ticks) << c.ns;
}

// Speeds stay between 1 and 1,000,000: 3 halves to 1, 1 stays at 1, and 700,000 doubles to the
// limit instead of 1,400,000. Speed 0 stands for no limit, so halving it starts from the top of
// the range and gives 500,000.
TEST(SdlTimekeeping, SpeedKeysHalveAndDoubleWithinRange) {
  struct Case {
    uint32_t speed, halved, doubled;
  } cases[] = {
      {2000, 1000, 4000}, {3, 1, 6},          {1, 1, 2},
      {1000000, 500000, 1000000},             {700000, 350000, 1000000},
      {0, 500000, 0},  // max: halving leaves max for a number, doubling stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(halved_speed(c.speed), c.halved) << c.speed;
    EXPECT_EQ(doubled_speed(c.speed), c.doubled) << c.speed;
  }
}

// ---------------------------------------------------------------------------
// Pacing, on a simulated clock of nanoseconds

struct PacedRun {
  // Simulated time, so the tests take the same decisions on a slow machine as on a fast one.
  uint64_t elapsed_ns = 0;
  // Counts the services that asked for a wait, not the time spent waiting.
  uint64_t sleeps = 0;
  // One for each batch, whether or not it led to a sleep.
  uint64_t services = 0;
};

// `looks` looks that each cost `look_ns` of work, serviced as the
// platform does; sleeps jump the clock.
PacedRun run_paced(LookPacer& pacer, uint64_t& now, uint64_t looks, uint64_t look_ns) {
  // Repeats the cycle of batch, work, service and resume. The caller's clock is advanced in place,
  // so a second run with the same pacer continues on the same timeline. Whole batches are done, so
  // the number of looks may pass the request by part of a batch.
  PacedRun run;
  const uint64_t start = now;
  uint64_t done = 0;
  while (done < looks) {
    // Asked for again on each round because the pacer adapts the batch to the cost of the looks it
    // has seen.
    const uint64_t batch = static_cast<uint64_t>(pacer.batch());
    now += batch * look_ns;
    done += batch;
    ++run.services;
    // A result of 0 means carry on at once; any other value is the absolute time to sleep until,
    // not a duration.
    if (const uint64_t until = pacer.service(batch, now)) {
      EXPECT_GE(until, now + 1000000) << "slept for less than a millisecond";
      now = until;
      ++run.sleeps;
    }
    // Called after every service, slept or not, so the pacer knows when work starts again.
    pacer.resumed(now);
  }
  run.elapsed_ns = now - start;
  return run;
}

// The same bounds must hold from one look a second up to a million. The work of 50 ns a look is
// small beside even the shortest interval of 1,000 ns, so the pacing comes from the sleeps.
TEST(SdlLookPacer, HoldsTheLooksToTheSpeedAndServicesAboutEveryMillisecond) {
  for (uint32_t speed : {1u, 100u, 2000u, 5000u, 1000000u}) {
    uint64_t now = 1000000000;
    LookPacer pacer(speed, 1000000000, now);
    // At speed 1 two seconds would give just two looks, so at least three are made.
    const uint64_t looks = std::max<uint64_t>(3, speed * 2);  // about two seconds
    const PacedRun run = run_paced(pacer, now, looks, 50);
    const double seconds = run.elapsed_ns / 1e9;
    // The rate may exceed the speed by 0.1 percent at most but fall 5 percent short: going too
    // fast is the stricter failure.
    EXPECT_LE(looks / seconds, speed * 1.001) << speed;
    EXPECT_GE(looks / seconds, speed * 0.95) << speed;
    // Allows about two services a millisecond, plus ten for the start. Below 1,000 looks a second
    // this limit is not checked.
    if (speed >= 1000) {
      EXPECT_LE(run.services, 2 * seconds * 1000 + 10) << speed;
    }
  }
}

TEST(SdlLookPacer, NeverBurstsToCatchUpAfterAGap) {
  uint64_t now = 1000000000;
  LookPacer pacer(1000, 1000000000, now);
  run_paced(pacer, now, 500, 50);
  now += 3000000000ull;  // a prompt: three seconds without a look
  // The pacer is given the time before the gap, so it has to notice the three idle seconds by
  // itself at the next service.
  pacer.resumed(now - 3000000000ull);
  const PacedRun after = run_paced(pacer, now, 200, 50);
  // 200 looks at 1,000 a second take 200 ms. Had the gap been saved up as credit, 3,000 looks
  // would have been due and these would have run at once.
  EXPECT_GE(after.elapsed_ns, 195000000u);
}

TEST(SdlLookPacer, MaxNeverSleepsAndBatchesMoreWhenLooksAreCheap) {
  uint64_t now = 0;
  // Speed 0 is the setting without a limit.
  LookPacer pacer(0, 1000000000, now);
  const PacedRun run = run_paced(pacer, now, 50000000, 10);
  EXPECT_EQ(run.sleeps, 0u);
  // At 10 ns a look, a millisecond holds 100,000 looks, so the batch has to grow far beyond its
  // needs at slower speeds.
  EXPECT_GT(pacer.batch(), 10000);
  // Slow looks bring the batch down again so events stay responsive.
  run_paced(pacer, now, 20000, 100000);
  // At 100,000 ns a look, ten looks already fill a millisecond. Keeping the large batch would
  // leave events unserved for seconds.
  EXPECT_LE(pacer.batch(), 32);
}

TEST(SdlLookPacer, ASlowProgramGetsNoSleepsAndNoBurstLater) {
  uint64_t now = 0;
  LookPacer pacer(100000, 1000000000, now);
  // The speed asks for a look every 10,000 ns but the work takes 50,000 ns, so the pacer is behind
  // all the time and has no reason to sleep.
  const PacedRun slow = run_paced(pacer, now, 20000, 50000);  // only 20,000 looks a second
  EXPECT_EQ(slow.sleeps, 0u);
  const PacedRun fast = run_paced(pacer, now, 100000, 10);
  // 100,000 looks at full speed must take one second. The slow stretch lasted a second and fell
  // 80,000 looks short, and none of those may be made up now.
  EXPECT_GE(fast.elapsed_ns, 990000000u) << "caught up on the slow stretch";
  EXPECT_LE(fast.elapsed_ns, 1010000000u);
}

// ---------------------------------------------------------------------------
// Geometry

TEST(SdlWindowGeometry, StartingScale) {
  // A request of 0 lets the function choose: 2 where 1280 x 960 fits, otherwise 1, even on a large
  // display or one smaller than the picture. One column short, 1279, already gives 1. An explicit
  // scale is taken as it is, so 3 stands on 800 x 600 although it does not fit.
  struct Case {
    int requested, w, h, scale;
  } cases[] = {
      {0, 1920, 1040, 2}, {0, 1366, 728, 1},  // 960 rows do not fit under a taskbar on 768
      {0, 1920, 1200, 2}, {0, 3840, 2160, 2}, {0, 1280, 960, 2}, {0, 1279, 960, 1},
      {0, 600, 400, 1},   {3, 800, 600, 3},   {1, 3840, 2160, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_scale(c.requested, c.w, c.h), c.scale) << c.requested << " " << c.w << "x" << c.h;
}

// From 640 x 480 upwards the largest whole multiple is used: 1920 x 1080 allows 3 across but 2
// down, so 1280 x 960 with margins of 320 and 60. Smaller windows get a fractional fit: at 640 x
// 200 the width is 200 * 4 / 3, cut to 266, and the left margin is 374 / 2 = 187. An odd spare
// pixel goes to the far side, as 641 columns show with x = 0.
TEST(SdlWindowGeometry, LetterboxCentresAWholeMultiple) {
  struct Case {
    int w, h;
    PictureRect r;
  } cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      {1920, 1080, {320, 60, 1280, 960}},
      {1500, 1000, {110, 20, 1280, 960}},  {641, 1000, {0, 260, 640, 480}},
      {3840, 2160, {640, 120, 2560, 1920}}, {320, 480, {0, 120, 320, 240}},
      {640, 200, {187, 0, 266, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.r) << c.w << "x" << c.h;
}

// ---------------------------------------------------------------------------
// The key table

struct KeyDownCase {
  // Printed with a failed check, so it should identify the row without the table at hand.
  const char* what;
  SDL_Scancode scancode;
  // SDL modifier bits, which may be combined; left and right keys have different bits and the rows
  // use both.
  uint16_t mod;
  KeyAction action;
  // Left at -1 the character goes unchecked, which suits text keys and actions that carry no
  // stroke.
  int character = -1;  // for keystrokes
  int scan = -1;       // for keystrokes and text
};

TEST(SdlKeys, KeyDownDecisions) {
  // Extended and modified keys have codes of their own: keypad Enter gives 0x0D with scan 0xE0
  // where the main Enter gives 0x1C, Ctrl+Home gives 0x77, and Shift+F12 gives 0x88. Alt+Enter
  // belongs to the window, but with Ctrl held as well it goes to the program with character 0.
  const KeyDownCase cases[] = {
      {"a types text", SDL_SCANCODE_A, 0, KeyAction::text, -1, 0x1E},
      {"shift+a types text", SDL_SCANCODE_A, KMOD_LSHIFT, KeyAction::text, -1, 0x1E},
      {"space types text", SDL_SCANCODE_SPACE, 0, KeyAction::text, -1, 0x39},
      {"ctrl+c", SDL_SCANCODE_C, KMOD_LCTRL, KeyAction::keystroke, 0x03, 0x2E},
      {"alt+x", SDL_SCANCODE_X, KMOD_LALT, KeyAction::keystroke, 0, 0x2D},
      {"right alt is alt", SDL_SCANCODE_X, KMOD_RALT, KeyAction::keystroke, 0, 0x2D},
      {"altgr types text", SDL_SCANCODE_Q, KMOD_MODE, KeyAction::text, -1, 0x10},
      {"ctrl+1 gives nothing", SDL_SCANCODE_1, KMOD_LCTRL, KeyAction::none},
      {"enter", SDL_SCANCODE_RETURN, 0, KeyAction::keystroke, 0x0D, 0x1C},
      {"esc", SDL_SCANCODE_ESCAPE, 0, KeyAction::keystroke, 0x1B, 0x01},
      {"backspace", SDL_SCANCODE_BACKSPACE, 0, KeyAction::keystroke, 0x08, 0x0E},
      {"shift+tab", SDL_SCANCODE_TAB, KMOD_RSHIFT, KeyAction::keystroke, 0, 0x0F},
      {"left", SDL_SCANCODE_LEFT, 0, KeyAction::keystroke, 0, 0x4B},
      {"ctrl+home", SDL_SCANCODE_HOME, KMOD_LCTRL, KeyAction::keystroke, 0, 0x77},
      {"f1", SDL_SCANCODE_F1, 0, KeyAction::keystroke, 0, 0x3B},
      {"shift+f12", SDL_SCANCODE_F12, KMOD_LSHIFT, KeyAction::keystroke, 0, 0x88},
      {"ctrl+alt+f11 is alt+f11", SDL_SCANCODE_F11, KMOD_LCTRL | KMOD_LALT, KeyAction::keystroke, 0, 0x8B},
      {"keypad 7 with num lock", SDL_SCANCODE_KP_7, KMOD_NUM, KeyAction::text, -1, 0x47},
      {"keypad 7 without", SDL_SCANCODE_KP_7, 0, KeyAction::keystroke, 0, 0x47},
      {"keypad 5 without", SDL_SCANCODE_KP_5, 0, KeyAction::keystroke, 0, 0x4C},
      {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyAction::keystroke, 0x0D, 0xE0},
      {"keypad slash", SDL_SCANCODE_KP_DIVIDE, 0, KeyAction::text, -1, 0xE0},
      {"ctrl+break", SDL_SCANCODE_PAUSE, KMOD_LCTRL, KeyAction::break_request},
      {"ctrl+scroll lock", SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, KeyAction::break_request},
      {"ctrl+shift+break is not", SDL_SCANCODE_PAUSE, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::none},
      {"ctrl+alt+break is not", SDL_SCANCODE_PAUSE, KMOD_LCTRL | KMOD_LALT, KeyAction::none},
      {"scroll lock alone", SDL_SCANCODE_SCROLLLOCK, 0, KeyAction::none},
      {"pause", SDL_SCANCODE_PAUSE, 0, KeyAction::pause},
      {"shift+pause", SDL_SCANCODE_PAUSE, KMOD_LSHIFT, KeyAction::pause},
      {"alt+enter", SDL_SCANCODE_RETURN, KMOD_LALT, KeyAction::toggle_fullscreen},
      {"alt+keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, KeyAction::toggle_fullscreen},
      {"ctrl+alt+enter goes to the program", SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_LALT, KeyAction::keystroke, 0, 0x1C},
      {"ctrl+f5", SDL_SCANCODE_F5, KMOD_LCTRL, KeyAction::save_picture},
      {"ctrl+f11", SDL_SCANCODE_F11, KMOD_LCTRL, KeyAction::slower},
      {"ctrl+shift+f12", SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::faster},
      {"shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyAction::modifier},
      {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, 0, KeyAction::modifier},
      {"a media key", SDL_SCANCODE_AUDIOPLAY, 0, KeyAction::none},
  };
  for (const KeyDownCase& c : cases) {
    // The stroke is read even for actions that carry none, so the two checks below are guarded by
    // the expected values in the row.
    const KeyDecision d = decide_key_down(describe_sdl_key(c.scancode, c.mod));
    EXPECT_EQ(static_cast<int>(d.action), static_cast<int>(c.action)) << c.what;
    if (c.character >= 0) {
      EXPECT_EQ(d.stroke.character, c.character) << c.what;
    }
    if (c.scan >= 0) {
      EXPECT_EQ(d.stroke.scan, c.scan) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Picture files

std::vector<uint8_t> test_pattern() {
  // One byte a pixel, row after row, each a colour index from 0 to 15. Bands 7 pixels wide and 5
  // high shift by 3 colours per band downwards, so (14, 5) holds 2 + 3 = 5. Neither size divides
  // evenly into the scales used, which makes a misplaced row or column show up.
  std::vector<uint8_t> p(screen_width * screen_height);
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) p[y * screen_width + x] = static_cast<uint8_t>((x / 7 + (y / 5) * 3) % 16);
  // Single pixels of every colour near the corners, where scaling or an
  // offset of one would show.
  for (int i = 0; i < 16; ++i) {
    // The first sixteen pixels of the top row run from colour 0 to 15.
    p[i] = static_cast<uint8_t>(i);
    // The last sixteen of the bottom row also read 0 to 15 from left to right: column 639 gets 15
    // and column 624 gets 0.
    p[(screen_height - 1) * screen_width + screen_width - 1 - i] = static_cast<uint8_t>(15 - i);
  }
  return p;
}

TEST(SdlPictureFile, NamesCarryTheTimeInUtcAndNeverReplaceAFile) {
  const std::time_t t = 1709967903;  // 2024-03-09 07:05:03 UTC
  // A fixed time stamp and UTC make the expected name the same in every time zone.
  EXPECT_EQ(picture_file_name("anglestep-en", t), "anglestep-en-20240309T070503.png");
  EXPECT_EQ(picture_file_name("anglestep-nl", t, 3), "anglestep-nl-20240309T070503-3.png");

  TempFolder folder;
  // Without a folder the paths below would start at the root of the file system, so the test stops
  // here.
  ASSERT_FALSE(folder.path().empty());
  { std::ofstream(folder.path() + "/anglestep-en-20240309T070503.png") << "keep me"; }
  const std::vector<uint8_t> pixels = test_pattern();
  std::string error;
  // The plain name is already taken, so numbering starts at 2; the next save with the same time
  // finds that one taken too and gets 3.
  const std::string first = save_picture_in_folder(folder.path(), "anglestep-en", t, pixels.data(), error);
  const std::string second = save_picture_in_folder(folder.path(), "anglestep-en", t, pixels.data(), error);
  EXPECT_EQ(first, folder.path() + "/anglestep-en-20240309T070503-2.png") << error;
  EXPECT_EQ(second, folder.path() + "/anglestep-en-20240309T070503-3.png") << error;
  std::ifstream kept(folder.path() + "/anglestep-en-20240309T070503.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
  // The file is read back as indices, so the comparison covers the stored pixels and not just that
  // a file exists.
  const testing::IndexedImage image = testing::read_indexed_png(second);
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.indices, pixels);

  // Failure is reported by an empty name, with the reason in error; the folder has to appear there
  // so that a user can tell where saving failed.
  EXPECT_EQ(save_picture_in_folder(folder.path() + "/no/such/folder", "anglestep-en", t, pixels.data(), error), "");
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// The backend without a window: kept off any real sound device.
class SdlBackendTest : public ::testing::Test {
 protected:
  // These variables are set before a test makes its platform, because SDL looks at them when it
  // starts up. Tests that need another driver override them in their own body.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("SDL_RENDER_DRIVER");
  }
  // The environment is shared by the whole process, so a render driver or output file left behind
  // would leak into later tests.
  void TearDown() override {
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
};

// Each test gets its own backend on the shared X server.
class SdlWindowTest : public SdlBackendTest {
 protected:
  // The base settings come first. Without a running X server the test is skipped before its body,
  // but TearDown still runs and copes with an empty platform_.
  void SetUp() override {
    SdlBackendTest::SetUp();
    testing::Xvfb& x = testing::Xvfb::shared();
    if (!x.running()) GTEST_SKIP() << x.problem();
    // A missing program is not an error here: the path stays empty, and the tests that need it
    // skip themselves.
    xdotool_ = testing::find_program("xdotool");
    xwd_ = testing::find_program("xwd");
    ::setenv("DISPLAY", x.display().c_str(), 1);
  }
  void TearDown() override {
    // The backend goes before the base class clears the environment it was opened with.
    platform_.reset();
    SdlBackendTest::TearDown();
  }

  // Opens a fresh backend and returns once its window is shown. The reference stays valid until
  // the next open() or reset of platform_, so it must not be kept across either.
  SdlPlatform& open(int scale = 2, uint32_t speed = 2000) {
    platform_.reset();  // one backend at a time
    Options options;
    options.scale = scale;
    options.speed = speed;
    platform_ = std::make_unique<SdlPlatform>(options, "anglestep-test");
    // Set before the display opens, so that a quit arriving early is counted as well.
    platform_->set_quit_handler([this] { ++quit_calls_; });
    EXPECT_TRUE(platform_->display_available());
    platform_->open_display();
    EXPECT_NE(platform_->window(), nullptr);
    // Until the window is on the screen.
    run_looks([this] { return (SDL_GetWindowFlags(platform_->window()) & SDL_WINDOW_SHOWN) != 0; });
    return *platform_;
  }

  // Looks at the keyboard until `done` or a few seconds have passed; the
  // keystrokes seen are kept in keys_.
  template <typename Done>
  bool run_looks(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    // Looking is also what makes the backend handle its events, so this doubles as a way to let it
    // run for a while: with a condition that stays false it works until the limit and returns
    // false.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      KeyStroke k;
      // The stroke is stored before done() is asked, so a condition may examine keys_.back() for
      // the look just made.
      if (platform_->look(k)) keys_.push_back(k);
      if (done()) return true;
    }
    return false;
  }

  std::string window_id() const {
    SDL_SysWMinfo info;
    // SDL requires the caller's version in the structure before the query, and fails the call
    // otherwise.
    SDL_VERSION(&info.version);
    // An empty id tells the callers that this is not an X11 window or that the query failed.
    if (!SDL_GetWindowWMInfo(platform_->window(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(info.info.x11.window);
  }

  // Runs xdotool with these arguments (the window focused first).
  void xdotool(std::vector<std::string> args) {
    // A fatal check leaves just this helper, and the calling test goes on, so a failure here may
    // be followed by others.
    ASSERT_FALSE(xdotool_.empty());
    const std::string id = window_id();
    ASSERT_FALSE(id.empty());
    // Key events go to the window with the focus, and the server is shared, so the focus is set
    // anew for each call.
    testing::ProcessResult r = testing::run_process({xdotool_, "windowfocus", id});
    ASSERT_EQ(r.status, 0) << r.err;
    args.insert(args.begin(), xdotool_);
    r = testing::run_process(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // Types these keys and then a sentinel "z"; the keystrokes the program
  // got before the sentinel.
  std::vector<KeyStroke> type(std::vector<std::string> keys) {
    // xdotool returns before the program has read the keys, so the end is marked by a z typed
    // last. Once it arrives, everything before it has been handled, which is how an empty result
    // proves that a key was swallowed. A z among the keys under test would end the wait too soon.
    keys_.clear();
    std::vector<std::string> args = {"key", "--delay", "15"};
    args.insert(args.end(), keys.begin(), keys.end());
    args.push_back("z");
    xdotool(args);
    const bool got_sentinel = run_looks([this] {
      // The scan code is compared as well, so a z that came without its key is not taken for the
      // sentinel.
      return !keys_.empty() && keys_.back().character == 'z' && keys_.back().scan == 0x2C;
    });
    EXPECT_TRUE(got_sentinel);
    // Removed from the shared list, so keys_ and the returned copy agree.
    if (got_sentinel) keys_.pop_back();
    return keys_;
  }

  std::optional<Screenshot> screenshot() {
    if (xwd_.empty()) return std::nullopt;
    const testing::ProcessResult r =
        testing::run_process({xwd_, "-silent", "-id", window_id(), "-display", testing::Xvfb::shared().display()});
    // A failed dump is no test failure, because the window may be in the middle of a change; the
    // caller tries again.
    if (r.status != 0) return std::nullopt;
    return parse_xwd(r.out);
  }

  // Pixels of the window that differ from the picture as it should be
  // shown: scaled, letterboxed, through the palette.
  static int64_t mismatches(const Screenshot& shot, const uint8_t* picture) {
    // The expected rectangle comes from the same letterbox() that has its own table test above, so
    // this check covers the drawing and not the arithmetic.
    const PictureRect r = letterbox(shot.width, shot.height);
    int64_t wrong = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        // Outside the picture the window has to be black, so leftovers from an earlier size count
        // as mismatches.
        uint32_t want = 0;
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
          // Nearest pixel, rounded down. At 1280 columns, window columns 0 and 1 both show picture
          // column 0. At 500 columns, 3 * 640 / 500 gives 3 and 4 * 640 / 500 gives 5, so picture
          // column 4 is not shown.
          const int sx = static_cast<int>(int64_t{x - r.x} * screen_width / r.w);
          const int sy = static_cast<int>(int64_t{y - r.y} * screen_height / r.h);
          const Rgb c = palette_rgb[picture[sy * screen_width + sx]];
          // Packed as red, green and blue from high to low, the layout at() is compared in.
          want = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
        wrong += shot.at(x, y) != want;
      }
    }
    return wrong;
  }

  // Looks until the window shows `picture` at `width` x `height`.
  void expect_window_shows(const uint8_t* picture, int width, int height) {
    // Marks the test as skipped but leaves just this helper; the caller's next lines still run.
    if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
    // Stays at -1 until a dump of the right size has been compared, so the failure message tells a
    // wrong size from wrong pixels.
    int64_t wrong = -1;
    std::string size;
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
      // Gives the backend 40 ms of looks to handle resizing and to present the picture before the
      // next dump.
      run_looks([] { return false; }, std::chrono::milliseconds(40));
      const std::optional<Screenshot> shot = screenshot();
      if (!shot) continue;
      size = std::to_string(shot->width) + "x" + std::to_string(shot->height);
      // A resize takes effect some time after it is asked for, so a dump of the old size is passed
      // over rather than judged.
      if (shot->width != width || shot->height != height) continue;
      wrong = mismatches(*shot, picture);
      if (wrong == 0) return;
    }
    ADD_FAILURE() << "window " << size << ", want " << width << "x" << height << "; " << wrong
                  << " pixels differ (presentation: " << platform_->presentation() << ")";
  }

  void draw(const std::vector<uint8_t>& picture) {
    // The picture must be as large as the backend's own buffer. The copy alone is not announced to
    // the backend; mark_changed() does that.
    std::memcpy(platform_->pixels(), picture.data(), picture.size());
    platform_->mark_changed();
  }

  std::unique_ptr<SdlPlatform> platform_;
  std::vector<KeyStroke> keys_;
  // Counted rather than flagged, so a test can tell one call from two.
  int quit_calls_ = 0;
  std::string xdotool_, xwd_;
};

// ---------------------------------------------------------------------------
// The picture

struct PresentationCase {
  const char* render_driver;  // nullptr: the backend's own choice
  int scale;
  // Lets the test framework print the parameter in readable form; a null driver would otherwise be
  // streamed as a string.
  friend std::ostream& operator<<(std::ostream& out, const PresentationCase& c) {
    return out << (c.render_driver ? c.render_driver : "own choice") << ", scale " << c.scale;
  }
};

// Joins the window fixture to the parameter, so each presentation runs the same body on a backend
// of its own.
class SdlPicture : public SdlWindowTest, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(SdlPicture, ShowsTheExactPaletteColoursScaledUp) {
  const PresentationCase c = GetParam();
  // Must come before open(), which creates the window. TearDown removes it again.
  if (c.render_driver) ::setenv("SDL_RENDER_DRIVER", c.render_driver, 1);
  open(c.scale);
  if (!c.render_driver) {
    // With the choice left to the backend, a server without a GPU is expected to lead to plain
    // surface drawing.
    EXPECT_EQ(platform_->presentation(), "window surface") << "no GPU under Xvfb";
  } else if (platform_->presentation() != c.render_driver) {
    // SDL may lack the named renderer and the backend then presents in another way, which would
    // test the wrong path.
    GTEST_SKIP() << "no " << c.render_driver << " renderer here";
  }
  std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows(picture.data(), screen_width * c.scale, screen_height * c.scale);

  // A change of a few rows reaches the window as well.
  for (int y = 200; y < 210; ++y) std::memset(platform_->pixels() + y * screen_width + 100, 12, 300);
  platform_->mark_changed();
  // The ten changed rows, columns 100 to 399 in colour 12, are copied back so that the expectation
  // is exactly what the backend holds.
  std::memcpy(picture.data(), platform_->pixels(), picture.size());
  expect_window_shows(picture.data(), screen_width * c.scale, screen_height * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Presentations, SdlPicture,
                         // SDL's own renderer stands for a GPU one: a GL renderer here would be
                         // Mesa's software one, which leaves leaks in unloaded modules behind.
                         ::testing::Values(PresentationCase{nullptr, 2}, PresentationCase{nullptr, 1},
                                           PresentationCase{"software", 2}),
                         [](const auto& info) {
                           // Test names need plain text, and a null pointer cannot become a
                           // string, so the backend's own choice is called own.
                           return std::string(info.param.render_driver ? info.param.render_driver : "own") +
                                  "_scale" + std::to_string(info.param.scale);
                         });

TEST_F(SdlWindowTest, ResizedWindowIsLetterboxed) {
  open(2);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows(picture.data(), 1280, 960);
  // Wholly on the 1600 x 1200 screen, or the server cuts the dump.
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  // The three sizes take different paths: 1500 x 1000 holds scale 2 with margins, 700 x 500 holds
  // scale 1 with margins of 30 and 10, and 500 x 400 is too small for the picture and shrinks it
  // to 500 x 375.
  for (const auto& [w, h] : {std::pair{1500, 1000}, std::pair{700, 500}, std::pair{500, 400}}) {
    SDL_SetWindowSize(platform_->window(), w, h);
    expect_window_shows(picture.data(), w, h);
  }
}

// ---------------------------------------------------------------------------
// The keyboard

struct TypedCase {
  std::vector<std::string> keys;  // xdotool key names
  // Pairs of character and scan code, in the order the program should receive them.
  std::vector<std::pair<int, int>> strokes;
};

TEST_F(SdlWindowTest, KeystrokesArriveAsTheBiosReportsThem) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  const TypedCase cases[] = {
      {{"a", "space", "F1", "Left", "Return"}, {{0x61, 0x1E}, {0x20, 0x39}, {0, 0x3B}, {0, 0x4B}, {0x0D, 0x1C}}},
      {{"shift+a", "shift+Tab", "Escape", "BackSpace"}, {{0x41, 0x1E}, {0, 0x0F}, {0x1B, 0x01}, {0x08, 0x0E}}},
      {{"period", "5", "shift+9"}, {{'.', 0x34}, {'5', 0x06}, {'(', 0x0A}}},
      // Ctrl and Alt combinations come from the key, and Alt's text is dropped.
      {{"ctrl+c", "alt+x", "ctrl+Home", "F12"}, {{0x03, 0x2E}, {0, 0x2D}, {0, 0x77}, {0, 0x86}}},
      {{"KP_Enter", "Delete"}, {{0x0D, 0xE0}, {0, 0x53}}},
  };
  for (const TypedCase& c : cases) {
    // The keys of one case are typed in a single call, so their order is tested along with their
    // codes.
    const std::vector<KeyStroke> got = type(c.keys);
    std::vector<std::pair<int, int>> seen;
    // Turned into pairs so that whole lists can be compared and printed.
    for (const KeyStroke& k : got) seen.emplace_back(k.character, k.scan);
    EXPECT_EQ(seen, c.strokes) << c.keys[0];
  }
}

TEST_F(SdlWindowTest, BreakAndTheWindowKeysNeverReachTheProgram) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  // An empty result shows that no keystroke came through; the request has to be fetched
  // separately.
  EXPECT_TRUE(type({"ctrl+Pause"}).empty());
  EXPECT_TRUE(platform_->take_break_request());
  EXPECT_TRUE(type({"ctrl+Scroll_Lock"}).empty());
  EXPECT_TRUE(platform_->take_break_request());
  EXPECT_TRUE(type({"Scroll_Lock", "ctrl+shift+Pause"}).empty());
  // Also shows that taking a request clears it: two were taken above, and neither a lone Scroll
  // Lock nor Ctrl+Shift+Pause adds another.
  EXPECT_FALSE(platform_->take_break_request());

  const char* title = SDL_GetWindowTitle(platform_->window());
  EXPECT_STREQ(title, "anglestep-test \xE2\x80\x94 speed 2000");
  // Each press doubles the speed, from 2000 to 4000 to 8000, and the Ctrl+F11 after it halves it
  // once.
  EXPECT_TRUE(type({"ctrl+F12", "ctrl+F12"}).empty());
  EXPECT_EQ(platform_->speed(), 8000u);
  EXPECT_TRUE(type({"ctrl+F11"}).empty());
  EXPECT_EQ(platform_->speed(), 4000u);
  // The title is read again because it has to follow the speed.
  EXPECT_STREQ(SDL_GetWindowTitle(platform_->window()), "anglestep-test \xE2\x80\x94 speed 4000");

  auto full_screen = [this] {
    // This flag consists of more than one bit, one of them shared with ordinary full screen, so
    // the whole mask is compared instead of testing for non-zero.
    return (SDL_GetWindowFlags(platform_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  EXPECT_FALSE(full_screen());
  EXPECT_TRUE(type({"alt+Return"}).empty());
  EXPECT_TRUE(full_screen());
  EXPECT_TRUE(type({"alt+Return"}).empty());
  EXPECT_FALSE(full_screen());
}

// Events as SDL delivers them, pushed straight into its queue: text input
// against the key that typed it, whatever the keyboard layout.
TEST_F(SdlWindowTest, TextInputTakesTheScanCodeOfTheKeyThatTypedIt) {
  // SDL splits typing into a key event, which knows the position, and a text event, which knows
  // the character. The backend has to join the two into one stroke.
  open(1);
  auto key_down = [](SDL_Scancode scancode, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  auto key_up = [](SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  };
  auto text = [](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is left alone, so the text stays terminated even
    // when it is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    std::function<void()> events;
    // An empty list means the text must vanish, as the euro sign does because code page 437 has no
    // place for it.
    std::vector<std::pair<int, int>> strokes;
  } cases[] = {
      {"a French layout's A is the Q key", [&] { key_down(SDL_SCANCODE_Q, 0); text("a"); }, {{'a', 0x10}}},
      {"a German layout's 2 with Shift types a quote", [&] { key_down(SDL_SCANCODE_2, KMOD_LSHIFT); text("\""); },
       {{'"', 0x03}}},
      {"code page 437 beyond ASCII", [&] { key_down(SDL_SCANCODE_APOSTROPHE, 0); text("\xC3\xA4"); }, {{0x84, 0x28}}},
      {"characters outside code page 437 are dropped", [&] { key_down(SDL_SCANCODE_E, 0); text("\xE2\x82\xAC"); }, {}},
      {"text without a key (an input method)", [&] { text("\xC3\xA9x"); }, {{0x82, 0}, {'x', 0x2D}}},
      {"Alt's own text is dropped", [&] { key_down(SDL_SCANCODE_X, KMOD_LALT); text("x"); }, {{0, 0x2D}}},
      {"but text after the key is let go is not",
       [&] { key_down(SDL_SCANCODE_F12, 0); key_up(SDL_SCANCODE_F12); text("\xC3\xA9"); }, {{0, 0x86}, {0x82, 0}}},
  };
  // A key without text of its own cancels the text that follows while it is held, as Alt+X does.
  // Once released, as in the F12 case, it no longer does. Text with no key at all gets the scan
  // code of the usual key where there is one, such as 0x2D for x, and 0 for an accented letter.
  for (const Case& c : cases) {
    keys_.clear();
    c.events();
    // A full key and text pair serves as the end mark, so all events of the case have been handled
    // when the z appears.
    key_down(SDL_SCANCODE_Z, 0);
    text("z");
    ASSERT_TRUE(run_looks([this] { return !keys_.empty() && keys_.back().character == 'z'; })) << c.what;
    // The mark itself is not part of the expected strokes.
    keys_.pop_back();
    std::vector<std::pair<int, int>> seen;
    for (const KeyStroke& k : keys_) seen.emplace_back(k.character, k.scan);
    EXPECT_EQ(seen, c.strokes) << c.what;
  }
}

TEST_F(SdlWindowTest, LosingFocusForgetsHeldModifiers) {
  open(1);
  // Sets the state directly, as if Ctrl had been held when the focus went elsewhere. Its release
  // would then go to another window, and later keys would seem to come with Ctrl.
  SDL_SetModState(KMOD_LCTRL);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Window events carry the id of their window, so the event is addressed to the one under test.
  e.window.windowID = SDL_GetWindowID(platform_->window());
  SDL_PushEvent(&e);
  EXPECT_TRUE(run_looks([] { return SDL_GetModState() == KMOD_NONE; }, std::chrono::milliseconds(2000)));
}

TEST_F(SdlWindowTest, CtrlF5SavesThePictureInTheCurrentFolder) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  TempFolder folder;
  // The current folder belongs to the whole process. It is put back before the first fatal check,
  // so a failure cannot leave later tests in a deleted folder.
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  ::testing::internal::CaptureStderr();
  // Two presses 15 ms apart normally fall in the same second and so compete for one file name.
  const std::vector<KeyStroke> got = type({"ctrl+F5", "ctrl+F5"});
  const std::string said = ::testing::internal::GetCapturedStderr();
  fs::current_path(previous);
  EXPECT_TRUE(got.empty());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 2u) << "the second picture must not replace the first";
  for (const std::string& file : files) {
    // The message has to contain the whole path, not just the name, so that the user can find the
    // picture.
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_EQ(fs::path(file).filename().string().rfind("anglestep-", 0), 0u) << file;
    const testing::IndexedImage image = testing::read_indexed_png(file);
    ASSERT_TRUE(image.ok) << file;
    // The saved picture is the 640 x 480 original in colour indices, whatever the scale of the
    // window.
    EXPECT_EQ(image.indices, picture);
    ASSERT_EQ(image.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(image.palette[i].r, palette_rgb[i].r);
      EXPECT_EQ(image.palette[i].g, palette_rgb[i].g);
      EXPECT_EQ(image.palette[i].b, palette_rgb[i].b);
    }
  }
}

TEST_F(SdlWindowTest, PauseHoldsTheLooksUntilTheNextKeyWhichIsDropped) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1, 2000);
  // Types the end mark alone, which shows that the window has the focus and that earlier input is
  // used up before Pause is sent.
  EXPECT_TRUE(type({}).empty());
  xdotool({"key", "Pause"});
  // Atomic because the typing thread writes it while the test thread is looking.
  std::atomic<bool> typed{false};
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    typed = true;
    // Starts the program directly, without the helper, since the focus is already set and the
    // helper's checks and SDL calls belong on the test thread.
    testing::run_process({xdotool_, "key", "--delay", "15", "b", "c"});
  });
  keys_.clear();
  int looks = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (keys_.empty() && Clock::now() < deadline) {
    KeyStroke k;
    if (platform_->look(k)) keys_.push_back(k);
    // Counts how often the program got its turn. While the pause holds, a look does not return, so
    // the count stays small.
    ++looks;
  }
  // Joined before the fatal check below: leaving the test with a running thread object would end
  // the whole process.
  later.join();
  EXPECT_TRUE(typed);
  ASSERT_EQ(keys_.size(), 1u);
  // The b ends the pause and is lost, so the first stroke to arrive is the c.
  EXPECT_EQ(keys_[0].character, 'c') << "the key that ends the pause is dropped";
  // Unheld, 400 ms at 2000 looks a second would have been 800 looks.
  EXPECT_LT(looks, 100);
}

// ---------------------------------------------------------------------------
// Ending from outside

TEST_F(SdlWindowTest, ClosingTheWindowAndSignalsCallTheQuitHandler) {
  struct Case {
    const char* what;
    // A plain function pointer, which suffices because the lambdas capture nothing and receive the
    // window as an argument.
    void (*request)(SDL_Window*);
  } cases[] = {
      {"SDL_QUIT", [](SDL_Window*) {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       }},
      {"window close", [](SDL_Window* w) {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
         e.window.windowID = SDL_GetWindowID(w);
         SDL_PushEvent(&e);
       }},
      {"SIGTERM", [](SDL_Window*) { ::raise(SIGTERM); }},
      {"SIGINT", [](SDL_Window*) { ::raise(SIGINT); }},
  };
  for (const Case& c : cases) {
    quit_calls_ = 0;
    // A new backend for each case, so a quit state kept by the previous one cannot answer for this
    // request. For the signals the backend has to be open first, since their default action would
    // end the test program.
    open(1);
    c.request(platform_->window());
    EXPECT_TRUE(run_looks([this] { return quit_calls_ > 0; }, std::chrono::milliseconds(2000))) << c.what;
    // One request must lead to one call, even though looking may have gone on after it.
    EXPECT_EQ(quit_calls_, 1) << c.what;
    platform_.reset();
  }
}

TEST_F(SdlWindowTest, WaitsHonourAQuitWithoutAKey) {
  using Wait = void (*)(SdlPlatform&);
  // Functions in which a program can spend its time without looking at the keyboard. A quit has to
  // get through in each, or the program could not be closed there.
  const std::pair<const char*, Wait> waits[] = {
      {"wait_for_input", [](SdlPlatform& p) { p.wait_for_input(); }},
      {"wait_a_moment", [](SdlPlatform& p) { p.wait_a_moment(); }},
      {"clock_ticks", [](SdlPlatform& p) { p.clock_ticks(); }},
  };
  for (const auto& [what, wait] : waits) {
    quit_calls_ = 0;
    open(1);
    ::raise(SIGTERM);
    // A single call need not notice the signal, so up to 200 are allowed; the count ends the loop
    // as soon as the handler has run.
    for (int i = 0; i < 200 && quit_calls_ == 0; ++i) wait(*platform_);
    EXPECT_EQ(quit_calls_, 1) << what;
    platform_.reset();
  }
}

// ---------------------------------------------------------------------------
// Time and sound (no window needed)

class CountingTicker : public PlayerTicker {
 public:
  explicit CountingTicker(Platform& platform) : platform_(platform) {}
  void player_tick() override {
    // fetch_add returns the value before the addition, so 0 identifies the first tick and the tone
    // is started once.
    if (ticks_.fetch_add(1) == 0) {
      platform_.set_speaker_divisor(1193);  // 1,000.2 Hz
      platform_.set_speaker_on(true);
    }
  }
  int ticks() const { return ticks_; }

 private:
  // Held by reference, so the platform has to exist for as long as ticks are delivered.
  Platform& platform_;
  // Atomic, so the test can read the count while ticks arrive on another thread.
  std::atomic<int> ticks_{0};
};

TEST_F(SdlBackendTest, DiskAudioDriverRecordsTheSpeaker) {
  TempFolder folder;
  const std::string file = folder.path() + "/speaker.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Options options;
  // Asks for the speaker's signal in its raw form, which the count of zero crossings below relies
  // on.
  options.raw_speaker = true;
  ::testing::internal::CaptureStderr();
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(platform->has_sound());
  // The ticker lives on the test's stack, so the timer has to be uninstalled before the test ends.
  CountingTicker ticker(*platform);
  platform->install_player_timer(&ticker);
  const auto start = Clock::now();
  while (ticker.ticks() < 300 && Clock::now() - start < std::chrono::seconds(10)) platform->wait_a_moment();
  platform->lock_player();
  platform->uninstall_player_timer();
  platform->unlock_player();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Reading before this point could miss samples that have not yet been written.
  platform.reset();  // closes the device and the file
  ASSERT_GE(ticker.ticks(), 300);
  // 300 ticks are 0.515 s of samples; the device plays them in real time.
  EXPECT_GE(seconds, 0.4);

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A sample is two bytes, signed; the bytes are copied because a character buffer may not be read
  // directly as 16-bit values.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GE(samples.size(), 300u * 2048 * 48000 / 1193180);
  // The tone: a 1 kHz square wave crosses zero about 2,000 times a second.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  ASSERT_LT(first, samples.size()) << "only silence was recorded";
  size_t crossings = 0;
  // Counts changes between negative and not negative. A square wave has two in each period, so
  // 1,000.2 Hz gives 2,000.4 a second.
  for (size_t i = first + 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  // Silence before the first tick is left out of the time, or it would lower the measured
  // frequency. There are 48,000 samples a second.
  const double tone_seconds = double(samples.size() - first) / 48000;
  EXPECT_NEAR(crossings / tone_seconds, 2000.4, 200);
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheTicksFollowTheClock) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  const std::string said = ::testing::internal::GetCapturedStderr();
  // A failed audio start must not stop the program: the platform is built, says so in a single
  // line, and takes its ticks from the clock.
  EXPECT_FALSE(platform->has_sound());
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  CountingTicker ticker(*platform);
  platform->install_player_timer(&ticker);
  const auto start = Clock::now();
  while (ticker.ticks() < 200 && Clock::now() - start < std::chrono::seconds(10)) platform->wait_a_moment();
  // Measured before the timer is removed, so the time covers the ticks and nothing else.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  platform->uninstall_player_timer();
  // A busy machine may see a few ticks fall due in one wait.
  ASSERT_GE(ticker.ticks(), 200);
  // 200 ticks take 0.343 s: the waits keep their lengths in silence.
  EXPECT_GE(seconds, (ticker.ticks() - 1) * 2048.0 / 1193180);
}

TEST_F(SdlBackendTest, ClockIsTheLocalTimeAsTheBiosCountsIt) {
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time, since the count runs from local midnight and not from midnight UTC.
  localtime_r(&now, &local);
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Around midnight the count falls back to 0, and the comparison would fail although the clock is
  // right.
  if (seconds < 2 || seconds > 86397) GTEST_SKIP() << "too close to midnight";
  const double expected = seconds * 1193180.0 / 65536;
  const uint32_t ticks = platform->clock_ticks();
  // 40 ticks are about 2.2 seconds, which covers the fraction cut from the seconds and a slow
  // machine.
  EXPECT_NEAR(double(ticks), expected, 40.0);
  // Read in a loop, the count moves on tick by tick.
  uint32_t previous = platform->clock_ticks(), changes = 0;
  // Two changes can take nearly 110 ms, so 400 reads are enough only when reading the clock in a
  // loop waits a little instead of returning at once.
  for (int i = 0; i < 400 && changes < 2; ++i) {
    const uint32_t t = platform->clock_ticks();
    if (t != previous) {
      EXPECT_GT(t, previous);
      EXPECT_LE(t, previous + 3);  // one tick at a time, or a few when the machine is busy
      ++changes;
    }
    previous = t;
  }
  EXPECT_EQ(changes, 2u);
}

TEST_F(SdlBackendTest, LooksArePacedToTheSpeed) {
  Options options;
  options.speed = 5000;
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  KeyStroke k;
  const auto start = Clock::now();
  for (int i = 0; i < 1000; ++i) platform->look(k);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The full time is 0.2 seconds; the bound leaves 5 percent for looks that are let through early.
  // There is no upper bound, since a busy machine may be slower.
  EXPECT_GE(seconds, 0.19);  // 1,000 looks at 5,000 a second
}

TEST_F(SdlBackendTest, KeyScriptTypesAheadOfTheKeyboard) {
  TempFolder folder;
  const std::string script = folder.path() + "/keys.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the platform reads it.
  std::ofstream(script) << "type \"ab\"\nwait 0.2\nkey f1\nshot " << folder.path() << "/shot.png\n";
  Options options;
  options.script = script;
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  std::vector<KeyStroke> got;
  const auto start = Clock::now();
  double f1_after = 0;
  while (got.size() < 3 && Clock::now() - start < std::chrono::seconds(5)) {
    KeyStroke k;
    // Looks without a stroke are normal here, above all during the script's wait.
    if (!platform->look(k)) continue;
    got.push_back(k);
    // Taken at the third stroke, which can come no sooner than the script's 0.2 seconds allow.
    if (got.size() == 3) f1_after = std::chrono::duration<double>(Clock::now() - start).count();
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].character, 'a');
  EXPECT_EQ(got[1].character, 'b');
  EXPECT_EQ(got[2].scan, 0x3B);
  EXPECT_GE(f1_after, 0.2);
  KeyStroke k;
  for (int i = 0; i < 10; ++i) platform->look(k);
  EXPECT_TRUE(testing::read_indexed_png(folder.path() + "/shot.png").ok);

  options.script = folder.path() + "/missing.txt";
  // A script that cannot be read is refused when the platform is made, not later while the program
  // runs.
  EXPECT_THROW(SdlPlatform(options, "anglestep-test"), std::runtime_error);
}

TEST_F(SdlBackendTest, DisplayFailureNamesTheDisplay) {
  const char* display = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may stop being valid once the variable is set again.
  const std::string previous = display ? display : "";
  ::setenv("DISPLAY", ":9999", 1);
  // Left to choose, SDL must not settle for a driver that shows nothing.
  ::unsetenv("SDL_VIDEODRIVER");
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  ::testing::internal::CaptureStderr();
  // The platform itself was made without trouble; the missing display shows up at this question,
  // as a false result and one line of text.
  EXPECT_FALSE(platform->display_available());
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Put back before the checks, with a variable that was not set being removed instead of left
  // empty.
  if (display) ::setenv("DISPLAY", previous.c_str(), 1);
  else ::unsetenv("DISPLAY");
  EXPECT_NE(said.find("cannot open a window on display ':9999'"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(SdlTimekeeping, NextTickIsWhereTheCountChanges) {
  constexpr uint64_t day = 86400ull * 1000000000u;
  // The samples lie at the start of the day, one nanosecond either side of the first tick, in
  // mid-morning hours, and close to midnight where the count wraps.
  for (uint64_t ns : {0ull, 54925493ull, 54925494ull, 3600ull * 1000000000u, 86399950000000ull, 86399997800000ull}) {
    const uint64_t d = ns_until_next_bios_tick(ns);
    // A result of 0 would let a caller wait for no time at all and read the same count again.
    ASSERT_GE(d, 1u) << ns;
    // One nanosecond earlier the count must still be the old one, so the answer is not too late;
    // the check after it shows that it is not too early.
    EXPECT_EQ(bios_ticks_since_midnight(ns + d - 1), bios_ticks_since_midnight(ns)) << ns;
    // When the next change would be midnight itself the counts need not differ: the last piece of
    // the day already counts as 0, as midnight does.
    if (ns + d < day) {
      EXPECT_NE(bios_ticks_since_midnight(ns + d), bios_ticks_since_midnight(ns)) << ns;
    }
  }
  EXPECT_EQ(ns_until_next_bios_tick(0), 54925494u);  // ceil(65536e9 / 1193180)
  EXPECT_EQ(ns_until_next_bios_tick(day - 1), 1u);   // midnight
  EXPECT_EQ(ns_until_next_bios_tick(day), 1u);       // a leap second
}

// Only the changed rows and columns are converted: small changes at odd
// columns and at the edges must land right at whole and letterboxed scales.
class SdlSpans : public SdlWindowTest, public ::testing::WithParamInterface<const char*> {};
TEST_P(SdlSpans, SmallChangesReachTheWindowAtAnySize) {
  // A null parameter leaves the choice to the backend; otherwise the named renderer must be set
  // before the window opens.
  if (GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  open(2);
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  std::vector<uint8_t> picture = test_pattern();
  // Moves the small changes by a column or a colour for each size, so the sizes do not all test
  // the same pixels.
  int n = 0;
  // At 700 x 500 and 640 x 480 the scale is 1, at 1500 x 1000 and 1280 x 960 it is 2, each once
  // with margins and once without.
  for (const auto& [w, h] : {std::pair{700, 500}, std::pair{1500, 1000}, std::pair{1280, 960}, std::pair{640, 480}}) {
    SDL_SetWindowSize(platform_->window(), w, h);
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    // Exclusive or with a value from 1 to 15 always gives another colour and stays within 0 to 15,
    // so the pixel is sure to change.
    picture[123 * screen_width + 301 + n] ^= 5;                      // one dot, odd column
    for (int x = 451; x <= 458; ++x) picture[300 * screen_width + x] = static_cast<uint8_t>(9 + n);
    // The two opposite corners change together with the dots in between, so the changed area
    // reaches all four edges.
    picture[screen_height * screen_width - 1] ^= 3;                  // the last pixel
    picture[0] ^= 7;                                                 // the first
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    // Drawn apart from the others, so the changed area is a single pixel at column 639 - n with
    // nothing else to widen it.
    picture[200 * screen_width + screen_width - 1 - n] ^= 1;         // right edge alone
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    ++n;
  }
}
INSTANTIATE_TEST_SUITE_P(Drivers, SdlSpans, ::testing::Values(nullptr, "software"));

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
