// The readout strip beside the picture, as the X server shows the window:
// off at first, on with --readout-strip, Ctrl+F6 between; the picture
// beside it unchanged; the text read back glyph by glyph.
#ifdef ANGLESTEP_HAVE_SDL

#include "console/font.h"
#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

constexpr int strip_width = 320;  // 38 cells and a cell's margin either side

class SdlReadoutStrip : public SdlWindowTest {
 protected:
  void open_with_strip(bool strip, const char* language) {
    Options options;
    options.scale = 1;
    options.readout_strip = strip;
    options.hint = false;
    options.language = language;
    open_with(options);
    SDL_SetWindowPosition(platform_->window(), 0, 0);
  }

  // Walk 1 of 60.5 from -60.5, as the English edition starts it, 720 steps on.
  void walk_720_steps_of_60_5() {
    platform_->walk_began({"60.5", 60.5, WalkStyle::dots, -60.5, 220});
    platform_->walk_snapshot().steps = 720;
    platform_->walk_snapshot().angle = -60.5 + 720 * 60.5;
  }

  // The strip's text rows, each cell matched against the font in light grey
  // on black ('?' where no glyph matches); trailing blanks dropped.
  static std::vector<std::string> strip_text(const Screenshot& shot) {
    const uint32_t ink = 0xAAAAAA;
    std::vector<std::string> rows;
    for (int row = 0; row < screen_height / 16; ++row) {
      std::string text;
      for (int cell = 0; cell < 38; ++cell) {
        const int x0 = screen_width + 8 + cell * 8, y0 = row * 16;
        char found = '?';
        for (int code = 32; code < 256 && found == '?'; ++code) {
          bool same = true;
          for (int y = 0; y < 16 && same; ++y)
            for (int x = 0; x < 8 && same; ++x) {
              const bool lit = font_8x16[code * 16 + y] & (0x80 >> x);
              same = shot.at(x0 + x, y0 + y) == (lit ? ink : 0u);
            }
          if (same) found = static_cast<char>(code);
        }
        text += found;
      }
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  // The picture's part of the window is the picture, pixel for pixel.
  void expect_picture_beside_strip(const std::vector<uint8_t>& picture) {
    const std::optional<Screenshot> shot = screenshot();
    ASSERT_TRUE(shot);
    Screenshot left = *shot;
    left.width = screen_width;
    left.rgb.clear();
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x) left.rgb.push_back(shot->at(x, y));
    EXPECT_EQ(mismatches(left, picture.data()), 0);
  }

  // Looks until the window is `width` wide and its strip reads `want`.
  void expect_strip_reads(const std::vector<std::string>& want) {
    std::vector<std::string> got;
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
      run_looks([] { return false; }, std::chrono::milliseconds(40));
      const std::optional<Screenshot> shot = screenshot();
      if (!shot || shot->width != screen_width + strip_width || shot->height != screen_height) continue;
      got = strip_text(*shot);
      if (got == want) return;
    }
    ADD_FAILURE() << "the strip reads:\n" << ::testing::PrintToString(got);
  }
};

// The strip of that walk, worked out by hand.
const std::vector<std::string> walk_720_lines = {
    "typed 60.5 value 60.5 dots",
    "turn 121/720: closes after 720 steps,",
    "121 turns round",
    "continued fraction [0; 5, 1, 19, 6]",
    "convergents 0/1 1/5 1/6 20/119 121/720",
    "steps 720 angle 299.5\xF8 speed 2000/s",
    "running",
    "near returns: 1 +60.5\xF8, 5 -57.5\xF8,",
    "6 +3\xF8, 119 -0.5\xF8, 720 0\xF8",
    "gaps: 720 x 0.5\xF8",
    "stored exactly as typed",
};

TEST_F(SdlReadoutStrip, OnFromTheStartBesideTheUnchangedPictureAndToggledByCtrlF6) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  open_with_strip(true, "en");
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  walk_720_steps_of_60_5();
  expect_strip_reads(walk_720_lines);
  expect_picture_beside_strip(picture);

  // Off: the window is the picture alone again; on: the strip is back.
  xdotool({"key", "ctrl+F6"});
  expect_window_shows_at_scale(picture.data(), 1);
  EXPECT_FALSE(platform_->strip_shown());
  xdotool({"key", "ctrl+F6"});
  expect_strip_reads(walk_720_lines);
}

// With the strip on, the moment's notices are told on its last rows, and
// the picture beside it stays the picture, pixel for pixel, while each
// shows: nothing covers the program's text.
TEST_F(SdlReadoutStrip, NoticesGoInTheStripAndLeaveThePictureWhole) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  open_with_strip(true, "en");
  std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  walk_720_steps_of_60_5();
  expect_strip_reads(walk_720_lines);
  struct Case {
    const char* keys;
    const char* speed;              // in the strip's own line
    std::vector<std::string> told;  // the strip's last rows
  } cases[] = {
      {"ctrl+F12", "5000", {"speed 5000 steps a second"}},
      {"ctrl+F11", "2000", {"speed 2000 steps a second"}},
      {"ctrl+F8", "2000", {"filling the screen (Ctrl+F8: whole", "multiples)"}},
      {"ctrl+F8", "2000", {"whole multiples of the picture", "(Ctrl+F8: fill)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    xdotool({"key", c.keys});
    std::vector<std::string> want = walk_720_lines;
    want[5] = std::string("steps 720 angle 299.5\xF8 speed ") + c.speed + "/s";
    want.resize(screen_height / 16 - c.told.size());
    want.insert(want.end(), c.told.begin(), c.told.end());
    expect_strip_reads(want);
    expect_picture_beside_strip(picture);
    EXPECT_TRUE(platform_->layer_rects().empty()) << "nothing over the picture";
  }
}

TEST_F(SdlReadoutStrip, OffAtFirstThenInTheEditionsLanguage) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  open_with_strip(false, "nl");
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 1);
  xdotool({"key", "ctrl+F6"});
  expect_strip_reads({"Wacht op de eerste wandeling."});
  platform_->walk_began({"90", 90, WalkStyle::radii, 365, 220});
  platform_->walk_snapshot().steps = 4;
  platform_->walk_snapshot().angle = 725;
  platform_->mark_changed();
  expect_strip_reads({
      "getypt 90 waarde 90 stralen",
      "omwenteling 1/4: sluit na 4 stappen,",
      "1 keer rond",
      "kettingbreuk [0; 4]",
      "benaderingen 0/1 1/4",
      "stappen 4 hoek 5\xF8 snelheid 2000/s",
      "loopt",
      "bijna terug: 1 +90\xF8, 4 0\xF8",
      "bogen: 4 x 90\xF8",
      "precies zo opgeslagen als getypt",
  });
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
