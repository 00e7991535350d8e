// The GIF writer, read back by giflib's own decoder and played frame by
// frame: each whole picture the viewer shows is the picture given, however
// little or much changed, and the delays are the times given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files/gif_writer.h"
#include "tests/gif_read.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

using Picture = std::vector<uint8_t>;
constexpr size_t picture_size = size_t(screen_width) * screen_height;

struct Shown {
  Picture picture;
  uint64_t delay_cs;
};

void fill(Picture& p, int left, int top, int width, int height, uint8_t colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) p[size_t(y) * screen_width + x] = colour;
}

testing::GifMovie write_and_read(const std::vector<Shown>& shown, bool loop, const std::string& name) {
  std::string bytes;
  GifWriter writer([&](const void* d, size_t n) { bytes.append(static_cast<const char*>(d), n); }, loop);
  for (const Shown& s : shown) writer.add(s.picture.data(), s.delay_cs);
  std::string error;
  EXPECT_TRUE(writer.finish(error)) << error;
  const std::string path = testing::temp_path(name + ".gif");
  std::ofstream(path, std::ios::binary) << bytes;
  return testing::read_gif(path);
}

struct Case {
  const char* name;
  std::vector<Shown> shown;
  // The frames the file holds for them (a delay too long for one frame
  // takes more).
  size_t frames;
};

std::vector<Case> cases() {
  Picture black(picture_size, 0), dot = black, box = black, all_colours = black, noise(picture_size);
  dot[240 * screen_width + 320] = 14;
  fill(box, 100, 50, 200, 100, 9);
  // Every colour among the changed pixels: no colour is left to stand for
  // the unchanged ones.
  for (int c = 0; c < 16; ++c) fill(all_colours, 10 + c * 20, 300, 20, 20, static_cast<uint8_t>(c));
  std::mt19937 random(18);
  for (uint8_t& p : noise) p = static_cast<uint8_t>(random() % 16);
  // Half the pixels take the next colour: every colour among the changed
  // ones, none left for transparent, and unchanged ones beside them.
  Picture shifted = noise;
  for (size_t i = 0; i < picture_size; i += 2) shifted[i] = static_cast<uint8_t>((shifted[i] + 1) % 16);
  Picture corners = black;
  corners[0] = 3;
  corners[picture_size - 1] = 3;
  // A ring of dots, then half of it erased, then the rest and a line of
  // text: the changed pixels take the background colour among unchanged
  // ones of both colours; few colours, so narrow codes, then more.
  Picture ring = black, half = black, text = black;
  for (int k = 0; k < 720; ++k) {
    const double a = k * 0.0087266;
    const size_t at = size_t(240 + 200 * std::sin(a)) * screen_width + size_t(300 + 200 * std::cos(a));
    ring[at] = 11;
    if (k % 2) half[at] = 11;
  }
  fill(text, 8, 0, 300, 16, 7);
  fill(text, 40, 4, 100, 8, 15);
  return {
      {"one picture", {{box, 40}}, 1},
      {"one pixel changes", {{black, 4}, {dot, 4}, {black, 4}}, 3},
      {"a box over a box", {{dot, 4}, {box, 4}, {dot, 8}}, 3},
      {"every colour changes", {{black, 4}, {all_colours, 4}, {box, 4}}, 3},
      {"noise and back", {{black, 4}, {noise, 4}, {black, 4}, {noise, 4}}, 4},
      {"noise, half of it changed", {{noise, 4}, {shifted, 4}, {noise, 4}}, 3},
      {"the same picture twice", {{box, 4}, {box, 6}}, 2},
      {"opposite corners", {{black, 4}, {corners, 4}}, 2},
      {"longer than one frame can say", {{dot, 70000}, {box, 4}}, 3},
      {"a ring erased by halves", {{black, 4}, {ring, 4}, {half, 4}, {black, 4}, {text, 4}, {ring, 4}}, 6},
  };
}

TEST(GifWriter, EveryFrameDecodesBackToThePictureGivenForTheTimeGiven) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const testing::GifMovie movie = write_and_read(c.shown, true, c.name);
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_EQ(movie.version, "GIF89a");
    EXPECT_EQ(movie.width, screen_width);
    EXPECT_EQ(movie.height, screen_height);
    ASSERT_EQ(movie.frames.size(), c.frames);
    // Frames play in order; a picture given is on screen from its first
    // frame to the next picture's.
    size_t f = 0;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      uint64_t delay = 0;
      const size_t first = f;
      do {
        EXPECT_EQ(movie.frames[f].picture, c.shown[i].picture) << "picture " << i << ", frame " << f;
        delay += movie.frames[f].delay_cs;
        ++f;
      } while (f < movie.frames.size() && delay < c.shown[i].delay_cs);
      EXPECT_EQ(delay, c.shown[i].delay_cs) << "picture " << i << " from frame " << first;
    }
  }
}

TEST(GifWriter, LaterFramesCarryOnlyTheChangedRectangle) {
  Picture black(picture_size, 0), two_dots = black;
  two_dots[100 * screen_width + 200] = 12;
  two_dots[130 * screen_width + 260] = 12;
  const testing::GifMovie movie = write_and_read({{black, 4}, {two_dots, 4}}, true, "rectangle");
  ASSERT_TRUE(movie.ok) << movie.error;
  ASSERT_EQ(movie.frames.size(), 2u);
  const testing::GifFrame& second = movie.frames[1];
  EXPECT_EQ(second.left, 200);
  EXPECT_EQ(second.top, 100);
  EXPECT_EQ(second.width, 61);
  EXPECT_EQ(second.height, 31);
  EXPECT_GE(second.transparent, 0) << "unchanged pixels are transparent";
  EXPECT_NE(second.transparent, 12);
}

TEST(GifWriter, TheColoursAreThePaletteAndTheLoopIsAsAsked) {
  Picture black(picture_size, 0);
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    const testing::GifMovie movie = write_and_read({{black, 4}}, loop, loop ? "loop" : "once");
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_TRUE(testing::holds_the_palette(movie)) << "each of the 16 colours once, in any order";
    EXPECT_EQ(movie.loops, loop);
    if (loop) {
      EXPECT_EQ(movie.loop_count, 0) << "for ever";
    }
  }
}

}  // namespace
}  // namespace anglestep
