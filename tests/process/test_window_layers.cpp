// What the window shows over the picture (the hint, the list of hotkeys,
// the speed, a hold, where a picture was saved) as the X server shows it:
// where it comes, and that the picture is exactly the program's again once
// it has gone.
#ifdef ANGLESTEP_HAVE_SDL

#include "tests/gif_read.h"
#include "tests/png_read.h"
#include "tests/process/run_helpers.h"
#include "tests/process/sdl_fixture.h"
#include "tests/process/window_on_xvfb.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

uint32_t rgb_of(uint8_t index) {
  const Rgb c = palette_rgb[index & 15];
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

class SdlLayerTest : public SdlWindowTest {
 protected:
  // Looks until `n` layers were presented.
  bool layers_shown(size_t n, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return run_looks([&] { return platform_->layer_rects().size() == n && platform_->presented_all(); },
                     limit);
  }
  // What is wrong with the window as `picture` everywhere but inside `r`,
  // where a panel framed in `frame` on `paper` is instead; empty if nothing.
  std::string over_picture(const uint8_t* picture, const SDL_Rect& r, uint8_t frame, uint8_t paper) {
    const std::optional<Screenshot> shot = screenshot();
    if (!shot) return "no screenshot";
    const PictureRect box = letterbox(shot->width, shot->height, 0, false, platform_->band_height());
    int64_t outside_wrong = 0, inside_same = 0, inside = 0;
    for (int y = 0; y < shot->height; ++y)
      for (int x = 0; x < shot->width; ++x) {
        const int sx = static_cast<int>(int64_t{x - box.x} * screen_width / box.w);
        const int sy = static_cast<int>(int64_t{y - box.y} * screen_height / box.h);
        const bool in_picture = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        const uint32_t want = in_picture ? rgb_of(picture[sy * screen_width + sx]) : 0;
        const bool in_layer = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        if (in_layer) {
          ++inside;
          inside_same += shot->at(x, y) == want;
        } else {
          outside_wrong += shot->at(x, y) != want;
        }
      }
    std::string wrong;
    if (outside_wrong != 0) wrong += std::to_string(outside_wrong) + " pixels of the picture beside it wrong; ";
    if (inside_same * 2 >= inside) wrong += "the panel is not there; ";
    if (shot->at(r.x, r.y) != rgb_of(frame) || shot->at(r.x + r.w - 1, r.y + r.h - 1) != rgb_of(frame))
      wrong += "not its frame; ";
    if (shot->at(r.x + 4, r.y + 4) != rgb_of(paper)) wrong += "not its paper; ";
    return wrong;
  }
  // Looks until the window shows the panel over the picture.
  void expect_over_picture(const uint8_t* picture, const SDL_Rect& r, uint8_t frame = 7, uint8_t paper = 1) {
    if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
    std::string wrong;
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    do {
      run_looks([] { return false; }, std::chrono::milliseconds(20));
      wrong = over_picture(picture, r, frame, paper);
    } while (!wrong.empty() && Clock::now() < deadline);
    EXPECT_EQ(wrong, "") << "presentation: " << platform_->presentation();
  }
};

class SdlLayers : public SdlLayerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void use_driver() {
    if (GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  }
};

TEST_P(SdlLayers, TheListOfHotkeysComesAndGoesWithItsKey) {
  use_driver();
  open(2);
  if (GetParam() && platform_->presentation() != GetParam()) GTEST_SKIP() << "no " << GetParam() << " renderer";
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 2);

  xdotool({"key", "ctrl+F1"});
  ASSERT_TRUE(layers_shown(1));
  EXPECT_TRUE(platform_->notices().help());
  const SDL_Rect r = platform_->layer_rects()[0];
  // In the picture's middle, at its scale (the font's cells of 8 x 16 doubled).
  EXPECT_NEAR(r.x + r.w / 2, 640, 8);
  EXPECT_NEAR(r.y + r.h / 2, 480, 16);
  EXPECT_EQ(r.w % 16, 0);
  EXPECT_EQ(r.h % 32, 0);
  EXPECT_GE(r.h, 10 * 32) << "a line for each hotkey";
  expect_over_picture(picture.data(), r);
  // The picture may change under it.
  for (int y = 200; y < 220; ++y) std::memset(platform_->pixels() + y * screen_width + 10, 14, 600);
  platform_->mark_changed();
  std::vector<uint8_t> changed(platform_->pixels(), platform_->pixels() + picture.size());
  run_looks([] { return false; }, std::chrono::milliseconds(100));
  expect_over_picture(changed.data(), r);

  xdotool({"key", "ctrl+F1"});
  ASSERT_TRUE(layers_shown(0));
  expect_window_shows_at_scale(changed.data(), 2);
}

