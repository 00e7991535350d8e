// Lessons and exploring in a real window on the tests' private X server: a
// lesson stepped on with PageDown at each hold, a walk nudged with Ctrl+Up,
// angles picked from the list of presets, each recorded with --record-keys and replayed headless to the
// very picture the window ended with (the last frame of its --gif). The
// recording holds each hold as the looks it lasted.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gif_read.h"
#include "platform/text/palette.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/window_on_xvfb.h"
#include "tests/process/xvfb.h"
#include "tests/process/xwd.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class WindowLessons : public testing::WindowOnXvfb {
 protected:
  // The pixels of a rectangle of the window, to tell one state from the next.
  static std::vector<uint32_t> area(const testing::Screenshot& s, int left, int top, int width, int height) {
    std::vector<uint32_t> out;
    for (int y = top; y < top + height && y < s.height; ++y)
      for (int x = left; x < left + width && x < s.width; ++x) out.push_back(s.at(x, y));
    return out;
  }
  // Until the rectangle shows something lit other than `before`; what it shows then.
  std::vector<uint32_t> wait_for_change(testing::Child& child, const std::string& window, int left, int top, int width,
                                        int height, const std::vector<uint32_t>& before) {
    std::vector<uint32_t> now;
    const bool changed = testing::wait_for_screen(child, xwd, display, window, [&](const testing::Screenshot& s) {
      if (!lit(s, left, top, width, height)) return false;
      now = area(s, left, top, width, height);
      return now != before;
    });
    EXPECT_TRUE(changed) << "the window did not change at " << left << "," << top;
    return now;
  }
  // Until the band below the picture shows a caption other than `before`,
  // drawn whole: its panel's frame as wide along its last row as along its first.
  std::vector<uint32_t> wait_for_caption(testing::Child& child, const std::string& window,
                                         const std::vector<uint32_t>& before, bool& over_title) {
    std::vector<uint32_t> now;
    const bool changed = testing::wait_for_screen(child, xwd, display, window, [&](const testing::Screenshot& s) {
      if (s.height < 520) return false;
      // The panel's top and bottom frame rows, down the band's middle.
      int top = -1, bottom = -1;
      for (int y = 480; y < 520; ++y)
        if (s.at(320, y) == 0x555555) (top < 0 ? top : bottom) = y;
      if (top < 0 || bottom < 0) return false;
      for (int x = 0; x < 640; ++x)
        if ((s.at(x, top) == 0x555555) != (s.at(x, bottom) == 0x555555)) return false;
      now = area(s, 0, 480, 640, 40);
      // No walk has shown its increment at the top right yet: the first
      // caption, over the title, before any hold.
      over_title = !lit(s, 530, 0, 110, 16);
      return now != before;
    });
    EXPECT_TRUE(changed) << "no new caption";
    return now;
  }
  // Closes the window, then replays its recorded keys headless: the replay's
  // picture must be the window's last, and its readout is returned.
  std::string close_and_replay(testing::Child& child, const std::string& window, const char* binary,
                               const fs::path& keys, const fs::path& gif) {
    EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
    EXPECT_TRUE(child.wait_for(milliseconds(10000)));
    EXPECT_EQ(child.status(), 0) << child.err();
    const fs::path shot = folder.path() / fs::path("replay.png");
    const testing::ProcessResult replay = testing::run_process(
        {binary, "--headless", "--script", keys.string(), "--shot", shot.string(), "--readout", "-"});
    EXPECT_EQ(replay.status, 0) << replay.err << testing::read_file(keys);
    const testing::GifMovie movie = testing::read_gif(gif.string());
    EXPECT_TRUE(movie.ok) << movie.error;
    const testing::IndexedImage picture = testing::read_indexed_png(shot.string());
    EXPECT_TRUE(picture.ok);
    if (!movie.ok || !picture.ok || movie.frames.empty()) return replay.out;
    size_t differing = 0;
    for (size_t i = 0; i < picture.indices.size(); ++i) differing += picture.indices[i] != movie.frames.back().picture[i];
    EXPECT_EQ(differing, 0u) << "the replay's picture is not the window's\n" << testing::read_file(keys);
    return replay.out;
  }
};

