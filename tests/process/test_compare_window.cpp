// Two programs side by side in one window on the tests' X server: walks
// begun together show the same step count at every present, each side's
// picture is the one a single run of its keys draws at that step, and a
// screen too small for two pictures is said in one line.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/compare/keyboard_focus.h"
#include "platform/sdl/sdl_compare_window.h"
#include "program/program.h"
#include "tests/headless_run.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"
#include "tests/process/tone.h"
#include "platform/text/text_picture.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

// A missing X server skips the test, except where the tests must all run.
#define NEED_X_SERVER(server)                                                         \
  do {                                                                                \
    if (!(server).running()) {                                                        \
      if (std::getenv("CI")) FAIL() << (server).problem();                            \
      GTEST_SKIP() << (server).problem();                                             \
    }                                                                                 \
  } while (0)

// The window of two opens in this process, on the tests' shared server.
#define USE_SHARED_X_SERVER()                            \
  do {                                                   \
    testing::Xvfb& server = testing::Xvfb::shared();     \
    NEED_X_SERVER(server);                               \
    setenv("DISPLAY", server.display().c_str(), 1);      \
    setenv("SDL_VIDEODRIVER", "x11", 1);                 \
    unsetenv("WAYLAND_DISPLAY");                         \
  } while (0)

int run_english(Platform& platform) {
  Console con(platform);
  try {
    run_program(con, edition_en());
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

// A single headless run of a walk of `angle` stopped after `steps` steps:
// its picture (the idle that gives that many steps is found by trying).
std::vector<uint8_t> single_run_at(const std::string& angle, uint64_t steps) {
  for (uint64_t idle = steps > 2 ? steps - 2 : 0; idle <= steps + 1; ++idle) {
    auto run = testing::run_program_headless(edition_en(), "key x\ntype \"" + angle + "\\r.\\r\"\nidle " +
                                                               std::to_string(idle) + "\n");
    if (run->platform->walk_snapshot().steps == steps)
      return std::vector<uint8_t>(run->platform->pixels(), run->platform->pixels() + screen_width * screen_height);
  }
  ADD_FAILURE() << "no single run of " << angle << " stops at " << steps << " steps";
  return {};
}

std::vector<uint8_t> half_of(const std::vector<uint8_t>& wide, Side side) {
  std::vector<uint8_t> half(size_t(screen_width) * screen_height);
  const size_t offset = side == Side::left ? 0 : screen_width;
  for (int y = 0; y < screen_height; ++y)
    std::copy_n(wide.begin() + y * side_by_side_width + offset, screen_width, half.begin() + y * screen_width);
  return half;
}

TEST(CompareWindow, WalksBegunTogetherAreInStepAtEveryPresentAndEachPictureIsTheSingleRuns) {
  USE_SHARED_X_SERVER();
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "both.keys";
  // The answers typed apart, their Enter keys linked: the walks begin together.
  testing::write_file(keys, "side both\nkey x\ntype \"60.5\"\nside right\ntype \"0001\"\nside both\ntype \"\\r.\\r\"\n");
  Options options;
  options.compare = true;
  options.no_config = true;
  options.script = keys.string();
  options.scale = 1;
  SdlCompareWindow window(options, "anglestep-en");
  int together = 0;
  std::vector<std::string> out_of_step;
  std::vector<uint8_t> last_shown;
  uint64_t last_steps = 0;
  int unsettled = 0;
  window.on_present = [&](const SdlCompareWindow::Present& p) {
    if (!(p.walking[0] && p.walking[1])) return;
    // A side the machine did not run within the present's wait is shown as
    // it is rather than freeze the window; the promise is for the others.
    if (!p.settled) {
      ++unsettled;
      return;
    }
    ++together;
    if (p.steps[0] != p.steps[1])
      out_of_step.push_back(std::to_string(p.steps[0]) + " against " + std::to_string(p.steps[1]));
    last_shown = window.shown();
    last_steps = p.steps[0];
    if (together == 40) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  window.run([](Platform& platform, Side) { return run_english(platform); });
  EXPECT_GE(together, 40);
  EXPECT_TRUE(out_of_step.empty()) << out_of_step.size() << " presents out of step, the first " << out_of_step[0]
                                   << " (" << unsettled << " not settled)";
  ASSERT_GT(last_steps, 100u);
  EXPECT_EQ(half_of(last_shown, Side::left), single_run_at("60.5", last_steps));
  EXPECT_EQ(half_of(last_shown, Side::right), single_run_at("60.50001", last_steps));
}

// The band's line says when the two walks' points first landed on
// different pixels: for 60.5 beside 60.50001 at step 327 (the headless
// readout's figure, checked there against single runs).
TEST(CompareWindow, TheBandSaysAfterHowManyStepsTheWalksParted) {
  USE_SHARED_X_SERVER();
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "both.keys";
  testing::write_file(keys, "compare\nside both\nkey x\ntype \"60.5\"\nside right\ntype \"0001\"\nside both\n"
                            "say \"Watch\"\ntype \"\\r.\\r\"\n");
  Options options;
  options.no_config = true;
  options.script = keys.string();
  options.scale = 1;
  options.speed = 600;  // ten steps a present: some before they part
  SdlCompareWindow window(options, "anglestep-en");
  std::vector<uint8_t> text_before, text_after;
  window.on_present = [&](const SdlCompareWindow::Present& p) {
    if (!(p.walking[0] && p.walking[1] && p.settled)) return;
    if (p.steps[0] < 300 && text_before.empty() && p.steps[0] > 0) text_before = window.band_text();
    if (p.steps[0] < 500) return;
    text_after = window.band_text();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  window.run([](Platform& platform, Side) { return run_english(platform); });
  // Made here from the words and the font: the caption at the left, the
  // figure at the right.
  std::vector<uint8_t> caption(size_t(side_by_side_width) * 16, 0);
  draw_text(caption.data(), side_by_side_width, 8, 0, "Watch", 15);
  std::vector<uint8_t> apart = caption;
  const std::string said = "apart after 327 steps";
  draw_text(apart.data(), side_by_side_width, side_by_side_width - 8 - 8 * int(said.size()), 0, said, 11);
  ASSERT_FALSE(text_before.empty()) << "no present of both walking before step 300";
  EXPECT_TRUE(text_before == caption) << "before the walks part the line holds only the caption";
  ASSERT_FALSE(text_after.empty());
  EXPECT_TRUE(text_after == apart) << "the line does not say apart after 327 steps";
}

// Both programs sound on the window's one device, each when it plays:
// the right's beep after its key, the left's seconds later after its own.
TEST(CompareWindow, BothSidesSoundOnTheOneDevice) {
  testing::Xvfb& server = testing::Xvfb::shared();
  NEED_X_SERVER(server);
  testing::TempFolder folder;
  const fs::path dir = folder.path(), raw = dir / "speaker.raw", keys = dir / "two.keys";
  testing::write_file(keys, "compare\nside right\nkey x\ntype \"0\\r\"\nside left\nwait 3\nkey x\ntype \"0\\r\"\n");
  const testing::ProcessResult r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--no-config", "--script", keys.string()},
      {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
       "SDL_DISKAUDIOFILE=" + raw.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // 48 kHz, 16-bit mono, in the machine's byte order.
  const std::string bytes = testing::read_file(raw);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto sound_from = [&](size_t from) {
    while (from < samples.size() && std::abs(samples[from]) < 200) ++from;
    return from;
  };
  const auto silence_from = [&](size_t from) {  // a tenth of a second of it
    for (size_t quiet = 0; from < samples.size() && quiet < 4800; ++from)
      quiet = std::abs(samples[from]) < 200 ? quiet + 1 : 0;
    return from;
  };
  const size_t start = sound_from(0);
  ASSERT_LT(start, samples.size()) << "no sound at all";
  // The two title tunes sound together for 0.85 s; the right's beep follows.
  const size_t right_beep = sound_from(start + 48000);
  ASSERT_LT(right_beep + 6000, samples.size()) << "no beep from the right";
  EXPECT_NEAR(testing::frequency(samples, right_beep + 480, right_beep + 6000), 1193180.0 / 1004, 1.0);
  const size_t left_beep = sound_from(silence_from(right_beep));
  ASSERT_LT(left_beep + 6000, samples.size()) << "no beep from the left";
  EXPECT_GT(left_beep - right_beep, size_t{48000} * 3 / 2) << "the left's beep came with the right's";
  EXPECT_NEAR(testing::frequency(samples, left_beep + 480, left_beep + 6000), 1193180.0 / 1004, 1.0);
}

void push(SDL_Event event) { SDL_PushEvent(&event); }

void push_key(SDL_Scancode key, uint16_t modifiers) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = key;
  down.key.keysym.mod = modifiers;
  push(down);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  push(up);
}

// A press and its release (SDL stamps the time as it takes them: how
// long a press was held is the table test's); `drag` moves it on the way.
void push_press(int x, int y, int drag) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.x = x;
  down.button.y = y;
  push(down);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = x + drag;
  motion.motion.y = y;
  if (drag) push(motion);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.x = x + drag;
  push(up);
}

// A lesson of two holds at its next until PageDown, for both sides.
TEST(CompareWindow, PageDownGoesOnFromALessonsHold) {
  USE_SHARED_X_SERVER();
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "lesson.keys";
  testing::write_file(keys, "# Two\ncompare\nsay \"One\"\nnext\nsay \"Two\"\nnext\n");
  Options options;
  options.no_config = true;
  options.script = keys.string();
  options.scale = 1;
  SdlCompareWindow window(options, "anglestep-en");
  const auto line_of = [](const std::string& caption) {
    std::vector<uint8_t> line(size_t(side_by_side_width) * 16, 0);
    draw_text(line.data(), side_by_side_width, 8, 0, caption, 15);
    return line;
  };
  const std::vector<uint8_t> one = line_of("One"), two = line_of("Two");
  int presents_held = 0;
  bool went_on = false, saw_two = false;
  // The title blinks, so presents go on while the hold lasts: three of
  // them still on the first caption, and then PageDown.
  window.on_present = [&](const SdlCompareWindow::Present&) {
    if (window.band_text() == one && !went_on && ++presents_held == 3) {
      went_on = true;
      push_key(SDL_SCANCODE_PAGEDOWN, 0);
    }
    if (window.band_text() != two || saw_two) return;
    saw_two = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  window.run([](Platform& platform, Side) { return run_english(platform); });
  EXPECT_TRUE(went_on) << "the first caption never showed";
  EXPECT_TRUE(saw_two) << "PageDown did not go on from the hold";
}

// A lesson of two as docs/lessons.md shows one: its idle begins where both
// programs took the keys before it, so the walks stop near the 300 steps
// of its caption, and before the step where the two part (327).
TEST(CompareWindow, ALessonsIdleCountsFromWhereTheKeysWereTaken) {
  USE_SHARED_X_SERVER();
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "lesson.keys";
  testing::write_file(keys, "compare\nside both\nspeed 200\nkey x\ntype \"60.5\"\nside right\ntype \"0001\"\n"
                            "side both\ntype \"\\r.\\r\"\nidle 299\nkey a\nsay \"300\"\nnext\n");
  Options options;
  options.no_config = true;
  options.script = keys.string();
  options.scale = 1;
  SdlCompareWindow window(options, "anglestep-en");
  std::vector<uint8_t> said(size_t(side_by_side_width) * 16, 0);
  draw_text(said.data(), side_by_side_width, 8, 0, "300", 15);
  std::optional<SdlCompareWindow::Present> at_caption;
  window.on_present = [&](const SdlCompareWindow::Present& p) {
    if (at_caption || window.band_text() != said) return;
    at_caption = p;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  window.run([](Platform& platform, Side) { return run_english(platform); });
  ASSERT_TRUE(at_caption) << "the caption never showed";
  EXPECT_EQ(at_caption->steps[0], at_caption->steps[1]);
  EXPECT_GE(at_caption->steps[0], 290u);
  EXPECT_LT(at_caption->steps[0], 327u);
}

// Ctrl+Right, Ctrl+Left and taps as the window gets them from SDL.
TEST(CompareWindow, CtrlArrowsAndTapsMoveTheKeyboard) {
  USE_SHARED_X_SERVER();
  Options options;
  options.compare = true;
  options.no_config = true;
  options.scale = 1;
  SdlCompareWindow window(options, "anglestep-en");
  std::vector<KeyboardSide> seen;
  bool pushed = false;
  window.on_present = [&](const SdlCompareWindow::Present&) {
    seen.push_back(window.keyboard());
    if (pushed) return;
    pushed = true;
    // Each step's fault would end elsewhere than on both: a tap on the
    // right picture (right), Ctrl+Right at the end (stays), a press on the
    // left one dragged away (no tap), Ctrl+Left (both), Ctrl+Shift+Left (no move).
    push_press(900, 200, 0);
    push_key(SDL_SCANCODE_RIGHT, KMOD_RCTRL);
    push_press(100, 100, 30);
    push_key(SDL_SCANCODE_LEFT, KMOD_LCTRL);
    push_key(SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
  };
  window.run([](Platform& platform, Side) { return run_english(platform); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), KeyboardSide::left);
  EXPECT_EQ(window.keyboard(), KeyboardSide::both);
}

// --compare, and a script whose first step is compare (which opens the
// window of two as --compare does).
TEST(CompareWindow, ASmallScreenIsSaidInOneLineAndNothingStarts) {
  testing::Xvfb server(800, 600);
  NEED_X_SERVER(server);
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "two.keys";
  testing::write_file(keys, "compare\nkey x\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--compare"}, std::vector<std::string>{"--script", keys.string()}}) {
    std::vector<std::string> argv = {ANGLESTEP_BIN_NL, "--no-config"};
    argv.insert(argv.end(), args.begin(), args.end());
    SCOPED_TRACE(args.front());
    const testing::ProcessResult r = testing::run_process(
        argv, {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "anglestep-nl: twee beelden naast elkaar vragen 1280 x 504 pixels scherm; dit scherm heeft 800 x 600\n");
  }
}

TEST(CompareWindow, WhatOnlyTheWindowOfOneHasIsSaidInOneLineBeforeAnyWindow) {
  testing::TempFolder folder;
  const std::string gif = (fs::path(folder.path()) / "two.gif").string();
  const testing::ProcessResult r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--compare", "--no-config", "--gif", gif, "--readout-strip"}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "anglestep-en: --gif and --readout-strip: the window of two programs side by side has none (headless, "
            "--gif records both)\n");
  EXPECT_FALSE(fs::exists(gif));
}

}  // namespace
}  // namespace anglestep