TEST_P(SdlLayers, TheHintComesBelowAndGoesAtTheFirstKeyTyped) {
  use_driver();
  Options options;
  options.scale = 2;
  open_with(options);  // with the hint, as a user starts it
  if (GetParam() && platform_->presentation() != GetParam()) GTEST_SKIP() << "no " << GetParam() << " renderer";
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  ASSERT_TRUE(layers_shown(1));
  const SDL_Rect r = platform_->layer_rects()[0];
  EXPECT_EQ(r.y, 960) << "in the band below the picture, off its text";
  EXPECT_EQ(r.y + r.h, 1024);
  EXPECT_EQ(r.h, 2 * 32) << "one line in its margin";
  EXPECT_NEAR(r.x + r.w / 2, 640, 8);
  expect_over_picture(picture.data(), r);

  EXPECT_EQ(type({"x"}).size(), 1u);
  ASSERT_TRUE(layers_shown(0));
  expect_window_shows_at_scale(picture.data(), 2);
}

TEST_P(SdlLayers, TheSpeedShowsBelowTheProgramsTextAndGoesByItself) {
  use_driver();
  // Its usual two seconds are the notices' table test's; here it lasts 400 ms.
  ::setenv("ANGLESTEP_NOTICE_MS", "400", 1);
  open(1);
  ::unsetenv("ANGLESTEP_NOTICE_MS");
  if (GetParam() && platform_->presentation() != GetParam()) GTEST_SKIP() << "no " << GetParam() << " renderer";
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 1);
  xdotool({"key", "ctrl+F12"});
  const auto from = Clock::now();
  ASSERT_TRUE(layers_shown(1));
  EXPECT_EQ(platform_->speed(), 5000u);
  const SDL_Rect r = platform_->layer_rects()[0];
  // The program's text keeps to the rows above (the prompt and the answer
  // from the top, the increment at the top right, the title down to row 26).
  EXPECT_EQ(r.y, 480) << "in the band below the picture";
  EXPECT_EQ(r.y + r.h, 512);
  EXPECT_EQ(r.h, 2 * 16) << "one line in its margin";
  expect_over_picture(picture.data(), r);
  ASSERT_TRUE(layers_shown(0, std::chrono::milliseconds(8000)));
  EXPECT_GE(Clock::now() - from, std::chrono::milliseconds(390)) << "as long as it was set to last";
  expect_window_shows_at_scale(picture.data(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlLayers, ::testing::Values(nullptr, "software"),
                         [](const auto& info) { return std::string(info.param ? info.param : "own"); });

// A saved picture is told on the screen as well as on standard error; a
// failure the same, never silent.
TEST_F(SdlLayerTest, SavingIsToldOnTheScreenAndOnStandardError) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  open(1);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 1);

  ::testing::internal::CaptureStderr();
  xdotool({"key", "ctrl+F10"});
  ASSERT_TRUE(run_looks([this] { return platform_->layer_rects().size() == 1 && platform_->presented_all(); }));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("anglestep-test: picture saved as " + folder.path()), std::string::npos) << said;
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(folder.path())) pngs += e.path().extension() == ".png";
  EXPECT_EQ(pngs, 1);
  // Below the picture, in the band the window keeps for notices.
  EXPECT_EQ(platform_->layer_rects()[0].y, 480);
  EXPECT_EQ(platform_->layer_rects()[0].y + platform_->layer_rects()[0].h, 512);
  expect_over_picture(picture.data(), platform_->layer_rects()[0]);

  // The folder gone from under the run: nowhere to write.
  const fs::path doomed = fs::path(folder.path()) / "gone";
  fs::create_directory(doomed);
  fs::current_path(doomed);
  fs::remove(doomed);
  ::testing::internal::CaptureStderr();
  xdotool({"key", "ctrl+F5"});
  ASSERT_TRUE(run_looks([this] { return platform_->notices().notice(0) == Notice::not_saved; }));
  said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(run_looks([this] { return platform_->layer_rects().size() == 1 && platform_->presented_all(); }));
  // White on red, framed in light red.
  expect_over_picture(picture.data(), platform_->layer_rects()[0], 12, 4);
  EXPECT_NE(said.find("the picture was not saved: cannot write"), std::string::npos) << said;
  fs::current_path(before);
}