std::vector<std::string> typed_angles(const std::string& readout) {
  std::vector<std::string> out;
  std::istringstream in(readout);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j["event"] == "walk") out.push_back(j["typed"]);
  }
  return out;
}

TEST_F(WindowLessons, ALessonGoesOnAtEachPageDownAndItsRecordingReplaysToTheSamePicture) {
  const fs::path keys = folder.path() / fs::path("keys.txt"), gif = folder.path() / fs::path("lesson.gif");
  testing::Child child({ANGLESTEP_BIN_EN, "--scale", "1", "--no-config", "--lesson", "closing", "--record-keys",
                        keys.string(), "--gif", gif.string()},
                       env());
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  // The captions' band below the picture: each new caption is the lesson's
  // word that it holds there.
  // Each caption but the first (over the title) comes just before a hold.
  std::vector<uint32_t> caption;
  for (int hold = 0; hold < 4; ++hold) {
    SCOPED_TRACE("hold " + std::to_string(hold + 1));
    bool over_title = true;
    while (over_title && !HasFailure()) caption = wait_for_caption(child, window, caption, over_title);
    ASSERT_FALSE(HasFailure());
    // A key of the program's is kept from it while the lesson plays.
    if (hold == 1) {
      ASSERT_EQ(type(window, {"key", "Escape"}), 0);
    }
    ASSERT_EQ(type(window, {"key", "Next"}), 0);
  }
  const std::string readout = close_and_replay(child, window, ANGLESTEP_BIN_EN, keys, gif);
  EXPECT_EQ(typed_angles(readout), (std::vector<std::string>{"90", "72", "60.5", "60.5"}));
}

