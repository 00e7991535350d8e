// The title screen and its ring, in both editions: texts in their cells and
// colours, every ring dot, the state left behind, one edition per binary.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "console/font.h"
#include "tests/headless_run.h"
#include "tests/png_read.h"
#include "tests/process.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

struct EditionCase {
  const char* name;
  const Edition& (*edition)();
  const char* binary;
  int degree_column;
};
const EditionCase editions[] = {
    {"nl", edition_nl, ANGLESTEP_BIN_NL, 56},
    {"en", edition_en, ANGLESTEP_BIN_EN, 57},
};

struct RingDot {
  int angle, x, y, colour;
};

// The 73 dots of the ring, in drawing order, worked out once outside the
// program from the rules (angle 5k; the point 300 + 220 cos, 240 + 220 sin,
// rounded to the nearest pixel; colour the k mod 7-th of 10, 13, 9, 12, 15,
// 11, 14).
// The circle's symmetries check the table: x mirrors about 300 and y about
// 240 between angles a, 180 - a, 180 + a and 360 - a.
const RingDot ring_dots[73] = {
    {0, 520, 240, 10}, {5, 519, 259, 13}, {10, 517, 278, 9}, {15, 513, 297, 12},
    {20, 507, 315, 15}, {25, 499, 333, 11}, {30, 491, 350, 14}, {35, 480, 366, 10},
    {40, 469, 381, 13}, {45, 456, 396, 9}, {50, 441, 409, 12}, {55, 426, 420, 15},
    {60, 410, 431, 11}, {65, 393, 439, 14}, {70, 375, 447, 10}, {75, 357, 453, 13},
    {80, 338, 457, 9}, {85, 319, 459, 12}, {90, 300, 460, 15}, {95, 281, 459, 11},
    {100, 262, 457, 14}, {105, 243, 453, 10}, {110, 225, 447, 13}, {115, 207, 439, 9},
    {120, 190, 431, 12}, {125, 174, 420, 15}, {130, 159, 409, 11}, {135, 144, 396, 14},
    {140, 131, 381, 10}, {145, 120, 366, 13}, {150, 109, 350, 9}, {155, 101, 333, 12},
    {160, 93, 315, 15}, {165, 87, 297, 11}, {170, 83, 278, 14}, {175, 81, 259, 10},
    {180, 80, 240, 13}, {185, 81, 221, 9}, {190, 83, 202, 12}, {195, 87, 183, 15},
    {200, 93, 165, 11}, {205, 101, 147, 14}, {210, 109, 130, 10}, {215, 120, 114, 13},
    {220, 131, 99, 9}, {225, 144, 84, 12}, {230, 159, 71, 15}, {235, 174, 60, 11},
    {240, 190, 49, 14}, {245, 207, 41, 10}, {250, 225, 33, 13}, {255, 243, 27, 9},
    {260, 262, 23, 12}, {265, 281, 21, 15}, {270, 300, 20, 11}, {275, 319, 21, 14},
    {280, 338, 23, 10}, {285, 357, 27, 13}, {290, 375, 33, 9}, {295, 393, 41, 12},
    {300, 410, 49, 15}, {305, 426, 60, 11}, {310, 441, 71, 14}, {315, 456, 84, 10},
    {320, 469, 99, 13}, {325, 480, 114, 9}, {330, 491, 130, 12}, {335, 499, 147, 15},
    {340, 507, 165, 11}, {345, 513, 183, 14}, {350, 517, 202, 10}, {355, 519, 221, 13},
    {360, 520, 240, 9},
};

void paint(std::vector<uint8_t>& fb, int row, int column, std::string_view text, int colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    for (int line = 0; line < 16; ++line)
      for (int b = 0; b < 8; ++b)
        fb[((row - 1) * 16 + line) * screen_width + (column - 1 + int(i)) * 8 + b] =
            (font_8x16[c * 16 + line] & (0x80 >> b)) ? colour : 0;
  }
}

// The title screen as it stands while the key prompt shows in colour 11.
std::vector<uint8_t> expected_title(const Edition& ed) {
  std::vector<uint8_t> fb(screen_width * screen_height, 0);
  const std::string_view titles[] = {ed.title_1, ed.title_2, ed.title_3};
  for (int i = 0; i < 3; ++i) paint(fb, 6 + i, 1, titles[i], 11);
  const std::string_view help[] = {ed.help_1, ed.help_2, ed.help_3, ed.help_4, ed.help_5,
                                   ed.help_6, ed.help_7, ed.help_8, ed.help_9};
  for (int i = 0; i < 9; ++i) paint(fb, 12 + i, 1, help[i], 7);
  paint(fb, 24, 27, ed.credits_line, 14);
  for (const RingDot& d : ring_dots) fb[d.y * screen_width + d.x] = d.colour;
  paint(fb, 27, 28, ed.key_prompt, 11);
  return fb;
}

TEST(Ring, TheTableHoldsItsSymmetriesAnd72DistinctPixels) {
  for (int k = 0; k <= 18; ++k) {
    const RingDot &a = ring_dots[k], &b = ring_dots[36 - k], &c = ring_dots[36 + k], &d = ring_dots[72 - k];
    EXPECT_EQ(b.x, 600 - a.x) << a.angle;  // 180 - a mirrors x
    EXPECT_EQ(b.y, a.y) << a.angle;
    EXPECT_EQ(c.x, 600 - a.x) << a.angle;  // 180 + a mirrors both
    EXPECT_EQ(c.y, 480 - a.y) << a.angle;
    EXPECT_EQ(d.x, a.x) << a.angle;  // 360 - a mirrors y
    EXPECT_EQ(d.y, 480 - a.y) << a.angle;
  }
  std::set<std::pair<int, int>> distinct;
  for (const RingDot& d : ring_dots) distinct.insert({d.x, d.y});
  EXPECT_EQ(distinct.size(), 72u);  // the dot at 360 falls on the one at 0
}

