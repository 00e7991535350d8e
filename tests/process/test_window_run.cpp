// The deliverables in a real window on a private X server: what the screen
// shows is the picture scaled up, keys typed into the window drive the
// walk, and the tunes come out of the real audio path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/text/palette.h"
#include "platform/platform.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/tone.h"
#include "tests/process/window_on_xvfb.h"
#include "tests/process/xvfb.h"
#include "tests/process/xwd.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class WindowRun : public testing::WindowOnXvfb {
 protected:
  bool wait_for_screen(testing::Child& child, const std::string& window,
                       const std::function<bool(const testing::Screenshot&)>& seen,
                       std::optional<testing::Screenshot>* last = nullptr) {
    return testing::wait_for_screen(child, xwd, display, window, seen, testing::stage_limit, last);
  }
  // At scale 1: the angle is asked at the top left, and the title's
  // credits are gone.
  static bool asking(const testing::Screenshot& s) {
    return s.width == 640 && lit(s, 0, 0, 80, 16) && !lit(s, 200, 368, 220, 16);
  }
  // Pixels of the window that differ from the picture scaled up (window
  // and picture exactly `scale` times apart, as at the start), with the
  // band the window keeps below it for notices black.
  static long mismatches(const testing::Screenshot& shot, const testing::IndexedImage& picture, int scale) {
    long wrong = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const Rgb c = y < 480 * scale ? palette_rgb[picture.at(x / scale, y / scale)] : Rgb{0, 0, 0};
        wrong += shot.at(x, y) != ((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
      }
    return wrong;
  }
};

TEST_F(WindowRun, ScreenShowsThePictureScaledUpAndClosingEndsWith0) {
  const fs::path dir = folder.path(), shot = dir / "walk.png", script = dir / "keys.txt";
  // The English walk at 90 visits four pixels and then only repaints them:
  // the picture stands still for the screenshot. The picture comes through
  // a FIFO: its arrival is the run's word that it got there.
  testing::StageMarker picture_came(shot);
  testing::write_file(script, "key x\ntype \"90\\r.\\r\"\nidle 8\nshot " + shot.string() + "\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--scale", "2", "--script", script.string()}, env());
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  ASSERT_TRUE(picture_came.wait(child)) << child.err();
  const testing::IndexedImage picture = testing::decode_indexed_png(picture_came.picture());
  ASSERT_TRUE(picture.ok);
  for (auto [x, y] : {std::pair{520, 240}, {300, 460}, {80, 240}, {300, 20}}) EXPECT_EQ(picture.at(x, y), 11);
  // Presentation follows within a frame or two.
  std::optional<testing::Screenshot> screen;
  EXPECT_TRUE(wait_for_screen(
      child, window,
      [&](const testing::Screenshot& s) { return s.width == 1280 && s.height == 1024 && mismatches(s, picture, 2) == 0; },
      &screen));
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->width, 1280);
  EXPECT_EQ(screen->height, 1024);
  EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
  ASSERT_TRUE(child.wait_for(milliseconds(3000)));
  EXPECT_EQ(child.status(), 0) << child.err();
  EXPECT_EQ(child.out(), "");
}

TEST_F(WindowRun, KeysTypedIntoTheWindowDriveTheWalk) {
  const fs::path dir = folder.path();
  testing::Child child({ANGLESTEP_BIN_NL, "--scale", "1"}, env());
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  // Any key ends the key wait; then 90 with dots, as a user types it.
  auto type = [&](const std::vector<std::string>& words) { return WindowOnXvfb::type(window, words); };
  // Each answer is typed once the window asks for it.
  ASSERT_EQ(type({"key", "F1"}), 0);
  ASSERT_TRUE(wait_for_screen(child, window, asking)) << child.err();
  ASSERT_EQ(type({"type", "--delay", "30", "91"}), 0);
  ASSERT_EQ(type({"key", "BackSpace", "0", "Return", "period", "Return"}), 0);
  // The Dutch first walk starts from 365 degrees.
  auto four_dots = [](const testing::Screenshot& s) {
    int lit = 0;
    for (auto [x, y] : {std::pair{281, 459}, {81, 221}, {319, 21}, {519, 259}}) lit += s.at(x, y) == 0x55FFFF;
    return s.width == 640 && lit == 4;
  };
  EXPECT_TRUE(wait_for_screen(child, window, four_dots)) << child.err();
  ASSERT_EQ(type({"key", "Escape"}), 0);
  ASSERT_TRUE(wait_for_screen(child, window, asking)) << child.err();
  ASSERT_EQ(type({"key", "0", "Return"}), 0);
  ASSERT_TRUE(child.wait_for(milliseconds(5000))) << "answering 0 did not end the run";
  EXPECT_EQ(child.status(), 0) << child.err();
}

TEST_F(WindowRun, DiskAudioDriverCarriesTheTunesAtTheirPitches) {
  const fs::path dir = folder.path(), raw = dir / "speaker.raw", script = dir / "keys.txt";
  testing::write_file(script, "key x\ntype \"0\\r\"\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--script", script.string()},
                       {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
                        "SDL_DISKAUDIOFILE=" + raw.string()});
  ASSERT_TRUE(child.wait_for(milliseconds(15000))) << "the run did not end";
  EXPECT_EQ(child.status(), 0) << child.err();
  // 48 kHz, 16-bit mono, in the machine's byte order.
  const std::string bytes = testing::read_file(raw);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  size_t start = 0;
  while (start < samples.size() && std::abs(samples[start]) < 200) ++start;
  ASSERT_LT(start, samples.size()) << "no sound at all";
  // The first note's sounded part lasts 84 ms: measure its middle.
  EXPECT_NEAR(testing::frequency(samples, start + 480, start + 3600), 1193180.0 / 2259, 1.0);
  // The jingle lasts 0.85 s; the beep (1188 Hz) comes after the key.
  size_t beep = start + 48000;
  while (beep < samples.size() && std::abs(samples[beep]) < 200) ++beep;
  ASSERT_LT(beep, samples.size()) << "no beep";
  EXPECT_NEAR(testing::frequency(samples, beep + 480, beep + 6000), 1193180.0 / 1004, 1.0);
}

}  // namespace
}  // namespace anglestep