// Without the strip the window keeps a band below the picture, and each
// of the moment's notices shows there: the picture, compared whole, stays
// the picture pixel for pixel while it shows.
TEST_F(SdlLayerTest, WithoutTheStripEachNoticeShowsBelowAndThePictureStaysWhole) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());  // where the saved picture goes
  open(1);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 1);
  for (const char* keys : {"ctrl+F12", "ctrl+F11", "ctrl+F8", "ctrl+F8", "ctrl+F10"}) {
    SCOPED_TRACE(keys);
    xdotool({"key", keys});
    ASSERT_TRUE(layers_shown(1));
    const SDL_Rect r = platform_->layer_rects()[0];
    EXPECT_EQ(r.y, 480) << "in the band";
    EXPECT_EQ(r.y + r.h, 512);
    std::optional<Screenshot> shot;
    int64_t wrong = -1;
    // Until the panel is drawn; then the picture above it, whole.
    ASSERT_TRUE(run_looks([&] {
      shot = screenshot();
      if (!shot || shot->width != 640 || shot->height != 512 || shot->at(r.x + 4, r.y + 4) != rgb_of(1)) return false;
      wrong = 0;
      for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) wrong += shot->at(x, y) != rgb_of(picture[y * screen_width + x]);
      return true;
    }));
    EXPECT_EQ(wrong, 0) << "pixels of the picture covered or changed";
  }
  fs::current_path(before);
}