// PageUp goes back to the hold before: the program runs again from its
// start, out of sight, and the window shows the picture it had there. The
// expectation is a headless run of the lesson cut after that hold's `next`:
// where the figure has closed, the picture the window holds at it. The
// run's --record-keys is of the run the window shows after going back: it
// replays headless to the window's last picture, each walk typed once.
TEST_F(WindowLessons, PageUpGoesBackToThePictureOfTheHoldBeforeAndTheRecordingReplaysIt) {
  const std::string lesson = testing::read_file(fs::path(ANGLESTEP_SOURCE_DIR) / "lessons" / "en" / "closing.keys");
  // The picture headless gives at hold `hold` (from 1), as the window's colours.
  auto picture_at_hold = [&](int hold) {
    size_t cut = 0;
    for (int n = 0; n < hold; ++n) cut = lesson.find("\nnext\n", cut) + 6;
    const fs::path script = folder.path() / fs::path("to-hold-" + std::to_string(hold) + ".keys");
    const fs::path shot = folder.path() / fs::path("hold-" + std::to_string(hold) + ".png");
    testing::write_file(script, lesson.substr(0, cut));
    const testing::ProcessResult r =
        testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", script.string(), "--shot", shot.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const testing::IndexedImage png = testing::read_indexed_png(shot.string());
    EXPECT_TRUE(png.ok);
    std::vector<uint32_t> rgb;
    for (const uint8_t i : png.indices) {
      const Rgb& c = palette_rgb[i];
      rgb.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
    return rgb;
  };
  const std::vector<uint32_t> at_hold[] = {{}, picture_at_hold(1), picture_at_hold(2), picture_at_hold(3)};
  ASSERT_FALSE(HasFailure());
  // The speed's notices go at once: nothing but the picture over it.
  std::vector<std::string> environment = env();
  environment.push_back("ANGLESTEP_NOTICE_MS=0");
  const fs::path keys = folder.path() / fs::path("keys.txt"), gif = folder.path() / fs::path("lesson.gif");
  testing::Child child({ANGLESTEP_BIN_EN, "--scale", "1", "--no-config", "--lesson", "closing", "--record-keys",
                        keys.string(), "--gif", gif.string()},
                       environment);
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  auto wait_for_picture = [&](int hold) {
    std::optional<testing::Screenshot> last;
    const bool seen = testing::wait_for_screen(
        child, xwd, display, window,
        [&](const testing::Screenshot& s) { return area(s, 0, 0, 640, 480) == at_hold[hold]; }, testing::stage_limit,
        &last);
    // Where the last look differed, to tell what the window showed instead.
    int left = 640, top = 480, right = -1, bottom = -1;
    if (!seen && last) {
      const std::vector<uint32_t> shown = area(*last, 0, 0, 640, 480);
      for (size_t i = 0; i < shown.size() && i < at_hold[hold].size(); ++i)
        if (shown[i] != at_hold[hold][i]) {
          const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_TRUE(seen) << "the window never showed the picture of hold " << hold << "; it differed within " << left
                      << "," << top << " to " << right << "," << bottom;
  };
  // On to the fourth hold, each reached in turn: its caption comes just
  // before it holds.
  std::vector<uint32_t> caption;
  for (int hold = 1; hold <= 4; ++hold) {
    SCOPED_TRACE("forward to hold " + std::to_string(hold));
    bool over_title = true;
    while (over_title && !HasFailure()) caption = wait_for_caption(child, window, caption, over_title);
    ASSERT_FALSE(HasFailure());
    if (hold == 4) break;
    // The step count the slow walk shows in large type over the picture
    // is put away, for this walk and the rest.
    if (hold == 1) {
      ASSERT_EQ(type(window, {"key", "ctrl+Insert"}), 0);
    }
    wait_for_picture(hold);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(type(window, {"key", "Next"}), 0);
  }
  // Back twice, then on again: each hold's own picture.
  const std::pair<const char*, int> steps[] = {{"Prior", 3}, {"Prior", 2}, {"Next", 3}};
  for (const auto& [key, hold] : steps) {
    SCOPED_TRACE(std::string(key) + " to hold " + std::to_string(hold));
    ASSERT_EQ(type(window, {"key", key}), 0);
    wait_for_picture(hold);
    ASSERT_FALSE(HasFailure());
  }
  const std::string readout = close_and_replay(child, window, ANGLESTEP_BIN_EN, keys, gif);
  EXPECT_EQ(typed_angles(readout), (std::vector<std::string>{"90", "72", "60.5"}));
}

// Angles typed for the user, by a nudge (Ctrl+Up, Ctrl+Shift+Down) or from
// the list of angles to try (Ctrl+F2 and a digit, at the title too), go
// through the keyboard: each starts a new walk, and the recording replays
// them all.
TEST_F(WindowLessons, AnglesTypedForTheUserReplayFromTheRecording) {
  struct Case {
    const char* binary;
    // xdotool's words; after each, a new walk shows a new increment.
    std::vector<std::vector<std::string>> typing;
    std::vector<std::string> walks;
  } cases[] = {
      {ANGLESTEP_BIN_EN,
       {{"key", "x", "6", "0", "period", "5", "Return", "period", "Return"}, {"key", "ctrl+Up"},
        {"key", "ctrl+shift+Down"}},
       {"60.5", "60.6", "60.59"}},
      {ANGLESTEP_BIN_NL, {{"key", "ctrl+F2", "3"}, {"key", "ctrl+F2", "6"}}, {"60.5", "137.50776405"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary);
    const fs::path keys = folder.path() / fs::path("keys.txt"), gif = folder.path() / fs::path("typed.gif");
    testing::Child child(
        {c.binary, "--scale", "1", "--no-config", "--record-keys", keys.string(), "--gif", gif.string()}, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    // The key wait's prompt: the title's tune is over and keys go to the program.
    ASSERT_TRUE(testing::wait_for_screen(child, xwd, display, window,
                                         [](const testing::Screenshot& s) { return lit(s, 215, 416, 140, 16); }));
    // A walk shows its increment at the top right.
    std::vector<uint32_t> increment;
    for (const auto& words : c.typing) {
      ASSERT_EQ(type(window, words), 0);
      increment = wait_for_change(child, window, 530, 0, 110, 16, increment);
      ASSERT_FALSE(HasFailure());
    }
    const std::string readout = close_and_replay(child, window, c.binary, keys, gif);
    EXPECT_EQ(typed_angles(readout), c.walks);
    fs::remove(keys);
    fs::remove(gif);
  }
}

}  // namespace
}  // namespace anglestep
