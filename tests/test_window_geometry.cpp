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
      {0, 600, 400, 1},   {3, 800, 600, 3},   {1, 3840, 2160, 1},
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

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