// At the teaching speeds a halo marks the newest point and the step count
// shows in large type on the picture's bottom right corner while a walk is
// on, and Ctrl+Insert takes them away; they are the window's, never the
// picture's: a saved picture is the program's picture alone.
TEST_F(SdlLayerTest, TheHaloAndTheStepCountAtTeachingSpeedsAndNeverInASavedPicture) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  open(1, 20);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 1);
  EXPECT_TRUE(platform_->layer_rects().empty()) << "no count before a walk";
  platform_->walk_began({"60.5", 60.5, WalkStyle::dots, -60.5, 220});
  platform_->walk_snapshot().steps = 37;
  platform_->walk_snapshot().point_x = 539.6;  // the newest point, (540, 240) once rounded
  platform_->walk_snapshot().point_y = 240.2;
  platform_->mark_changed();
  ASSERT_TRUE(layers_shown(2));
  // The halo round the newest point: yellow 7 pixels out, the point itself
  // and what lies 10 pixels out still the picture's.
  {
    const SDL_Rect h = platform_->layer_rects()[0];
    EXPECT_EQ(h.x + h.w / 2, 540);
    EXPECT_EQ(h.y + h.h / 2, 240);
    std::optional<Screenshot> shot;
    ASSERT_TRUE(run_looks([&] {
      shot = screenshot();
      return shot && shot->at(547, 240) == rgb_of(14);
    }));
    for (const auto& [x, y] : {std::pair{547, 240}, std::pair{533, 240}, std::pair{540, 233}, std::pair{540, 247}})
      EXPECT_EQ(shot->at(x, y), rgb_of(14)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{540, 240}, std::pair{550, 240}, std::pair{540, 230}, std::pair{543, 242}})
      EXPECT_EQ(shot->at(x, y), rgb_of(picture[y * screen_width + x])) << x << "," << y;
  }
  const SDL_Rect r = platform_->layer_rects()[1];
  // Two digits and a cell's margin either side, at twice the font's 8 x 16.
  EXPECT_EQ(r.w, (2 + 2) * 16);
  EXPECT_EQ(r.h, 2 * 32);
  EXPECT_EQ(r.x + r.w, 640);
  EXPECT_EQ(r.y + r.h, 480);
  const std::optional<Screenshot> shot = screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->at(r.x, r.y), rgb_of(8)) << "its frame";
  EXPECT_EQ(shot->at(r.x + r.w - 1, r.y + r.h - 1), rgb_of(8));
  EXPECT_EQ(shot->at(r.x + 4, r.y + 4), rgb_of(0)) << "its paper";
  int white = 0;
  for (int y = r.y + 16; y < r.y + 48; ++y)
    for (int x = r.x + 16; x < r.x + 48; ++x) white += shot->at(x, y) == rgb_of(15);
  EXPECT_GT(white, 100) << "the digits, 16 x 32 each";

  xdotool({"key", "ctrl+F10"});
  ASSERT_TRUE(run_looks([this] { return platform_->notices().notice(0) == Notice::saved; }));
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(folder.path())) {
    if (e.path().extension() != ".png") continue;
    ++pngs;
    const testing::IndexedImage saved = testing::read_indexed_png(e.path().string());
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.indices, picture) << "the saved picture has no count";
  }
  EXPECT_EQ(pngs, 1);

  xdotool({"key", "ctrl+Insert"});
  auto count_shown = [this] {
    for (const SDL_Rect& l : platform_->layer_rects())
      if (l.w == 64 && l.x + l.w == 640) return true;
    return false;
  };
  EXPECT_TRUE(run_looks([&] { return !count_shown() && platform_->layer_rects().size() == 1 && platform_->presented_all(); }))
      << "Ctrl+Insert takes both away";
  fs::current_path(before);
}

// The halo keeps off the top text row, where the status and the increment stand.
TEST_F(SdlLayerTest, TheHaloKeepsOffTheTopTextRow) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  open(1, 2);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  platform_->walk_began({"90", 90, WalkStyle::dots, 0, 220});
  platform_->walk_snapshot().steps = 1;
  platform_->walk_snapshot().point_x = 320;
  platform_->walk_snapshot().point_y = 20;
  platform_->mark_changed();
  std::optional<Screenshot> shot;
  ASSERT_TRUE(run_looks([&] {
    shot = screenshot();
    return platform_->layer_rects().size() == 2 && shot && shot->at(320, 27) == rgb_of(14);
  }));
  EXPECT_EQ(shot->at(320, 13), rgb_of(picture[13 * screen_width + 320])) << "row 13 is the text row's";
  EXPECT_EQ(shot->at(313, 20), rgb_of(14)) << "the ring below the text row";
}

