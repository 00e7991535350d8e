// The window's starting scale and the letterbox.
#ifdef ANGLESTEP_HAVE_SDL

#include "platform/sdl/window_geometry.h"

#include <gtest/gtest.h>

namespace anglestep {
namespace {

TEST(SdlWindowGeometry, StartingScale) {
  struct Case {
    int requested, w, h, scale;
  } cases[] = {
      {0, 1920, 1040, 2}, {0, 1366, 728, 1},  // 960 rows do not fit under a taskbar on 768
      {0, 1920, 1200, 2}, {0, 3840, 2160, 2}, {0, 1280, 960, 2}, {0, 1279, 960, 1},
      {0, 600, 400, 1},   {3, 800, 600, 1},   {1, 3840, 2160, 1},
      {3, 1280, 1024, 2}, {4, 3840, 2160, 4}, {16, 3840, 2160, 4},  // --scale clamped to the desktop
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_scale(c.requested, c.w, c.h), c.scale) << c.requested << " " << c.w << "x" << c.h;
}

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

// The readout strip (320 pixels) beside the picture: the two scale together.
TEST(SdlWindowGeometry, TheStripGoesBesideThePictureAtItsScale) {
  EXPECT_EQ(choose_scale(0, 1920, 1040, 320), 2);
  EXPECT_EQ(choose_scale(0, 1919, 1040, 320), 1);
  EXPECT_EQ(choose_scale(0, 1366, 728, 320), 1);
  EXPECT_EQ(choose_scale(2, 1366, 728, 320), 1);  // --scale 2 would be wider than the screen
  struct Case {
    int w, h;
    PictureRect picture, strip;
  } cases[] = {
      {1920, 1080, {0, 60, 1280, 960}, {1280, 60, 640, 960}},
      {1000, 600, {20, 60, 640, 480}, {660, 60, 320, 480}},
      {960, 480, {0, 0, 640, 480}, {640, 0, 320, 480}},
      {480, 480, {0, 120, 320, 240}, {320, 120, 160, 240}},  // shrunk, both keep their shape
  };
  for (const Case& c : cases) {
    const PictureRect picture = letterbox(c.w, c.h, 320);
    EXPECT_EQ(picture, c.picture) << c.w << "x" << c.h;
    EXPECT_EQ(strip_beside(picture, 320), c.strip) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
