// The title screen and its ring, in both editions: texts in their cells and
// colours, every ring dot, the state left behind, one edition per binary.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tests/headless_run.h"
#include "tests/temp_folder.h"
#include "tests/title_picture.h"

namespace anglestep {
namespace {

using testing::ring_dots;
using testing::RingDot;

using testing::EditionCase;
using testing::editions;

// Neighbouring entries are 5 degrees apart, so index 36 is 180 degrees and 72 is 360. Taking k
// from 0 to 18 covers the first quadrant, and the three mirrored indices reach the rest of the
// circle around (300, 240). At k = 0 both b and c are entry 36, which forces y to 240 there and
// puts entry 72 on the pixel of entry 0.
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
  // Pixels are read once the whole ring is drawn, so entries 0 and 72 read the same one. The check
  // therefore also holds the table's colour at 360 to 9.
  for (const RingDot& d : ring_dots) {
    const int colour = d.angle == 0 ? 9 : d.colour;  // repainted by the dot at 360
    EXPECT_EQ(run->pixel(d.x, d.y), colour) << d.angle;
  }
}

class TitleScreen : public ::testing::TestWithParam<EditionCase> {};

TEST_P(TitleScreen, StateOnLeavingTheTitle) {
  auto run = testing::make_run("");
  ProgramState s;
  testing::run_until_end(*run, [&](Console& con) {
    con.start();
    show_title_and_ring(con, GetParam().edition(), s);
  });
  EXPECT_FALSE(run->ended);
  // One step of 5 past the last dot at 360, while hue still holds that dot's colour.
  EXPECT_EQ(s.angle, 365);
  EXPECT_EQ(s.hue, 9);
  EXPECT_EQ(run->con->screen().text_color(), 14);
  EXPECT_EQ(run->con->screen().cursor().row, 25);
  EXPECT_EQ(run->con->screen().cursor().column, 1);
  // Compared exactly, so a value one rounding away from this double fails.
  EXPECT_EQ(s.pi_value, 3.141592653589793);
}

// Each binary carries both editions' program texts (the other one's for
// two side by side) and speaks only its own language on the command line.
TEST_P(TitleScreen, EachBinaryCarriesBothEditionsAndSpeaksItsOwnLanguage) {
  const EditionCase& ec = GetParam();
  std::ifstream in(ec.binary, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A binary that cannot be opened reads as empty; stopping here keeps that from showing up as a
  // list of missing texts.
  ASSERT_FALSE(bytes.empty());
  for (const Edition* edition : {&edition_nl(), &edition_en()})
    for (std::string_view text : {edition->title_1, edition->help_8, edition->angle_prompt, edition->status_erasing})
      EXPECT_NE(bytes.find(text), std::string::npos) << text;
  struct Words {
    std::string_view language, text;
  };
  // Each text must be present in its own language's binary and absent from the other, so a message
  // table linked into the wrong binary fails as well as a missing one.
  for (const Words& w : {Words{"en", "unknown option %1"}, {"en", "--speaker takes raw or cone"},
                         {"nl", "onbekende optie %1"}, {"nl", "--speaker verwacht raw of cone"}})
    EXPECT_EQ(bytes.find(w.text) != std::string::npos, w.language == ec.name) << w.text;
}

// The edition's name becomes the test's suffix, so it must be unique and hold only characters
// GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Editions, TitleScreen, ::testing::ValuesIn(editions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextTables, LengthsAndSharedTexts) {
  const Edition& nl = edition_nl();
  const Edition& en = edition_en();
  struct Len { std::string_view text; size_t length; };
  // In each edition status_blank is as long as status_erasing, 9 or 11, so the one can cover the
  // other completely. Changing either text means changing both.
  for (Len l : {Len{nl.title_1, 53}, {nl.title_3, 57}, {nl.help_8, 76}, {nl.key_prompt, 20},
                {nl.angle_prompt, 22}, {nl.style_prompt, 49}, {nl.status_blank, 9},
                {nl.status_erasing, 9}, {en.title_1, 52}, {en.title_2, 60}, {en.title_3, 58},
                {en.help_8, 73}, {en.key_prompt, 20}, {en.angle_prompt, 25}, {en.style_prompt, 45},
                {en.status_blank, 11}, {en.status_erasing, 11}, {en.prompt_eraser, 61},
                {en.empty_text, 0}, {en.credits_line, 25}})
    EXPECT_EQ(l.text.size(), l.length) << l.text;
  // An empty text would pass this search too; the lengths above rule that out.
  EXPECT_EQ(nl.status_blank.find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(en.prompt_eraser.find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(nl.space_key, " ");
  EXPECT_NE(nl.space_key, nl.empty_text);
  EXPECT_FALSE(nl.restart_walk_at_zero);
  EXPECT_TRUE(en.restart_walk_at_zero);
  // This equality carries the lengths checked only for en, such as 61 for prompt_eraser and 0 for
  // empty_text, over to nl.
  for (auto field : {&Edition::credits_line, &Edition::jingle_music, &Edition::beep_music,
                     &Edition::prompt_eraser, &Edition::dots_answer, &Edition::increment_format,
                     &Edition::space_key, &Edition::empty_text})
    EXPECT_EQ(nl.*field, en.*field);
}

}  // namespace
}  // namespace anglestep