// Ctrl+Delete: the picture round the newest point four times larger, in
// the picture's middle, so that the gaps between the points can be seen;
// a pointer held on the picture shows the picture under it the same way.
TEST_F(SdlLayerTest, TheMagnifierShowsTheArcRoundTheNewestPointOrThePointerFourTimesLarger) {
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  open(1, 2000);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  platform_->walk_began({"0.5", 0.5, WalkStyle::dots, 0, 220});
  platform_->walk_snapshot().steps = 5;
  platform_->walk_snapshot().point_x = 540;
  platform_->walk_snapshot().point_y = 240;
  platform_->mark_changed();
  xdotool({"key", "ctrl+Delete"});
  ASSERT_TRUE(layers_shown(1));
  const SDL_Rect r = platform_->layer_rects()[0];
  // 48 x 36 picture pixels from (516, 222), four times, and a frame.
  EXPECT_EQ(r.w, 48 * 4 + 2);
  EXPECT_EQ(r.h, 36 * 4 + 2);
  EXPECT_NEAR(r.x + r.w / 2, 320, 1);
  EXPECT_NEAR(r.y + r.h / 2, 240, 1);
  std::optional<Screenshot> shot;
  ASSERT_TRUE(run_looks([&] {
    shot = screenshot();
    return shot && shot->at(r.x, r.y) == rgb_of(8);
  }));
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{4, 0}, std::pair{100, 70}, std::pair{191, 143},
                             std::pair{96, 72}, std::pair{17, 130}})
    EXPECT_EQ(shot->at(r.x + 1 + i, r.y + 1 + j), rgb_of(picture[(222 + j / 4) * screen_width + 516 + i / 4]))
        << i << "," << j;
  xdotool({"key", "ctrl+Delete"});
  ASSERT_TRUE(layers_shown(0));
  expect_window_shows_at_scale(picture.data(), 1);

  // A pointer held on the picture: the arc under it, until it is let go.
  xdotool({"mousemove", "--window", window_id(), "100", "50"});
  xdotool({"mousedown", "1"});
  ASSERT_TRUE(layers_shown(1)) << "held for 300 ms";
  const SDL_Rect m = platform_->layer_rects()[0];
  ASSERT_TRUE(run_looks([&] {
    shot = screenshot();
    return shot && shot->at(m.x, m.y) == rgb_of(8);
  }));
  // Round (100, 50): from (76, 32).
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{96, 72}, std::pair{191, 143}})
    EXPECT_EQ(shot->at(m.x + 1 + i, m.y + 1 + j), rgb_of(picture[(32 + j / 4) * screen_width + 76 + i / 4]))
        << i << "," << j;
  xdotool({"mouseup", "1"});
  ASSERT_TRUE(layers_shown(0));
}

// Fill: the whole window at a fraction, sharp: every output pixel that
// lies within one picture pixel shows exactly its colour, and only those
// across an edge between two mix them, in proportion to how much of each
// they cover. Black bars on two sides only.
class SdlFill : public SdlWindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The share of each picture pixel in output pixel i of an axis of
  // `out` pixels over `in`, by the areas.
  struct Cover {
    int a, b;
    double share_b;
  };
  static Cover cover(int i, int in, int out) {
    const double from = double(i) * in / out, to = double(i + 1) * in / out;
    const int a = static_cast<int>(std::floor(from));
    const int b = std::min(in - 1, static_cast<int>(std::ceil(to)) - 1);
    return {a, b, b == a ? 0.0 : (to - b) / (to - from)};
  }
  // Pixels that break the rule, and how many mixed ones there were.
  std::pair<int64_t, int64_t> check(const Screenshot& shot, const uint8_t* picture, bool exact_mix) {
    // The picture's box: the picture and the band below it as large as
    // fits, keeping their shape; the picture at the top.
    const int canvas_h = screen_height + notice_band;
    PictureRect box;
    int h = 0;
    if (int64_t{shot.width} * canvas_h <= int64_t{shot.height} * screen_width) {
      box.w = shot.width;
      h = shot.width * canvas_h / screen_width;
    } else {
      h = shot.height;
      box.w = shot.height * screen_width / canvas_h;
    }
    box.h = h * screen_height / canvas_h;
    box.x = (shot.width - box.w) / 2;
    box.y = (shot.height - h) / 2;
    int64_t wrong = 0, mixed = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const uint32_t got = shot.at(x, y);
        if (x < box.x || x >= box.x + box.w || y < box.y || y >= box.y + box.h) {
          wrong += got != 0;
          continue;
        }
        const Cover cx = cover(x - box.x, screen_width, box.w), cy = cover(y - box.y, screen_height, box.h);
        const uint8_t corners[4] = {picture[cy.a * screen_width + cx.a], picture[cy.a * screen_width + cx.b],
                                    picture[cy.b * screen_width + cx.a], picture[cy.b * screen_width + cx.b]};
        const double weights[4] = {(1 - cx.share_b) * (1 - cy.share_b), cx.share_b * (1 - cy.share_b),
                                   (1 - cx.share_b) * cy.share_b, cx.share_b * cy.share_b};
        if (cx.share_b == 0 && cy.share_b == 0) {
          wrong += got != rgb_of(corners[0]);
          continue;
        }
        ++mixed;
        for (int shift : {16, 8, 0}) {
          const int v = static_cast<int>((got >> shift) & 255);
          int lo = 255, hi = 0;
          double want = 0;
          for (int k = 0; k < 4; ++k) {
            const int c = static_cast<int>((rgb_of(corners[k]) >> shift) & 255);
            if (weights[k] > 0) lo = std::min(lo, c), hi = std::max(hi, c);
            want += weights[k] * c;
          }
          if (v < lo - 1 || v > hi + 1 || (exact_mix && std::abs(v - want) > 3)) {
            ++wrong;
            break;
          }
        }
      }
    return {wrong, mixed};
  }
};