TEST(Ring, EveryDotInItsColourTheLastOnTopOfTheFirst) {
  auto run = testing::make_run("");
  ProgramState s;
  testing::run_until_end(*run, [&](Console& con) {
    con.start();
    show_title_and_ring(con, edition_en(), s);
  });
  for (const RingDot& d : ring_dots) {
    const int colour = d.angle == 0 ? 9 : d.colour;  // repainted by the dot at 360
    EXPECT_EQ(run->pixel(d.x, d.y), colour) << d.angle;
  }
}

void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

class TitleScreen : public ::testing::TestWithParam<EditionCase> {};

TEST_P(TitleScreen, StateOnLeavingTheTitle) {
  auto run = testing::make_run("");
  ProgramState s;
  testing::run_until_end(*run, [&](Console& con) {
    con.start();
    show_title_and_ring(con, GetParam().edition(), s);
  });
  EXPECT_FALSE(run->ended);
  EXPECT_EQ(s.angle, 365);
  EXPECT_EQ(s.hue, 9);
  EXPECT_EQ(run->con->screen().text_color(), 14);
  EXPECT_EQ(run->con->screen().cursor().row, 25);
  EXPECT_EQ(run->con->screen().cursor().column, 1);
  EXPECT_EQ(s.pi_value, 3.141592653589793);
}

TEST_P(TitleScreen, HeadlessShotShowsTitleRingAndPrompt) {
  const EditionCase& ec = GetParam();
  const std::string shot = testing::temp_path(std::string("title-") + ec.name + ".png");
  const auto result = testing::run_process({ec.binary, "--headless", "--shot", shot});
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::IndexedImage image = testing::read_indexed_png(shot);
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  ASSERT_EQ(image.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(image.palette[i].r, palette_rgb[i].r);
    EXPECT_EQ(image.palette[i].g, palette_rgb[i].g);
    EXPECT_EQ(image.palette[i].b, palette_rgb[i].b);
  }
  const std::vector<uint8_t> want = expected_title(ec.edition());
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (image.at(x, y) != want[y * 640 + x] && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(image.at(x, y)) << ", want "
                      << int(want[y * 640 + x]);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image.at(520, 240), 9);
  // The degree sign, the next-to-last character of the third title line.
  EXPECT_EQ(static_cast<uint8_t>(ec.edition().title_3[ec.degree_column - 1]), 0xF8);
  EXPECT_EQ(ec.edition().title_3.size(), size_t(ec.degree_column + 1));
}

// Each binary carries both editions' program texts (the other one's for
// two side by side) and speaks only its own language on the command line.
TEST_P(TitleScreen, EachBinaryCarriesBothEditionsAndSpeaksItsOwnLanguage) {
  const EditionCase& ec = GetParam();
  std::ifstream in(ec.binary, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  for (const Edition* edition : {&edition_nl(), &edition_en()})
    for (std::string_view text : {edition->title_1, edition->help_8, edition->angle_prompt, edition->status_erasing})
      EXPECT_NE(bytes.find(text), std::string::npos) << text;
  struct Words {
    std::string_view language, text;
  };
  for (const Words& w : {Words{"en", "unknown option %1"}, {"en", "--speaker takes raw or cone"},
                         {"nl", "onbekende optie %1"}, {"nl", "--speaker verwacht raw of cone"}})
    EXPECT_EQ(bytes.find(w.text) != std::string::npos, w.language == ec.name) << w.text;
}

INSTANTIATE_TEST_SUITE_P(Editions, TitleScreen, ::testing::ValuesIn(editions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextTables, LengthsAndSharedTexts) {
  const Edition& nl = edition_nl();
  const Edition& en = edition_en();
  struct Len { std::string_view text; size_t length; };
  for (Len l : {Len{nl.title_1, 53}, {nl.title_3, 57}, {nl.help_8, 76}, {nl.key_prompt, 20},
                {nl.angle_prompt, 22}, {nl.style_prompt, 49}, {nl.status_blank, 9},
                {nl.status_erasing, 9}, {en.title_1, 52}, {en.title_2, 60}, {en.title_3, 58},
                {en.help_8, 73}, {en.key_prompt, 20}, {en.angle_prompt, 25}, {en.style_prompt, 45},
                {en.status_blank, 11}, {en.status_erasing, 11}, {en.prompt_eraser, 61},
                {en.empty_text, 0}, {en.credits_line, 25}})
    EXPECT_EQ(l.text.size(), l.length) << l.text;
  EXPECT_EQ(nl.status_blank.find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(en.prompt_eraser.find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(nl.space_key, " ");
  EXPECT_NE(nl.space_key, nl.empty_text);
  EXPECT_FALSE(nl.restart_walk_at_zero);
  EXPECT_TRUE(en.restart_walk_at_zero);
  for (auto field : {&Edition::credits_line, &Edition::jingle_music, &Edition::beep_music,
                     &Edition::prompt_eraser, &Edition::dots_answer, &Edition::increment_format,
                     &Edition::space_key, &Edition::empty_text})
    EXPECT_EQ(nl.*field, en.*field);
}

}  // namespace
}  // namespace anglestep
