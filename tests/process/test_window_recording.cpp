// Recordings in a real window on the tests' private X server: what the
// user types, recorded with --record-keys, replays headless to the very
// picture the window ended with (the last frame of its --gif); the
// recording hotkey saves a GIF named like a saved picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/gif_read.h"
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

class WindowRecording : public testing::WindowOnXvfb {
 protected:
  // Until the window (at scale 1) shows what `seen` looks for.
  bool wait_for(testing::Child& child, const std::string& window, bool (*seen)(const testing::Screenshot&)) {
    return testing::wait_for_screen(child, xwd, display, window,
                                    [&](const testing::Screenshot& s) { return s.width == 640 && seen(s); });
  }
  // The key wait's prompt, below the credits: the title's tune is over and
  // keys go to the program.
  static bool key_prompt(const testing::Screenshot& s) { return lit(s, 215, 416, 140, 16); }
  // The title is gone (its prompt and credits, where a walk of dots never
  // comes) and a walk shows its increment at the top right.
  static bool walking(const testing::Screenshot& s) {
    return !lit(s, 215, 416, 140, 16) && !lit(s, 200, 368, 220, 16) && lit(s, 530, 0, 110, 16);
  }
};

TEST_F(WindowRecording, KeysTypedIntoTheWindowReplayHeadlessToTheSamePicture) {
  struct Case {
    const char* binary;
    std::vector<std::vector<std::string>> typing;  // xdotool words, a pause after each
  };
  const std::vector<Case> all = {
      {ANGLESTEP_BIN_EN, {{"key", "x"}, {"type", "60.5"}, {"key", "Return", "period", "Return"}, {"key", "space"},
                          {"key", "Escape"}, {"type", "3.14"}, {"key", "Return", "period", "Return"}}},
      {ANGLESTEP_BIN_NL, {{"key", "F1"}, {"type", "121"}, {"key", "BackSpace", "0", "Return", "period", "Return"}}},
  };
  for (const Case& c : all) {
    SCOPED_TRACE(c.binary);
    const fs::path dir = folder.path(), keys = dir / "keys.txt", gif = dir / "window.gif", shot = dir / "replay.png";
    testing::Child child({c.binary, "--scale", "1", "--record-keys", keys.string(), "--gif", gif.string()}, env());
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    ASSERT_TRUE(wait_for(child, window, key_prompt));
    for (const auto& words : c.typing) {
      ASSERT_EQ(type(window, words), 0);
      // Keys at different moments, so that the recording holds looks
      // between them; a deliberate pause, not a wait for the run: the
      // replay must match whatever the gap came to.
      std::this_thread::sleep_for(milliseconds(150));
    }
    // Closed while walking: the run ends at a look at the keyboard, which
    // is where a replay of its keys ends too.
    ASSERT_TRUE(wait_for(child, window, walking));
    EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
    ASSERT_TRUE(child.wait_for(milliseconds(5000)));
    ASSERT_EQ(child.status(), 0) << child.err();

    const testing::ProcessResult replay =
        testing::run_process({c.binary, "--headless", "--script", keys.string(), "--shot", shot.string()});
    ASSERT_EQ(replay.status, 0) << replay.err << testing::read_file(keys);
    const testing::GifMovie movie = testing::read_gif(gif.string());
    ASSERT_TRUE(movie.ok) << movie.error;
    const testing::IndexedImage picture = testing::read_indexed_png(shot.string());
    ASSERT_TRUE(picture.ok);
    size_t differing = 0;
    for (size_t i = 0; i < picture.indices.size(); ++i) differing += picture.indices[i] != movie.frames.back().picture[i];
    EXPECT_EQ(differing, 0u) << "the replay's picture is not the window's\n" << testing::read_file(keys);
    fs::remove(keys);
    fs::remove(gif);
  }
}

TEST_F(WindowRecording, TheHotkeyStartsAndStopsAGifNamedLikeASavedPicture) {
  const fs::path dir = folder.path();
  // The child's own folder is where the recording goes.
  testing::Child child({"/bin/sh", "-c", "cd '" + dir.string() + "' && exec '" + ANGLESTEP_BIN_EN + "' --scale 1"}, env());
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  // The title says "recording" from the first Ctrl+F7 until the GIF is
  // saved and the word said.
  auto recording = [](const std::string& title) { return title.find("recording") != std::string::npos; };
  ASSERT_EQ(type(window, {"key", "ctrl+F7"}), 0);
  ASSERT_TRUE(testing::wait_for_title(display, window, recording, child.exit_fd())) << child.err();
  ASSERT_EQ(type(window, {"key", "x"}), 0);
  ASSERT_EQ(type(window, {"type", "90"}), 0);
  ASSERT_EQ(type(window, {"key", "Return", "period", "Return"}), 0);
  ASSERT_TRUE(wait_for(child, window, walking));
  ASSERT_EQ(type(window, {"key", "ctrl+F7"}), 0);
  ASSERT_TRUE(testing::wait_for_title(display, window, std::not_fn(recording), child.exit_fd())) << child.err();
  // The word on standard error says where it went.
  std::string saved;
  std::smatch m;
  const std::string err = child.err();
  if (std::regex_search(err, m, std::regex("recording saved as (\\S+\\.gif)"))) saved = m[1];
  ASSERT_FALSE(saved.empty()) << err;
  EXPECT_NE(child.err().find("recording a GIF"), std::string::npos) << child.err();
  EXPECT_TRUE(std::regex_match(fs::path(saved).filename().string(),
                               std::regex("anglestep-en-[0-9]{8}T[0-9]{6}\\.gif")))
      << saved;
  EXPECT_EQ(fs::path(saved).parent_path(), dir);
  const testing::GifMovie movie = testing::read_gif(saved);
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_GE(movie.frames.size(), 2u) << "the title and the walk";
  EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
  ASSERT_TRUE(child.wait_for(milliseconds(5000)));
  EXPECT_EQ(child.status(), 0) << child.err();
}

}  // namespace
}  // namespace anglestep