TEST_P(SdlFill, FillsTheWindowSharpAtAFractionAndCtrlF8GoesBackToWholeMultiples) {
  if (GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  if (xwd_.empty()) GTEST_SKIP() << "xwd is not installed";
  Options options;
  options.scale = 1;
  options.fill = true;
  options.hint = false;
  open_with(options);
  if (GetParam() && platform_->presentation() != GetParam()) GTEST_SKIP() << "no " << GetParam() << " renderer";
  EXPECT_TRUE(platform_->fills());
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  const bool surface = platform_->presentation() == "window surface";
  for (const auto& [w, h] : {std::pair{1000, 600}, std::pair{1500, 1000}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(platform_->window(), w, h);
    std::pair<int64_t, int64_t> result{-1, -1};
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
      run_looks([] { return false; }, std::chrono::milliseconds(40));
      const std::optional<Screenshot> shot = screenshot();
      if (!shot || shot->width != w || shot->height != h) continue;
      result = check(*shot, picture.data(), surface);
      if (result.first == 0) break;
    }
    EXPECT_EQ(result.first, 0) << "pixels off (presentation " << platform_->presentation() << ")";
    if (w == 1280) {
      EXPECT_EQ(result.second, 0) << "a whole multiple mixes nothing";
    }
  }
  SDL_SetWindowSize(platform_->window(), 1500, 1000);
  xdotool({"key", "ctrl+F8"});
  run_looks([this] { return !platform_->fills(); });
  EXPECT_FALSE(platform_->fills());
  expect_window_shows(picture.data(), 1500, 1000);  // 640 x 480, its band and black bars
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlFill, ::testing::Values(nullptr, "software"),
                         [](const auto& info) { return std::string(info.param ? info.param : "own"); });

// The deliverables run as they are, in a window on the tests' X server.
class WindowLayersInARun : public testing::WindowOnXvfb {};

// The deliverable as a user runs it, hint and all: whatever the window drew
// over the picture, once it has gone the window shows exactly the picture
// the headless mode makes of the same keys.
TEST_F(WindowLayersInARun, OnceGoneTheWindowShowsTheHeadlessPicture) {
  const fs::path dir = folder.path(), keys = dir / "keys.txt", expected = dir / "expected.png";
  testing::StageMarker walked(dir / "walked");
  // 60.5 with dots closes after 720 steps; then the picture stands.
  testing::write_file(keys, "key x\ntype \"60.5\\r.\\r\"\nidle 3000\nshot " + walked.path().string() + "\n");
  const std::pair<const char*, const char*> editions[] = {{ANGLESTEP_BIN_EN, "picture saved as"},
                                                         {ANGLESTEP_BIN_NL, "beeld bewaard als"}};
  for (const auto& [binary, saved] : editions) {
    SCOPED_TRACE(binary);
    const testing::ProcessResult headless =
        testing::run_process({binary, "--headless", "--script", keys.string(), "--shot", expected.string()});
    ASSERT_EQ(headless.status, 0) << headless.err;
    const testing::IndexedImage want = testing::read_indexed_png(expected.string());
    ASSERT_TRUE(want.ok);

    testing::Child child({"/bin/sh", "-c", "cd '" + dir.string() + "' && exec '" + binary +
                                               "' --no-config --scale 1 --script '" + keys.string() + "'"},
                         {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                          // The notices go in a moment rather than seconds.
                          "ANGLESTEP_NOTICE_MS=300"});
    const std::string window = testing::find_window(child, xdotool, display);
    ASSERT_FALSE(window.empty()) << child.err();
    ASSERT_TRUE(walked.wait(child)) << child.err();
    auto differing = [&](const Screenshot& shot) {
      // The picture, and the band below it for notices black.
      if (shot.width != 640 || shot.height != 512) return int64_t{-1};
      int64_t n = 0;
      for (int yy = 0; yy < 512; ++yy)
        for (int xx = 0; xx < 640; ++xx) n += shot.at(xx, yy) != (yy < 480 ? rgb_of(want.at(xx, yy)) : 0u);
      return n;
    };
    // Until the window is drawn so; the limit only stops a hung run.
    auto settles = [&] {
      std::optional<Screenshot> last;
      if (testing::wait_for_screen(child, xwd, display, window, [&](const Screenshot& s) { return differing(s) == 0; },
                                   std::chrono::seconds(10), &last))
        return int64_t{0};
      return last ? differing(*last) : int64_t{-1};
    };
    auto type = [&](const std::vector<std::string>& keys) {
      std::vector<std::string> argv{xdotool, "windowfocus", "--sync", window, "key"};
      argv.insert(argv.end(), keys.begin(), keys.end());
      return testing::run_tool(argv, {"DISPLAY=" + display});
    };
    EXPECT_EQ(settles(), 0) << "after the script";
    ASSERT_EQ(type({"ctrl+F1"}), 0);
    ASSERT_EQ(type({"ctrl+F12", "Pause", "ctrl+F10"}), 0);
    // The list of hotkeys shows until its key is pressed again.
    EXPECT_TRUE(testing::wait_for_screen(child, xwd, display, window,
                                         [&](const Screenshot& s) { return differing(s) > 0; }, std::chrono::seconds(3)))
        << "no panel over the picture";
    ASSERT_EQ(type({"a", "ctrl+F1"}), 0);
    EXPECT_EQ(settles(), 0) << "after the list, the speed, a hold and a saved picture";
    EXPECT_NE(child.err().find(saved), std::string::npos) << child.err();
    EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
    ASSERT_TRUE(child.wait_for(std::chrono::milliseconds(5000)));
    EXPECT_EQ(child.status(), 0) << child.err();
  }
}

// Where two pictures differ: how many pixels, within which rectangle; "" when nowhere.
std::string differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return "sizes differ";
  int n = 0, left = screen_width, top = screen_height, right = -1, bottom = -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const int x = static_cast<int>(i % screen_width), y = static_cast<int>(i / screen_width);
      ++n, left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (n == 0) return "";
  return std::to_string(n) + " pixels within " + std::to_string(left) + "," + std::to_string(top) + " to " +
         std::to_string(right) + "," + std::to_string(bottom);
}

