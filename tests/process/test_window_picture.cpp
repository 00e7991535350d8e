// The picture as the X server shows the window: exact colours, scaled, letterboxed, small changes at any size.
#ifdef ANGLESTEP_HAVE_SDL

#include <random>

#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

struct PresentationCase {
  const char* render_driver;  // nullptr: the backend's own choice
  int scale;
  friend std::ostream& operator<<(std::ostream& out, const PresentationCase& c) {
    return out << (c.render_driver ? c.render_driver : "own choice") << ", scale " << c.scale;
  }
};

class SdlPicture : public SdlWindowTest, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(SdlPicture, ShowsTheExactPaletteColoursScaledUp) {
  const PresentationCase c = GetParam();
  if (c.render_driver) ::setenv("SDL_RENDER_DRIVER", c.render_driver, 1);
  open(c.scale);
  if (!c.render_driver) {
    EXPECT_EQ(platform_->presentation(), "window surface") << "no GPU under Xvfb";
  } else if (platform_->presentation() != c.render_driver) {
    GTEST_SKIP() << "no " << c.render_driver << " renderer here";
  }
  std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), c.scale);

  // A change of a few rows reaches the window as well.
  for (int y = 200; y < 210; ++y) std::memset(platform_->pixels() + y * screen_width + 100, 12, 300);
  platform_->mark_changed();
  std::memcpy(picture.data(), platform_->pixels(), picture.size());
  expect_window_shows_at_scale(picture.data(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Presentations, SdlPicture,
                         // SDL's own renderer stands for a GPU one: a GL renderer here would be
                         // Mesa's software one, which leaves leaks in unloaded modules behind.
                         ::testing::Values(PresentationCase{nullptr, 2}, PresentationCase{nullptr, 1},
                                           PresentationCase{"software", 2}),
                         [](const auto& info) {
                           return std::string(info.param.render_driver ? info.param.render_driver : "own") +
                                  "_scale" + std::to_string(info.param.scale);
                         });

TEST_F(SdlWindowTest, ResizedWindowIsLetterboxed) {
  open(2);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  expect_window_shows_at_scale(picture.data(), 2);
  // Wholly on the 1600 x 1200 screen, or the server cuts the dump.
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  for (const auto& [w, h] : {std::pair{1500, 1000}, std::pair{700, 500}, std::pair{500, 400}}) {
    SDL_SetWindowSize(platform_->window(), w, h);
    expect_window_shows(picture.data(), w, h);
  }
}

// Only the changed rows and columns are converted: small changes at odd
// columns and at the edges must land right at whole and letterboxed scales.
class SdlSpans : public SdlWindowTest, public ::testing::WithParamInterface<const char*> {};
TEST_P(SdlSpans, SmallChangesReachTheWindowAtAnySize) {
  if (GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  open(2);
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  std::vector<uint8_t> picture = test_pattern();
  int n = 0;
  // The picture and the band below it whole (a smaller window shrinks both: ResizedWindowIsLetterboxed).
  for (const auto& [w, h] : {std::pair{700, 540}, std::pair{1500, 1000}, std::pair{1280, 1024}, std::pair{640, 512}}) {
    SDL_SetWindowSize(platform_->window(), w, h);
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    picture[123 * screen_width + 301 + n] ^= 5;                      // one dot, odd column
    for (int x = 451; x <= 458; ++x) picture[300 * screen_width + x] = static_cast<uint8_t>(9 + n);
    picture[screen_height * screen_width - 1] ^= 3;                  // the last pixel
    picture[0] ^= 7;                                                 // the first
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    picture[200 * screen_width + screen_width - 1 - n] ^= 1;         // right edge alone
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    ++n;
  }
}
INSTANTIATE_TEST_SUITE_P(Drivers, SdlSpans, ::testing::Values(nullptr, "software"));

// Presents of only the changed parts, one after another, leave the window
// showing exactly the whole picture: discs and rings as walks leave them,
// scattered dots, lines of text, at a whole scale and a letterboxed size.
class SdlChangedParts : public SdlWindowTest, public ::testing::WithParamInterface<const char*> {};
TEST_P(SdlChangedParts, AddUpToTheWholePicture) {
  if (GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  open(2);
  SDL_SetWindowPosition(platform_->window(), 0, 0);
  std::vector<uint8_t> picture = test_pattern();
  std::mt19937 random(5);
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1100, 900}}) {
    SDL_SetWindowSize(platform_->window(), w, h);
    draw(picture);
    expect_window_shows(picture.data(), w, h);
    for (int round = 0; round < 6; ++round) {
      const int r = 40 + static_cast<int>(random() % 200);
      const uint8_t colour = static_cast<uint8_t>(random() % 16);
      for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
          const int d = (x - 300) * (x - 300) + (y - 240) * (y - 240);
          if (round % 2 == 0 ? d <= r * r && (x + y + round) % 3 != 0 : std::abs(d - r * r) < r)
            picture[y * screen_width + x] = static_cast<uint8_t>((colour + x / 9) % 16);
        }
      for (int k = 0; k < 30; ++k)
        picture[(random() % screen_height) * screen_width + random() % screen_width] = static_cast<uint8_t>(random() % 16);
      const int row = static_cast<int>(random() % 30) * 16;
      for (int y = row; y < row + 16; ++y)
        for (int x = 8; x < 400; ++x) picture[y * screen_width + x] = static_cast<uint8_t>((x + round) % 16);
      draw(picture);
      expect_window_shows(picture.data(), w, h);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Drivers, SdlChangedParts, ::testing::Values(nullptr, "software"));

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
