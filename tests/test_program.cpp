// The whole demonstration end to end through the key script: walks, the
// erase toggle, the prompts' answers, the beeps, the very large angles and
// the blink across midnight.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>

#include "tests/headless_run.h"
#include "tests/png_read.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

using Pixel = std::pair<int, int>;
using testing::read_cells;

std::string tmp(const std::string& name) { return testing::temp_path(name); }

// Pixels of a colour below the status row.
std::set<Pixel> pixels_of(const uint8_t* fb, int colour) {
  std::set<Pixel> out;
  for (int y = 16; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x)
      if (fb[y * screen_width + x] == colour) out.insert({x, y});
  return out;
}
std::set<Pixel> pixels_of(const testing::IndexedImage& image, int colour) {
  return pixels_of(image.indices.data(), colour);
}

// A script that leaves the title, answers the prompts and saves a shot after
// each of the first `steps` walk steps.
std::string stepwise(const std::string& increment, const std::string& style, int steps, const std::string& tag) {
  std::string s = "key x\ntype \"" + increment + "\\r" + style + "\\r\"\n";
  for (int i = 1; i <= steps; ++i) s += "shot " + tmp(tag + std::to_string(i) + ".png") + "\nidle 1\n";
  return s;
}

struct WalkCase {
  const char* name;
  const Edition& (*edition)();
  const char* increment;
  std::vector<Pixel> points;  // in order
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class DotWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DotWalk, VisitsThePointsInOrder) {
  const WalkCase& c = GetParam();
  const int n = static_cast<int>(c.points.size());
  auto run = testing::run_program_headless(c.edition(), stepwise(c.increment, ".", n, c.name));
  ASSERT_TRUE(run->ended);
  std::set<Pixel> want;
  for (int i = 0; i < n; ++i) {
    want.insert(c.points[i]);
    const auto image = testing::read_indexed_png(tmp(std::string(c.name) + std::to_string(i + 1) + ".png"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(pixels_of(image, 11), want) << "after step " << i + 1;
  }
}

const WalkCase walks[] = {
    {"en90", edition_en, "90", {{520, 240}, {300, 460}, {80, 240}, {300, 20}, {520, 240}}},
    {"en_90", edition_en, "-90", {{520, 240}, {300, 20}, {80, 240}, {300, 460}, {520, 240}}},
    {"nl90", edition_nl, "90", {{281, 459}, {81, 221}, {319, 21}, {519, 259}, {281, 459}}},
    {"en360", edition_en, "360", {{520, 240}, {520, 240}, {520, 240}}},
    {"nl360", edition_nl, "360", {{519, 259}, {519, 259}, {519, 259}}},
};
INSTANTIATE_TEST_SUITE_P(Walks, DotWalk, ::testing::ValuesIn(walks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Walk, SixtyPointFiveClosesAfter720StepsOn720Pixels) {
  const std::string script = "key x\ntype \"60.5\\r.\\r\"\nidle 719\nshot " + tmp("w720.png") +
                             "\nidle 1\nshot " + tmp("w721.png") + "\nidle 719\nshot " + tmp("w1440.png") + "\n";
  auto run = testing::run_program_headless(edition_en(), script);
  const auto a = pixels_of(testing::read_indexed_png(tmp("w720.png")), 11);
  const auto b = pixels_of(testing::read_indexed_png(tmp("w721.png")), 11);
  const auto c = pixels_of(testing::read_indexed_png(tmp("w1440.png")), 11);
  EXPECT_EQ(a.size(), 720u);
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, a);
}

TEST(Walk, EraseToggleWipesAClosedFigureAndShowsTheStatus) {
  const std::string script = "key x\ntype \"60.5\\r.\\r\"\nidle 719\nkey space\nshot " + tmp("er1.png") +
                             "\nidle 719\nshot " + tmp("er2.png") + "\nkey space\nshot " + tmp("er3.png") + "\n";
  auto run = testing::run_program_headless(edition_en(), script);
  const auto erasing = testing::read_indexed_png(tmp("er1.png"));
  const auto wiped = testing::read_indexed_png(tmp("er2.png"));
  const auto back = testing::read_indexed_png(tmp("er3.png"));
  EXPECT_EQ(read_cells(erasing.indices.data(), 1, 1, 11, 3), "clearing...");
  EXPECT_EQ(pixels_of(erasing, 11).size(), 719u);  // step 721's dot already erased
  EXPECT_TRUE(pixels_of(wiped, 11).empty());
  EXPECT_EQ(read_cells(back.indices.data(), 1, 1, 11, 3), std::string(11, ' '));
  EXPECT_EQ(read_cells(back.indices.data(), 1, 65, 16, 3), "   60.5000000000");
}

TEST(Walk, RadiiEraseInColour0WhileHueAdvances) {
  // Radii at 90: steps 1-4 draw (hue 6-9), steps 5-8 erase them in colour 0
  // while hue goes on to 13, step 9 draws in colour 14.
  ProgramState s;
  const std::string script = "key x\ntype \"90\\r\\r\"\nidle 3\nkey space\nidle 3\nshot " + tmp("rad8.png") +
                             "\nkey space\nshot " + tmp("rad9.png") + "\nkey q\ntype \"0\\r\"\n";
  auto run = testing::run_program_keeping_state(edition_en(), script, s);
  const auto erased = testing::read_indexed_png(tmp("rad8.png"));
  const auto redrawn = testing::read_indexed_png(tmp("rad9.png"));
  for (Pixel p : {Pixel{510, 240}, {300, 450}, {90, 240}, {300, 30}}) EXPECT_EQ(erased.at(p.first, p.second), 0);
  EXPECT_EQ(read_cells(erased.indices.data(), 1, 1, 11, 3), "clearing...");
  EXPECT_EQ(redrawn.at(510, 240), 14);
  EXPECT_EQ(redrawn.at(300, 450), 0);
  EXPECT_EQ(s.hue, 14);
  EXPECT_EQ(s.style, 2);
}

TEST(Walk, RadiusColoursSkipZero) {
  // From hue 5, radii at 360 degrees all on the same line, so the last one
  // shows: the colours run 6 .. 15, then 1 for hue 16 and for hue 17, 2 .. 6.
  const int want[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 1, 2, 3, 4, 5, 6};
  const int radii = static_cast<int>(std::size(want));
  std::string script = "key x\ntype \"360\\r\\r\"\n";
  for (int i = 1; i <= radii; ++i) script += "shot " + tmp("hue" + std::to_string(i) + ".png") + "\nidle 1\n";
  auto run = testing::run_program_headless(edition_en(), script);
  for (int i = 1; i <= radii; ++i)
    EXPECT_EQ(testing::read_indexed_png(tmp("hue" + std::to_string(i) + ".png")).at(400, 240), want[i - 1]) << i;
}

TEST(Prompts, KeyDuringTheRingAndKeysTypedAhead) {
  ProgramState s;
  auto run = testing::run_program_keeping_state(edition_en(), "type \"x9\"\ntype \"0\\r.\\r\"\nshot " + tmp("ahead.png") + "\n", s);
  EXPECT_EQ(s.increment, 90);
  EXPECT_EQ(s.hue, 5);
  const auto image = testing::read_indexed_png(tmp("ahead.png"));
  EXPECT_EQ(read_cells(image.indices.data(), 1, 65, 16, 3), "   90.0000000000");
}

TEST(Prompts, ExtendedKeyEndsTheWaitAndTheWalkAndIsUsedUp) {
  ProgramState s;
  auto run = testing::run_program_keeping_state(
      edition_en(), "key f1\ntype \"90\\r.\\r\"\nidle 2\nkey right\ntype \"45\\r.\\r\"\nidle 1\n", s);
  EXPECT_EQ(s.increment, 45);  // the Right arrow did not reach the answer
  EXPECT_TRUE(run->ended);
}

TEST(Prompts, Answers) {
  struct Case {
    const char* answer;
    const char* style;
    bool ends;
    double increment;
    double style_value;
  };
  const Case cases[] = {
      {"60,5", ".", false, 60, 1},  {"0,5", ".", true, 0, 0},     {"", ".", true, 0, 0},
      {"abc", ".", true, 0, 0},     {"-0", ".", true, 0, 0},      {"90", " .", false, 90, 1},
      {"90", ". ", false, 90, 2},   {"90", "..", false, 90, 2},   {"90", "x", false, 90, 2},
      {"90", "", false, 90, 2},     {"90", ".,x", false, 90, 1},  {"90", "\\\".\\\"", false, 90, 1},
  };
  for (const Case& c : cases) {
    ProgramState s;
    const std::string script = std::string("key x\ntype \"") + c.answer + "\\r\"\ntype \"" + c.style + "\\r\"\nidle 3\n";
    auto run = testing::run_program_keeping_state(edition_en(), script, s);
    EXPECT_TRUE(run->ended);
    EXPECT_EQ(s.increment, c.increment) << c.answer;
    // 0 ends the program right after the increment prompt: no style asked.
    const double style_wanted = c.ends ? 0 : c.style_value;
    EXPECT_EQ(s.style, style_wanted) << c.answer << " / " << c.style;
  }
}

TEST(Prompts, LongDisplayMovesToRow2) {
  struct Case { const char* answer; std::string text; };
  for (const Case& c : {Case{"123456", "%123456.0000000000"}, Case{"-12345.5", "%-12345.5000000000"},
                        Case{"1234567890", "%12345.6789000000E+05"}}) {
    const std::string script = std::string("key x\ntype \"") + c.answer + "\\r.\\r\"\nshot " + tmp("long.png") + "\n";
    auto run = testing::run_program_headless(edition_en(), script);
    const auto image = testing::read_indexed_png(tmp("long.png"));
    EXPECT_EQ(read_cells(image.indices.data(), 2, 1, int(c.text.size()), 3), c.text) << c.answer;
    EXPECT_EQ(read_cells(image.indices.data(), 1, 65, 16, 3), std::string(16, ' ')) << c.answer;
  }
}

TEST(Prompts, DisplayOf90AndMinus90) {
  for (auto [answer, text] : {std::pair{"90", "   90.0000000000"}, std::pair{"-90", "  -90.0000000000"}}) {
    const std::string script = std::string("key x\ntype \"") + answer + "\\r.\\r\"\nshot " + tmp("disp.png") + "\n";
    auto run = testing::run_program_headless(edition_nl(), script);
    EXPECT_EQ(read_cells(testing::read_indexed_png(tmp("disp.png")).indices.data(), 1, 65, 16, 3), text);
  }
}

// The note log as (kind, T, divisor) triples.
struct LogLine {
  std::string kind;
  uint64_t t = 0;
  unsigned divisor = 0, sounded = 0, silent = 0;
};
std::vector<LogLine> parse_log(const std::string& log) {
  std::vector<LogLine> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    LogLine e;
    l >> e.kind >> e.t;
    if (e.kind == "note") l >> e.divisor >> e.sounded >> e.silent;
    out.push_back(e);
  }
  return out;
}

TEST(Sound, BeepAtEveryPassAndOnceMoreBeforeTheEnd) {
  auto run = testing::run_program_headless(edition_nl(), "key x\ntype \"90\\r.\\r\"\nidle 5\nkey q\ntype \"45\\r\\r\"\nidle 5\nkey q\ntype \"0\\r\"\n");
  ASSERT_TRUE(run->ended);
  const auto log = parse_log(run->notes());
  int jingle = 0, beeps = 0;
  for (const LogLine& e : log) {
    if (e.kind != "note") continue;
    if (e.divisor == 1004) ++beeps;
    else ++jingle;
  }
  EXPECT_EQ(jingle, 9);
  EXPECT_EQ(beeps, 4);  // three passes and the final one
  ASSERT_FALSE(log.empty());
  // The end waits for the last beep, silent part included.
  const LogLine& last = [&]() -> const LogLine& {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->kind == "note") return *it;
    return log.front();
  }();
  const uint64_t end_tick = (run->platform->now_cycles() - Options{}.clock_cycles) / 2048;
  EXPECT_GE(end_tick, last.t + 97);
}

