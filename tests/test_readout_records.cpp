/*
 * Checks what is reported about a walk: the JSON records at its begin and end, the text strip, and
 * the short news lines in English and Dutch. A WalkRecord is built from the typed text and its
 * stored value, a Snapshot gives the angle after some steps, and progress_of joins the two for
 * end_json and strip_lines. The expected texts are written out in full where the exact wording
 * matters and searched for pieces elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/number_reader.h"
#include "readout/readout.h"

namespace anglestep {
namespace {

// A walk as the program leaves it after `steps` passes.
Snapshot after(double start, double value, std::uint64_t steps) {
  Snapshot s;
  s.angle = start;
  // Each pass adds in long double and rounds to double once, so rounding errors pile up step by
  // step; start + steps * value would round differently and hide the drift.
  for (std::uint64_t i = 0; i < steps; ++i) s.angle = static_cast<double>(static_cast<long double>(value) + s.angle);
  s.steps = steps;
  s.speed = 2000;
  return s;
}

TEST(ReadoutRecords, WalkAndEndOfAClosingFigure) {
  const WalkRecord w(1, "60.5", 60.5, WalkStyle::dots, -60.5, 220);
  // 60.5 / 360 = 121/720, already in lowest terms, so the figure closes after 720 steps and 121
  // turns. Dividing 720 by 121 and going on with the remainders gives 5, 1, 19, 6, the continued
  // fraction after its leading 0.
  EXPECT_EQ(walk_json(w),
            "{\"event\":\"walk\",\"walk\":1,\"typed\":\"60.5\",\"value\":60.5,\"style\":\"dots\","
            "\"turn\":\"121/720\",\"closes_after\":720,\"turns_to_close\":121,"
            "\"continued_fraction\":[0,5,1,19,6],\"convergents\":[\"0/1\",\"1/5\",\"1/6\",\"20/119\",\"121/720\"],"
            "\"digits_typed\":3,\"digits_kept\":3,\"value_differs\":false,"
            "\"value_difference\":0,\"pixel_after\":null,\"value_turn\":\"121/720\",\"value_closes_after\":720,"
            "\"start_angle\":-60.5}");
  const WalkProgress p = progress_of(w, after(-60.5, 60.5, 720));
  // The near returns fall on the denominators of the convergents: 5 × 60.5 - 360 = -57.5 and 119 ×
  // 60.5 - 20 × 360 = -0.5. The final sum is 43499.5, which less 120 turns is 299.5, and 720 equal
  // gaps share 360 degrees at 0.5 each.
  EXPECT_EQ(end_json(w, p),
            "{\"event\":\"end\",\"walk\":1,\"steps\":720,\"angle\":299.5,\"near_returns\":["
            "{\"step\":1,\"miss\":60.5},{\"step\":5,\"miss\":-57.5},{\"step\":6,\"miss\":3},"
            "{\"step\":119,\"miss\":-0.5},{\"step\":720,\"miss\":0}],\"gaps\":[{\"length\":0.5,\"count\":720}],"
            "\"typed_near_returns\":[{\"step\":1,\"miss\":60.5},{\"step\":5,\"miss\":-57.5},{\"step\":6,\"miss\":3},"
            "{\"step\":119,\"miss\":-0.5},{\"step\":720,\"miss\":0}],\"typed_gaps\":[{\"length\":0.5,\"count\":720}],"
            "\"sum_parted\":false,\"sum_drift\":0,\"sum_stuck\":false,\"paused\":false,\"speed\":2000}");
}

TEST(ReadoutRecords, BigNumbersKeepAllTheirDigits) {
  const std::string typed = "1e-300";
  const WalkRecord w(3, typed, read_number(typed).value, WalkStyle::radii, 365, 220);
  const std::string j = walk_json(w);
  // 1e-300 / 360 is 1 / (36 × 10^301), hence 36 and 301 zeros; neither a 64-bit integer nor a
  // double could hold that denominator exactly.
  EXPECT_NE(j.find("\"turn\":\"1/36" + std::string(301, '0') + "\""), std::string::npos) << j;
  EXPECT_NE(j.find("\"closes_after\":36" + std::string(301, '0') + ","), std::string::npos);
  EXPECT_NE(j.find("\"style\":\"radii\""), std::string::npos);
  EXPECT_NE(j.find("\"value_differs\":true"), std::string::npos);
}

TEST(ReadoutRecords, AngleReducedToATurn) {
  EXPECT_EQ(reduced_angle(43499.5), 299.5);
  EXPECT_EQ(reduced_angle(-90), 270);
  EXPECT_EQ(reduced_angle(720), 0);
  // EXPECT_EQ takes -0 for 0, so the sign needs its own check; json_number would write it as "-0".
  EXPECT_FALSE(std::signbit(reduced_angle(-720)));
  // Adding 360 to -1e-20 in double rounds to exactly 360, so the plain sum would break the upper
  // bound.
  EXPECT_LT(reduced_angle(-1e-20), 360);  // just below a whole turn, not 360
}

TEST(ReadoutRecords, StripInBothLanguagesFitsItsWidth) {
  const WalkRecord w(1, "137.50776405003785", 137.50776405003785, WalkStyle::radii, -137.50776405003785, 220);
  const WalkProgress p = progress_of(w, after(-137.50776405003785, 137.50776405003785, 100000));
  for (Language language : {Language::english, Language::dutch}) {
    const std::vector<std::string> lines = strip_lines(w, p, language);
    // A fatal check, because lines[0] is read below.
    ASSERT_GE(lines.size(), 6u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind(language == Language::dutch ? "getypt 137.5077" : "typed 137.5077", 0), 0u)
        << lines[0];
  }
  const std::vector<std::string> en = strip_lines(w, p, Language::english);
  std::string all;
  for (const std::string& line : en) all += line + "\n";
  // The next Fibonacci number, 121393, lies beyond the 100000 steps taken.
  EXPECT_NE(all.find("75025 "), std::string::npos) << all;  // the latest near return, a Fibonacci number
  EXPECT_NE(all.find("steps 100000"), std::string::npos) << all;
  EXPECT_NE(all.find("speed 2000/s running"), std::string::npos) << all;
}

// The window's strip is 38 cells wide: phrases longer than that wrap at
// their blanks and lose no word.
TEST(ReadoutRecords, LongPhrasesWrapWholeInANarrowStrip) {
  const WalkRecord w(1, "137.50776405", 137.50776405, WalkStyle::radii, 365, 220);
  const WalkProgress p = progress_of(w, after(365, 137.50776405, 1085));
  // The last phrase sought below tells of a rounded sum that has left the ideal walk, so the case
  // must really have one.
  ASSERT_TRUE(p.drift.parted);
  const std::vector<std::string> lines = strip_lines(w, p, Language::dutch, 38);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 38u) << line;
    // A blank between rows stands in for the one at which a phrase was broken, so a phrase spread
    // over two rows can be found whole.
    joined += line + " ";
  }
  for (const char* phrase : {"opgeslagen met een afwijking van -8.41537257656e-15\xF8,",
                             "een pixel verschil na 3.09475735095e+13 stappen",
                             "de afgeronde som wijkt af van de ideale wandeling met"})
    EXPECT_NE(joined.find(phrase), std::string::npos) << phrase << "\n" << joined;
}

TEST(ReadoutRecords, WhatTheLiveRegionSaysInBothLanguages) {
  const WalkRecord w(1, "60.5", 60.5, WalkStyle::dots, -60.5, 220);
  // The denominator gives the steps and the numerator the turns round.
  EXPECT_EQ(begin_news(w, Language::english), "turn 121/720: closes after 720 steps, 121 turns round");
  EXPECT_EQ(begin_news(w, Language::dutch), "omwenteling 121/720: sluit na 720 stappen, 121 keer rond");
  // A miss of 0 is announced as the figure closing, not as a near return. Other misses carry their
  // sign, a plus included, and end in \xF8, the degree sign of code page 437.
  struct Case {
    NearReturn r;
    Language language;
    const char* said;
  } cases[] = {
      {{119, -0.5}, Language::english, "near returns: 119 -0.5\xF8"},
      {{6, 3}, Language::dutch, "bijna terug: 6 +3\xF8"},
      {{720, 0}, Language::english, "closes after 720 steps"},
      {{720, 0}, Language::dutch, "sluit na 720 stappen"},
  };
  for (const Case& c : cases) EXPECT_EQ(near_return_news(c.r, c.language), c.said);
}

}  // namespace
}  // namespace anglestep
