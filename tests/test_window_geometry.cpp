// The window's starting scale and the letterbox.
#include "platform/window/window_geometry.h"

#include <gtest/gtest.h>

namespace anglestep {
namespace {

// Checks the arithmetic that places the 640 x 480 picture on a screen, without opening a window:
// sizes go in, scales and rectangles come out. The tables cover the starting scale, the letterbox
// in whole multiples or filling, the strip beside the picture and the layers over it. strip_beside
// and whole_scale are given the rectangle that letterbox returned, so a wrong letterbox fails
// their checks too.
TEST(SdlWindowGeometry, StartingScale) {
  struct Case {
    // A request of 0 leaves the choice to the code: 2 where 1280 x 960 fits, otherwise 1, even on
    // 600 x 400 where 1 does not fit. An explicit request is cut to what fits: 16 on 3840 x 2160
    // gives 4, as 2160 / 480 is 4.5.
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

// The scale for a usable area less the window manager's frame (openbox:
// 1 pixel left and right, 20 above, 5 below), with the band of 32 rows
// kept below the picture for notices.
TEST(SdlWindowGeometry, TheWindowWithItsFrameAndBandFitsTheDesktop) {
  struct Case {
    int requested, w, h, band, scale;
  } cases[] = {
      {0, 1280 - 2, 1024 - 25, 32, 1},  // 1280 wide would leave the frame's edges off the screen
      {0, 1920 - 2, 1080 - 25, 32, 2},  // 1024 rows and 25 of frame in 1080
      {0, 1920 - 2, 1080 - 25, 40, 2},  // a lesson's two lines of captions: 1040 rows and the frame fit
      {0, 1920 - 2, 1080 - 25, 48, 1},  // with a cell's margin round them, 1056 would not
      {0, 800 - 2, 600 - 25, 32, 1},    {3, 3840 - 2, 2160 - 25, 32, 3},
      {4, 3840 - 2, 2160 - 25, 32, 4},  // 2048 + 25 in 2160
      {5, 3840 - 2, 2160 - 25, 32, 4},  {0, 600, 400, 32, 1},  // never below 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_scale(c.requested, c.w, c.h, 0, c.band), c.scale) << c.w << "x" << c.h << " band " << c.band;
  // The strip's scale with a caption band: 1080 less the frame holds 960 + 96 rows at scale 2, not 1152.
  EXPECT_EQ(fit_strip(1918, 1055, 2, 38, 12, 48), (StripFit{38, 1}));
  EXPECT_EQ(fit_strip(1918, 1055, 2, 38, 12, 0), (StripFit{37, 2}));
}

// A window and its frame on a usable stretch (from, room): centred, or
// moved back no further than it must.
TEST(SdlWindowGeometry, TheFrameStaysOnTheUsableArea) {
  // A frame of 1 before and 1 after, a title bar of 20 above and 5 below.
  EXPECT_EQ(centred(0, 1280, 640, 1, 1), 320);   // frame from 319 to 961
  EXPECT_EQ(centred(0, 1024, 512, 20, 5), 263);  // (1024 - 537) / 2 = 243 for the frame's top
  EXPECT_EQ(centred(0, 1280, 1280, 1, 1), 1);    // too wide: the frame's left edge on the screen
  EXPECT_EQ(centred(30, 1050, 1024, 20, 5), 50); // a panel above the usable area
  struct Case {
    int at, from, room, size, before, after, kept;
  } cases[] = {
      {100, 0, 1920, 1280, 1, 1, 100},  // on it already: left alone
      {700, 0, 1920, 1280, 1, 1, 639},  // 639 + 1280 + 1 = 1920
      {0, 0, 1920, 1280, 1, 1, 1},      // the frame's left edge at 0
      {-50, 0, 800, 792, 1, 1, 1},      {52, 0, 1024, 960, 20, 5, 52}, {80, 0, 1024, 1024, 20, 5, 20},
      {300, 30, 1050, 960, 20, 5, 115},  // 115 + 960 + 5 = 1080
  };
  for (const Case& c : cases)
    EXPECT_EQ(kept_on(c.at, c.from, c.room, c.size, c.before, c.after), c.kept) << c.at << " on " << c.room;
}

TEST(SdlWindowGeometry, LetterboxCentresAWholeMultiple) {
  struct Case {
    int w, h;
    // Odd remainders round down: 641 wide leaves 1 pixel over, so x is 0. Below scale 1 the
    // picture shrinks by a fraction: 200 rows give 200 * 640 / 480 = 266 columns, and x is (640 -
    // 266) / 2 = 187.
    PictureRect r;
  } cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      {1920, 1080, {320, 60, 1280, 960}},
      {1500, 1000, {110, 20, 1280, 960}},  {641, 1000, {0, 260, 640, 480}},
      {3840, 2160, {640, 120, 2560, 1920}}, {320, 480, {0, 120, 320, 240}},
      {640, 200, {187, 0, 266, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.r) << c.w << "x" << c.h;
}

// A lesson's captions take a band of 48 picture rows below the picture:
// the picture sits at the band's top, and a whole multiple of both fits.
TEST(SdlWindowGeometry, ACaptionBandIsLeftFreeBelowThePicture) {
  struct Case {
    int w, h, strip;
    bool fill;
    PictureRect r;
  } cases[] = {
      {1920, 1080, 0, false, {320, 12, 1280, 960}},    // 1056 rows with the band
      {1280, 1056, 0, false, {0, 0, 1280, 960}},       // the window opened for it
      {1280, 960, 0, false, {320, 216, 640, 480}},     // no room for both at 2: at 1
      {1920, 1080, 320, false, {0, 12, 1280, 960}},    // with the strip
      {1920, 1080, 0, true, {305, 0, 1309, 981}},      // fill: band and picture grow together
  };
  for (const Case& c : cases)
    EXPECT_EQ(letterbox(c.w, c.h, c.strip, c.fill, 48), c.r) << c.w << "x" << c.h << " strip " << c.strip;
  // Below the picture the band is free: a caption placed at the bottom lies under it.
  const PictureRect picture = letterbox(1920, 1080, 0, false, 48);
  const PictureRect caption = place_layer(picture, 1920, 1080, 1280, 96, Placement::bottom);
  EXPECT_GE(caption.y, picture.y + picture.h);
  EXPECT_LE(caption.y + caption.h, 1080);
}

// The readout strip (320 pixels) beside the picture: the two scale together.
TEST(SdlWindowGeometry, TheStripGoesBesideThePictureAtItsScale) {
  // Picture and strip are 640 + 320 = 960 wide, so scale 2 needs 1920 columns and 1919 falls back
  // to 1.
  EXPECT_EQ(choose_scale(0, 1920, 1040, 320), 2);
  EXPECT_EQ(choose_scale(0, 1919, 1040, 320), 1);
  EXPECT_EQ(choose_scale(0, 1366, 728, 320), 1);
  EXPECT_EQ(choose_scale(2, 1366, 728, 320), 1);  // --scale 2 would be wider than the screen
  struct Case {
    int w, h;
    // The pair is centred as one: in 1000 x 600 the 960 columns leave 20 on the left, and the
    // strip starts at 20 + 640 = 660.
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

// Switching the strip on fits the window to the desktop: the widest strip
// at a smaller whole scale where one fits, else a strip narrowed to the
// room beside the picture at scale 1.
TEST(SdlWindowGeometry, TheStripFitsTheUsableDesktop) {
  struct Case {
    int w, h, wanted;
    StripFit fit;
  } cases[] = {
      {1920, 1080, 2, {38, 2}},  // 960 x 2 = 1920 wide
      {1920, 1080, 3, {38, 2}},  {1920, 1040, 2, {38, 2}},
      {1918, 1080, 2, {37, 2}},  // a window's frame of a pixel each side: 959 - 640 = 319 pixels, 39 cells
      {1800, 1080, 2, {30, 2}},  {1790, 1080, 2, {29, 2}},
      {1750, 1080, 2, {38, 1}},  // 875 - 640 = 235 pixels, 27 columns: too few at scale 2
      {1280, 1024, 2, {38, 1}},  // 1920 would be off the screen
      {1280, 1024, 1, {38, 1}},  {3840, 2160, 4, {38, 4}}, {3840, 2160, 2, {38, 2}}, {3840, 2160, 5, {38, 4}},
      {960, 600, 1, {38, 1}},    {959, 600, 1, {37, 1}},   // 319 pixels: 39 cells, 37 columns
      {800, 600, 1, {18, 1}},    {800, 600, 2, {18, 1}},   // 160 pixels: 20 cells
      {1024, 768, 1, {38, 1}},   {752, 600, 1, {12, 1}},   {700, 600, 1, {12, 1}},  // never narrower
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_strip(c.w, c.h, c.wanted, 38, 12), c.fit) << c.w << "x" << c.h << " at " << c.wanted;
}

// Fill: as large as the screen allows, the shape kept; whole multiples
// where the screen gives one anyway.
TEST(SdlWindowGeometry, FillTakesTheWholeHeightOrWidthOfTheScreen) {
  struct Case {
    int w, h, strip;
    PictureRect picture;
    int layer_scale;
  } cases[] = {
      {1920, 1080, 0, {240, 0, 1440, 1080}, 2},  {3840, 2160, 0, {480, 0, 2880, 2160}, 4},
      {1280, 1024, 0, {0, 32, 1280, 960}, 2},    {800, 600, 0, {0, 0, 800, 600}, 1},
      {1366, 768, 0, {171, 0, 1024, 768}, 1},    {1280, 960, 0, {0, 0, 1280, 960}, 2},
      {1920, 1080, 320, {0, 60, 1280, 960}, 2},  {2560, 1440, 320, {0, 80, 1706, 1280}, 2},
      {320, 240, 0, {0, 0, 320, 240}, 1},
  };
  for (const Case& c : cases) {
    const PictureRect picture = letterbox(c.w, c.h, c.strip, true);
    EXPECT_EQ(picture, c.picture) << c.w << "x" << c.h << " strip " << c.strip;
    EXPECT_EQ(whole_scale(picture), c.layer_scale) << c.w << "x" << c.h;
  }
  // The strip's text at whole multiples of the font: twice, beside a
  // picture filled to 2.67 times.
  EXPECT_EQ(strip_beside(letterbox(2560, 1440, 320, true), 320), (PictureRect{1706, 80, 640, 960}));
}

TEST(SdlWindowGeometry, LayersGoInTheBarsWhenTheyFitElseInsideThePicturesEdge) {
  struct Case {
    const char* what;
    PictureRect picture;
    int out_w, out_h, w, h;
    // A layer is centred in a bar that can hold it: the 60 rows below 1020 give y = 1020 + (60 -
    // 32) / 2 = 1034. A bar of 20 rows cannot hold 32, so the layer ends on the picture's edge, at
    // 980 - 32 = 948.
    Placement where;
    PictureRect r;
  } cases[] = {
      {"below, in the bar", {320, 60, 1280, 960}, 1920, 1080, 400, 32, Placement::bottom, {760, 1034, 400, 32}},
      {"above, in the bar", {320, 60, 1280, 960}, 1920, 1080, 400, 32, Placement::top, {760, 14, 400, 32}},
      {"no bar below: inside", {240, 0, 1440, 1080}, 1920, 1080, 400, 32, Placement::bottom, {760, 1048, 400, 32}},
      {"no bar above: inside", {0, 0, 1280, 960}, 1280, 960, 400, 32, Placement::top, {440, 0, 400, 32}},
      {"a bar too low: inside", {0, 20, 1280, 960}, 1280, 1000, 400, 32, Placement::bottom, {440, 948, 400, 32}},
      {"in the middle", {0, 0, 1280, 960}, 1280, 960, 600, 400, Placement::middle, {340, 280, 600, 400}},
      {"wider than the picture: across the output, never left of it", {0, 0, 640, 480}, 640, 480, 700, 100,
       Placement::middle, {0, 190, 700, 100}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(place_layer(c.picture, c.out_w, c.out_h, c.w, c.h, c.where), c.r) << c.what;
}

}  // namespace
}  // namespace anglestep
