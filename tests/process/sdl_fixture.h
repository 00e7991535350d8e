#pragma once
// The window backend's test fixtures: the backend without a window (kept
// off any real sound device), and with a window on the tests' private X
// server, typed at through the X test extension and read back with xwd.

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

#include "platform/text/palette.h"
#include "platform/command_line/options.h"
#include "platform/platform.h"
#include "platform/control/look_pacer.h"
#include "platform/files/picture_file.h"
#include "platform/files/picture_name.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/control/timekeeping.h"
#include "platform/window/window_geometry.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"
#include "tests/process/xwd.h"

#include "tests/picture_pattern.h"

namespace anglestep {

using Clock = std::chrono::steady_clock;
using testing::Screenshot;
using testing::TempFolder;
using testing::parse_xwd;
using testing::test_pattern;

// The backend without a window: kept off any real sound device.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("SDL_RENDER_DRIVER");
  }
  void TearDown() override {
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
};

// Each test gets its own backend on the shared X server.
class SdlWindowTest : public SdlBackendTest {
 protected:
  void SetUp() override {
    SdlBackendTest::SetUp();
    testing::Xvfb& x = testing::Xvfb::shared();
    if (!x.running()) GTEST_SKIP() << x.problem();
    xdotool_ = testing::find_program("xdotool");
    xwd_ = testing::find_program("xwd");
    ::setenv("DISPLAY", x.display().c_str(), 1);
  }
  void TearDown() override {
    platform_.reset();
    SdlBackendTest::TearDown();
  }

  SdlPlatform& open(int scale = 2, uint32_t speed = 2000) {
    Options options;
    options.scale = scale;
    options.speed = speed;
    options.hint = false;  // the picture alone, unless a test asks
    return open_with(options);
  }

  SdlPlatform& open_with(const Options& options) {
    platform_.reset();  // one backend at a time
    platform_ = std::make_unique<SdlPlatform>(options, "anglestep-test");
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
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      KeyStroke k;
      if (platform_->look(k)) keys_.push_back(k);
      if (done()) return true;
    }
    return false;
  }

  std::string window_id() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(platform_->window(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(info.info.x11.window);
  }

  // Runs xdotool with these arguments (the window focused first).
  void xdotool(std::vector<std::string> args) {
    ASSERT_FALSE(xdotool_.empty());
    const std::string id = window_id();
    ASSERT_FALSE(id.empty());
    testing::ProcessResult r = testing::run_process({xdotool_, "windowfocus", id});
    ASSERT_EQ(r.status, 0) << r.err;
    args.insert(args.begin(), xdotool_);
    r = testing::run_process(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // Types these keys and then a sentinel "z"; the keystrokes the program
  // got before the sentinel.
  std::vector<KeyStroke> type(std::vector<std::string> keys) {
    keys_.clear();
    std::vector<std::string> args = {"key", "--delay", "15"};
    args.insert(args.end(), keys.begin(), keys.end());
    args.push_back("z");
    xdotool(args);
    const bool got_sentinel = run_looks([this] {
      return !keys_.empty() && keys_.back().character == 'z' && keys_.back().scan == 0x2C;
    });
    EXPECT_TRUE(got_sentinel);
    if (got_sentinel) keys_.pop_back();
    return keys_;
  }

  std::optional<Screenshot> screenshot() {
    if (xwd_.empty()) return std::nullopt;
    const testing::ProcessResult r =
        testing::run_process({xwd_, "-silent", "-id", window_id(), "-display", testing::Xvfb::shared().display()});
    if (r.status != 0) return std::nullopt;
    return parse_xwd(r.out);
  }

  // Pixels of the window that differ from the picture as it should be
  // shown: scaled, letterboxed, through the palette.
  // With the band of `band` picture rows the window keeps below the picture.
  static int64_t mismatches(const Screenshot& shot, const uint8_t* picture, int band = 0) {
    const PictureRect r = letterbox(shot.width, shot.height, 0, false, band);
    int64_t wrong = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        uint32_t want = 0;
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
          const int sx = static_cast<int>(int64_t{x - r.x} * screen_width / r.w);
          const int sy = static_cast<int>(int64_t{y - r.y} * screen_height / r.h);
          const Rgb c = palette_rgb[picture[sy * screen_width + sx]];
          want = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
        wrong += shot.at(x, y) != want;
      }
    }
    return wrong;
  }

  // Without the strip the window keeps a band below the picture for its
  // notices, a line of text on its panel high.
  static constexpr int notice_band = 32;
  // The window as it opens at `scale`: the picture and the band below it.
  void expect_window_shows_at_scale(const uint8_t* picture, int scale) {
    expect_window_shows(picture, screen_width * scale, (screen_height + notice_band) * scale);
  }

  // Looks until the window shows `picture` at `width` x `height`.
  void expect_window_shows(const uint8_t* picture, int width, int height) {
    if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
    int64_t wrong = -1;
    std::string size;
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
      run_looks([] { return false; }, std::chrono::milliseconds(40));
      const std::optional<Screenshot> shot = screenshot();
      if (!shot) continue;
      size = std::to_string(shot->width) + "x" + std::to_string(shot->height);
      if (shot->width != width || shot->height != height) continue;
      wrong = mismatches(*shot, picture, platform_->band_height());
      if (wrong == 0) return;
    }
    ADD_FAILURE() << "window " << size << ", want " << width << "x" << height << "; " << wrong
                  << " pixels differ (presentation: " << platform_->presentation() << ")";
  }

  void draw(const std::vector<uint8_t>& picture) {
    std::memcpy(platform_->pixels(), picture.data(), picture.size());
    platform_->mark_changed();
  }

  std::unique_ptr<SdlPlatform> platform_;
  std::vector<KeyStroke> keys_;
  int quit_calls_ = 0;
  std::string xdotool_, xwd_;
};


}  // namespace anglestep