TEST(HugeIncrement, DotsStopAppearingButTheWalkStillEndsOnAKey) {
  ProgramState s;
  auto run = testing::run_program_keeping_state(
      edition_en(), "key x\ntype \"1e21\\r.\\r\"\nidle 50\nshot " + tmp("huge.png") + "\nkey q\ntype \"0\\r\"\n", s);
  EXPECT_TRUE(run->ended);
  EXPECT_EQ(s.increment, 0);  // reached the second prompt pass
  const auto image = testing::read_indexed_png(tmp("huge.png"));
  EXPECT_EQ(pixels_of(image, 11), (std::set<Pixel>{{520, 240}}));  // only the step at angle 0
}

TEST(HugeIncrement, RadiiComeFromTheOffScreenCorner) {
  auto run = testing::run_program_headless(edition_nl(), "key x\ntype \"1e21\\r\\r\"\nidle 3\nshot " + tmp("hugerad.png") + "\n");
  const auto image = testing::read_indexed_png(tmp("hugerad.png"));
  // Dutch: the first step faults already; the last point is still (0, 0), so
  // every line runs along the diagonal from the corner, and none from the centre.
  EXPECT_NE(image.at(0, 0), 0);
  EXPECT_EQ(image.at(300, 240), 0);
  int lit = 0;
  for (int y = 16; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit += image.at(x, y) != 0;
  EXPECT_GT(lit, 0);
}

TEST(HugeIncrement, EnglishRadiiRunFromTheCornerToTheLastPoint) {
  auto run = testing::run_program_headless(edition_en(), "key x\ntype \"1e21\\r\\r\"\nidle 3\nshot " + tmp("hugerad_en.png") + "\n");
  const auto image = testing::read_indexed_png(tmp("hugerad_en.png"));
  EXPECT_NE(image.at(520, 240), 0);  // the end point of every corner line
  EXPECT_NE(image.at(519, 239), 0);  // on the diagonal towards the corner
  EXPECT_NE(image.at(510, 240), 0);  // the one real radius of step 1
}

TEST(Blink, WaitAcrossMidnightStillEnds) {
  for (const char* start : {"23:59:59.8", "23:59:58.9"}) {
    Options o;
    o.clock_cycles = *parse_clock(start);
    ProgramState s;
    auto run = testing::run_program_keeping_state(edition_en(), "wait 2\nkey x\ntype \"0\\r\"\n", s, o);
    ASSERT_TRUE(run->ended) << start;
    const double seconds = double(run->platform->now_cycles() - o.clock_cycles) / 1193180;
    EXPECT_LT(seconds, 5.0) << start;
    EXPECT_GT(seconds, 2.5) << start;
  }
}

TEST(Blink, PhasesLastAbout10ClockTicks) {
  // The first look comes after one phase; a key 0.7 s later is seen at the
  // third look: the prompt showed in 11, 5 and 11.
  ProgramState s;
  auto run = testing::run_program_keeping_state(edition_en(), "wait 0.7\nkey x\ntype \"0\\r\"\n", s);
  EXPECT_TRUE(run->ended);
  EXPECT_EQ(s.hue, 5);  // shown in 11, 5, 11, then switched
}

}  // namespace
}  // namespace anglestep
