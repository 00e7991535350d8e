// The typed decimal's own story: its continued fraction and convergents,
// how many digits the reader kept, and its near returns and gaps beside
// those of the stored real. Every expectation worked by hand (Euclid's
// algorithm on p/q; the points of a short walk sorted on paper).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/number_reader.h"
#include "readout/readout.h"

namespace anglestep {
namespace {

using nlohmann::json;

json walk_record(const std::string& typed) {
  const WalkRecord w(1, typed, read_number(typed).value, WalkStyle::dots, 0, 220);
  return json::parse(walk_json(w));
}

struct TermsCase {
  std::string typed;
  json terms;
  json convergents;
};

// 60.5 is 121/720 of a turn: 720 = 5 x 121 + 115, 121 = 1 x 115 + 6,
// 115 = 19 x 6 + 1, 6 = 6 x 1, so [0; 5, 1, 19, 6]; -3 is -1/120, whose
// floor is -1, and 119/120 = [0; 1, 119] is left over.
TEST(ReadoutContinuedFraction, TermsAndConvergentsOfTheTypedTurn) {
  const std::vector<TermsCase> cases = {
      {"60.5", {0, 5, 1, 19, 6}, {"0/1", "1/5", "1/6", "20/119", "121/720"}},
      {"-3", {-1, 1, 119}, {"-1/1", "0/1", "-1/120"}},
      {"360", {1}, {"1/1"}},
      {"-360", {-1}, {"-1/1"}},
      {"720", {2}, {"2/1"}},
      {"0", {0}, {"0/1"}},
      {"90", {0, 4}, {"0/1", "1/4"}},
      {"450", {1, 4}, {"1/1", "5/4"}},
      // 901/3600: 3600 = 3 x 901 + 897, 901 = 1 x 897 + 4, 897 = 224 x 4 + 1.
      {"90.1", {0, 3, 1, 224, 4}, {"0/1", "1/3", "1/4", "225/899", "901/3600"}},
      {"60,5", {0, 6}, {"0/1", "1/6"}},  // the comma ends the number
      {"&H10", {0, 22, 2}, {"0/1", "1/22", "2/45"}},  // 16 degrees: 2/45
      {"-137.5", {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
       {"-1/1", "0/1", "-1/2", "-1/3", "-2/5", "-3/8", "-5/13", "-8/21", "-13/34", "-21/55", "-55/144"}},
      // 305572809/800000000: ones and Fibonacci convergents until the
      // decimal's end parts from the golden angle.
      {"137.50776405",
       {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 18, 1, 18},
       {"0/1",          "1/2",           "1/3",           "2/5",           "3/8",           "5/13",
        "8/21",         "13/34",         "21/55",         "34/89",         "55/144",        "89/233",
        "144/377",      "233/610",       "377/987",       "610/1597",      "987/2584",      "1597/4181",
        "2584/6765",    "4181/10946",    "6765/17711",    "10946/28657",   "17711/46368",   "28657/75025",
        "46368/121393", "75025/196418",  "121393/317811", "196418/514229", "317811/832040", "832040/2178309",
        "15294531/40041602", "16126571/42219911", "305572809/800000000"}},
  };
  for (const TermsCase& c : cases) {
    const json j = walk_record(c.typed);
    EXPECT_EQ(j["continued_fraction"], c.terms) << c.typed;
    EXPECT_EQ(j["convergents"], c.convergents) << c.typed;
  }
}

// Terms beyond 64 bits are JSON integers in all their digits.
TEST(ReadoutContinuedFraction, BigTermsKeepAllTheirDigits) {
  const std::string w = walk_json(WalkRecord(1, "1e-30", 1e-30, WalkStyle::dots, 0, 220));
  const std::string q = "36" + std::string(31, '0');
  EXPECT_NE(w.find("\"continued_fraction\":[0," + q + "]"), std::string::npos) << w;
  EXPECT_NE(w.find("\"convergents\":[\"0/1\",\"1/" + q + "\"]"), std::string::npos) << w;
  const std::string huge = walk_json(WalkRecord(1, "-1e40", -1e40, WalkStyle::dots, 0, 220));
  // -1e40 / 360 = -10^39 / 36 = -(2777...7 + 7/9), 38 digits before the
  // point: the floor is -2777...78, and 2/9 is left, [0; 4, 2].
  const std::string floor = "-2" + std::string(36, '7') + "8";
  EXPECT_NE(huge.find("\"continued_fraction\":[" + floor + ",4,2]"), std::string::npos) << huge;
}

struct DigitsCase {
  std::string typed;
  json typed_digits, kept_digits;
  std::string read_as;  // in the strip, when they differ; empty: no such line
};

TEST(ReadoutContinuedFraction, DigitsTypedAndKept) {
  const std::vector<DigitsCase> cases = {
      {"60.5", 3, 3, ""},
      {"60.50", 4, 4, ""},  // trailing zeros count
      {"00012", 2, 2, ""},
      {"-0.00125e3", 3, 3, ""},
      {"0", 0, 0, ""},
      {"123456789012345678", 18, 18, ""},
      {"1234567890123456789", 19, 18, "read as 1.23456789012345678e18"},
      {"0.12345678901234567890", 20, 18, "read as 1.23456789012345678e-1"},
      {std::string(80, '9'), 80, 18, "read as 9.99999999999999999e79"},
      {"-100000000000000000001", 21, 18, "read as -1e20"},
      {"&HFF", nullptr, nullptr, ""},
      {"&O17", nullptr, nullptr, ""},
  };
  for (const DigitsCase& c : cases) {
    const WalkRecord w(1, c.typed, read_number(c.typed).value, WalkStyle::dots, 0, 220);
    const json j = json::parse(walk_json(w));
    EXPECT_EQ(j["digits_typed"], c.typed_digits) << c.typed;
    EXPECT_EQ(j["digits_kept"], c.kept_digits) << c.typed;
    std::string read_as;
    for (const std::string& line : strip_lines(w, progress_of(w, Snapshot{}), Language::english, 400))
      if (line.find("read as") != std::string::npos) read_as = line.substr(line.find("read as"));
    EXPECT_EQ(read_as, c.read_as) << c.typed;
  }
}

// A walk as the program leaves it after `steps` passes.
Snapshot after(double value, std::uint64_t steps) {
  Snapshot s;
  for (std::uint64_t i = 0; i < steps; ++i) s.angle = static_cast<double>(static_cast<long double>(value) + s.angle);
  s.steps = steps;
  s.speed = 2;
  return s;
}

json pairs(const char* first, const char* second, const std::vector<std::pair<double, double>>& items) {
  json out = json::array();
  for (auto [a, b] : items) out.push_back({{first, a}, {second, b}});
  return out;
}

struct TypedWalkCase {
  std::string typed;
  std::uint64_t steps;
  json near_returns, gaps;
};

// 90.1 is stored a little off 90.1; the typed decimal closes after 3600
// steps 0.1 degrees apart. Ten points of it, sorted: 0, 0.4, 0.8, 90.1,
// 90.5, 90.9, 180.2, 180.6, 270.3, 270.7.
TEST(ReadoutContinuedFraction, TheTypedDecimalsOwnWalk) {
  const std::vector<TypedWalkCase> cases = {
      {"90.1", 3600, pairs("step", "miss", {{1, 90.1}, {3, -89.7}, {4, 0.4}, {899, -0.1}, {3600, 0}}),
       pairs("length", "count", {{0.1, 3600}})},
      {"90.1", 10, pairs("step", "miss", {{1, 90.1}, {3, -89.7}, {4, 0.4}}),
       pairs("length", "count", {{0.4, 6}, {89.3, 3}, {89.7, 1}})},
      // 0, 60.5, 121, 181.5, 242, 302.5, 3, 63.5, 124, 184.5.
      {"60.5", 10, pairs("step", "miss", {{1, 60.5}, {5, -57.5}, {6, 3}}),
       pairs("length", "count", {{3, 4}, {57.5, 5}, {60.5, 1}})},
      {"-3", 240, pairs("step", "miss", {{1, -3}, {120, 0}}), pairs("length", "count", {{3, 120}})},
      {"60,5", 6, pairs("step", "miss", {{1, 60}, {6, 0}}), pairs("length", "count", {{60, 6}})},
  };
  for (const TypedWalkCase& c : cases) {
    const double value = read_number(c.typed).value;
    const WalkRecord w(1, c.typed, value, WalkStyle::dots, 0, 220);
    const json j = json::parse(end_json(w, progress_of(w, after(value, c.steps))));
    EXPECT_EQ(j["typed_near_returns"], c.near_returns) << c.typed << " " << c.steps;
    EXPECT_EQ(j["typed_gaps"], c.gaps) << c.typed << " " << c.steps;
  }
  // The stored value's own, beside them, as before: 90.1 as a double never
  // quite closes.
  const WalkRecord w(1, "90.1", 90.1, WalkStyle::dots, 0, 220);
  const json j = json::parse(end_json(w, progress_of(w, after(90.1, 3600))));
  EXPECT_EQ(j["near_returns"].back()["step"], 3600);
  EXPECT_NE(j["near_returns"].back()["miss"], 0);
  EXPECT_NE(j["gaps"], j["typed_gaps"]);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The strip tells the typed decimal first; the stored value's walk comes on
// a line of its own only when it parts from it.
TEST(ReadoutContinuedFraction, StripTellsTheTypedDecimalFirst) {
  {
    const WalkRecord w(1, "90.1", 90.1, WalkStyle::dots, 0, 220);
    const std::string all = joined(strip_lines(w, progress_of(w, after(90.1, 3600)), Language::english, 38));
    EXPECT_NE(all.find("continued fraction [0; 3, 1, 224, 4]"), std::string::npos) << all;
    EXPECT_NE(all.find("convergents 0/1 1/3 1/4 225/899\n901/3600"), std::string::npos) << all;
    EXPECT_NE(all.find("near returns: 1 +90.1\xF8, 3 -89.7\xF8,"), std::string::npos) << all;
    EXPECT_NE(all.find("gaps: 3600 x 0.1\xF8"), std::string::npos) << all;
    const std::size_t stored = all.find("as stored:");
    ASSERT_NE(stored, std::string::npos) << all;
    EXPECT_LT(all.find("gaps: 3600 x 0.1\xF8"), stored);
  }
  {
    const WalkRecord w(1, "60.5", 60.5, WalkStyle::dots, 0, 220);
    const std::string all = joined(strip_lines(w, progress_of(w, after(60.5, 720)), Language::dutch, 38));
    EXPECT_NE(all.find("kettingbreuk [0; 5, 1, 19, 6]"), std::string::npos) << all;
    EXPECT_EQ(all.find("zoals opgeslagen"), std::string::npos) << all;
  }
}

struct WordsCase {
  std::string typed;
  Language language;
  std::string news;
};

// One step and one turn are singular.
TEST(ReadoutContinuedFraction, OneStepAndOneTurnInTheSingular) {
  const std::vector<WordsCase> cases = {
      {"360", Language::english, "turn 1/1: closes after 1 step, 1 turn round"},
      {"720", Language::english, "turn 2/1: closes after 1 step, 2 turns round"},
      {"180", Language::english, "turn 1/2: closes after 2 steps, 1 turn round"},
      {"360", Language::dutch, "omwenteling 1/1: sluit na 1 stap, 1 keer rond"},
      {"180", Language::dutch, "omwenteling 1/2: sluit na 2 stappen, 1 keer rond"},
  };
  for (const WordsCase& c : cases)
    EXPECT_EQ(begin_news(WalkRecord(1, c.typed, read_number(c.typed).value, WalkStyle::dots, 0, 220), c.language), c.news);
  EXPECT_EQ(near_return_news({1, 0}, Language::english), "closes after 1 step");
}

}  // namespace
}  // namespace anglestep
