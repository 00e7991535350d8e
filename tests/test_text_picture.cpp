// Text drawn in the picture's font for the window's layers: a panel's
// frame, margin and glyphs, and texts made fit for it.
#include "platform/control/notice_panel.h"
#include "platform/text/text_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/font.h"

namespace anglestep {
namespace {

TEST(TextPanel, FramedLinesWithACellsMargin) {
  const TextPanel p = text_panel({"A", "\xF8" "b"}, 15, 1, 7);
  ASSERT_EQ(p.width, 4 * 8);   // the longer line and a cell either side
  ASSERT_EQ(p.height, 3 * 16); // two lines and half a cell above and below
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
      uint8_t want = edge ? 7 : 1;
      const int row = (y - 8) / 16, column = (x - 8) / 8;
      const char* lines[] = {"A ", "\xF8" "b"};
      if (!edge && y >= 8 && y < 40 && x >= 8 && x < 24) {
        const unsigned char c = static_cast<unsigned char>(lines[row][column]);
        if (font_8x16[c * 16 + (y - 8) % 16] & (0x80 >> ((x - 8) % 8))) want = 15;
      }
      ASSERT_EQ(p.pixels[static_cast<size_t>(y) * p.width + x], want) << x << "," << y;
    }
  }
}

TEST(TextPanel, OutsideWordsAndLongNamesMadeToFit) {
  EXPECT_EQ(cp437_or_question_marks("caf\xC3\xA9 \xE2\x82\xAC 90\xC2\xB0"), "caf\x82 ? 90\xF8");
  EXPECT_EQ(keep_the_end("/home/a/anglestep.png", 30), "/home/a/anglestep.png");
  EXPECT_EQ(keep_the_end("/home/a/anglestep.png", 12), "...estep.png");
  EXPECT_EQ(keep_the_end("abcdef", 2), "ef");
}

// A caption broken for its panel: between words, each line within the
// width, no word lost or split unless it is longer than a line.
TEST(TextPanel, CaptionsBreakBetweenWords) {
  struct Case {
    const char* text;
    size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {}},
      {"short", 10, {"short"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"exactly ten", 10, {"exactly", "ten"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"  blanks   between  ", 20, {"blanks between"}},
      {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
      {"90 degrees: 4 points", 1, {"9", "0", "d", "e", "g", "r", "e", "e", "s", ":", "4", "p", "o", "i", "n", "t", "s"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapped_lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

}  // namespace
}  // namespace anglestep