// The halo, the step count and the magnifier are the window's alone: while
// they show, the script's shot, a picture saved with Ctrl+F10 and the last
// frame of the run's --gif are each the picture headless makes of the same
// keys (the script's, then the run's --record-keys), compared whole.
TEST_F(WindowLayersInARun, TheHaloAndTheMagnifierAreInTheWindowAndInNoPictureOrGif) {
  const fs::path dir = folder.path(), gif = dir / "run.gif", recorded = dir / "recorded.txt";
  const fs::path expected = dir / "expected.png", at_end = dir / "at-end.png";
  testing::StageMarker walked(dir / "walked");
  // 90 with dots: four points, walked over and over at 20 steps a second,
  // where the halo and the count show.
  const std::string keys = "key x\ntype \"90\\r.\\r\"\nidle 8\nshot ";
  testing::write_file(dir / "window.txt", keys + walked.path().string() + "\n");
  testing::write_file(dir / "headless.txt", keys + expected.string() + "\n");
  auto headless = [&](const fs::path& script, const fs::path& shot) {
    const testing::ProcessResult r = testing::run_process(
        {ANGLESTEP_BIN_EN, "--headless", "--speed", "20", "--script", script.string(), "--shot", shot.string()});
    EXPECT_EQ(r.status, 0) << r.err;
  };
  auto picture = [](const fs::path& png) {
    testing::IndexedImage i = testing::read_indexed_png(png.string());
    EXPECT_TRUE(i.ok) << png;
    return i.indices;
  };
  headless(dir / "headless.txt", dir / "unused.png");
  const std::vector<uint8_t> want = picture(expected);
  fs::remove(expected);
  fs::remove(dir / "unused.png");
  testing::Child child({"/bin/sh", "-c", "cd '" + dir.string() + "' && exec '" + ANGLESTEP_BIN_EN +
                                             "' --no-config --scale 1 --speed 20 --gif '" + gif.string() +
                                             "' --record-keys '" + recorded.string() + "' --script window.txt"},
                       {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  const std::string window = testing::find_window(child, xdotool, display);
  ASSERT_FALSE(window.empty()) << child.err();
  ASSERT_TRUE(walked.wait(child)) << child.err();
  const testing::IndexedImage shot = testing::decode_indexed_png(walked.picture());
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(differing(shot.indices, want), "") << "the script's shot";
  // Paused, the picture stands still (the walk and its halo stay), and is saved.
  ASSERT_EQ(testing::run_tool({xdotool, "windowfocus", "--sync", window, "key", "Pause", "ctrl+Delete", "ctrl+F10"},
                              {"DISPLAY=" + display}),
            0);
  auto saved_file = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".png") return e.path();
    return fs::path();
  };
  // The walk's four points: the halo round the newest, 7 pixels out.
  const std::pair<int, int> points[] = {{520, 240}, {300, 460}, {80, 240}, {300, 20}};
  auto halo = [&](const Screenshot& s) {
    for (const auto& [px, py] : points)
      if (s.at(px + 7, py) == rgb_of(14) || s.at(px - 7, py) == rgb_of(14)) return true;
    return false;
  };
  // The magnifier in the picture's middle: 48 x 36 pixels four times in a dark grey frame.
  auto magnifier = [](const Screenshot& s) {
    return s.at(223, 167) == rgb_of(8) && s.at(223 + 193, 167 + 145) == rgb_of(8);
  };
  EXPECT_TRUE(testing::wait_for_screen(child, xwd, display, window, [&](const Screenshot& s) {
    return s.width == 640 && s.height == 512 && halo(s) && magnifier(s) && !saved_file().empty();
  })) << "the halo and the magnifier in the window, and a picture saved";
  EXPECT_EQ(testing::request_window_close(display, std::stoul(window)), "");
  ASSERT_TRUE(child.wait_for(std::chrono::milliseconds(5000)));
  EXPECT_EQ(child.status(), 0) << child.err();
  // Where the run ended, headless.
  headless(recorded, at_end);
  const std::vector<uint8_t> end = picture(at_end);
  ASSERT_FALSE(saved_file().empty());
  EXPECT_EQ(differing(picture(saved_file()), end), "") << "the saved picture";
  const testing::GifMovie movie = testing::read_gif(gif.string());
  ASSERT_TRUE(movie.ok) << movie.error;
  ASSERT_FALSE(movie.frames.empty());
  EXPECT_EQ(differing(movie.frames.back().picture, end), "") << "the GIF's last frame";
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
