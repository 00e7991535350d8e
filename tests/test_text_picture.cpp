// Text drawn in the picture's font for the window's layers: a panel's
// frame, margin and glyphs, texts made fit for it, and the notices' panels.
#include "platform/control/notice_panel.h"
#include "platform/text/text_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/font.h"
#include "platform/command_line/command_line_texts.h"

#include <algorithm>
#include <string_view>
#include <vector>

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

// Which panels the notices make at a moment, where each goes and in what
// colours: a panel is as wide as its longest line and a cell either side.
TEST(NoticePanels, WhatShowsWhereAndInWhichColours) {
  struct Panel {
    Placement where;
    size_t columns, lines;
    uint8_t paper, frame;
  };
  struct Case {
    const char* what;
    void (*events)(WindowNotices&);
    uint32_t speed;
    std::vector<Panel> want;
  } cases[] = {
      {"nothing before the window opens", [](WindowNotices&) {}, 2000, {}},
      {"the hint below", [](WindowNotices& n) { n.opened(0); }, 2000,
       {{Placement::bottom, std::string_view("Ctrl+F1: the keys (speed, pause, full screen)").size(), 1, 1, 7}}},
      {"the speed below, in the hint's place while it shows",
       [](WindowNotices& n) {
         n.opened(0);
         n.speed_changed(0);
       },
       500,
       {{Placement::bottom, std::string_view("speed 500 steps a second").size(), 1, 1, 7}}},
      {"max has its own words", [](WindowNotices& n) { n.speed_changed(0); }, 0,
       {{Placement::bottom, std::string_view("speed max: no waiting").size(), 1, 1, 7}}},
      {"one step a second", [](WindowNotices& n) { n.speed_changed(0); }, 1,
       {{Placement::bottom, std::string_view("speed 1 step a second").size(), 1, 1, 7}}},
      {"a failed save in red", [](WindowNotices& n) { n.picture_saved(0, false); }, 2000,
       {{Placement::bottom, std::string_view("no room").size(), 1, 4, 12}}},
      {"Ctrl+F8 told", [](WindowNotices& n) { n.fill_changed(0, true); }, 2000,
       {{Placement::bottom, std::string_view("filling the screen (Ctrl+F8: whole multiples)").size(), 1, 1, 7}}},
      {"a break waiting for the next key told", [](WindowNotices& n) { n.break_waits(0); }, 2000,
       {{Placement::bottom, std::string_view("Ctrl+Break: the program stops at the next key").size(), 1, 1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowNotices notices;
    c.events(notices);
    const std::vector<NoticePanel> got = notice_panels(notices, 1, c.speed, "no room");
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].where, c.want[i].where) << i;
      EXPECT_EQ(got[i].panel.width, static_cast<int>(c.want[i].columns + 2) * 8) << i;
      EXPECT_EQ(got[i].panel.height, static_cast<int>(c.want[i].lines + 1) * 16) << i;
      EXPECT_EQ(got[i].panel.pixels[0], c.want[i].frame) << i;
      EXPECT_EQ(got[i].panel.pixels[static_cast<size_t>(got[i].panel.width) * 4 + 4], c.want[i].paper) << i;
    }
  }
  // With the strip holding the message, the hint stays away all the same.
  {
    WindowNotices notices;
    notices.opened(0);
    notices.speed_changed(0);
    EXPECT_TRUE(notice_panels(notices, 1, 2000, "", true).empty());
  }
  // The list of hotkeys in the middle, its heading standing apart.
  WindowNotices notices;
  notices.help_pressed();
  const std::vector<NoticePanel> list = notice_panels(notices, 1, 2000, "");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].where, Placement::middle);
  const std::string keys = command_line_texts().help_keys;
  const size_t lines = static_cast<size_t>(std::count(keys.begin(), keys.end(), '\n')) + 1;
  EXPECT_EQ(list[0].panel.height, static_cast<int>(lines + 2) * 16);
}

}  // namespace
}  // namespace anglestep
