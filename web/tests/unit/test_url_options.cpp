/*
 * Feeds lists of name=value strings to read_url_options and checks the settings that come back:
 * program options, a parsed key script, the page's own values and a list of problems. Bad input
 * shows up as problem text beside whatever else was accepted, so the tests look at both. The tests
 * share no state, and the message texts are compared word for word, so rewording one means
 * changing it here too.
 */
#include "platform/web/url_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

TEST(UrlOptions, GoodOnesSetTheirOption) {
  const UrlSettings s = read_url_options({"speed=200", "speaker=raw", "keys=key x\ntype \"90\\r.\\r\""});
  EXPECT_TRUE(s.problems.empty());
  EXPECT_EQ(s.options.speed, 200u);
  EXPECT_TRUE(s.options.raw_speaker);
  const std::vector<ScriptStep> steps(s.keys.begin(), s.keys.end());
  ASSERT_EQ(steps.size(), 2u);
  // The doubled backslashes leave \r for the script parser to turn into Enter, so the step types
  // 9, 0, Enter, point, Enter: five keys.
  EXPECT_EQ(steps[1].key_count(), 5u);
  // max is stored as 0, which is free for this because a typed 0 is refused.
  EXPECT_EQ(read_url_options({"speed=max"}).options.speed, 0u);
}

TEST(UrlOptions, BadOrUnknownOnesAreNamedAsUrlOptionsAndLeaveTheDefault) {
  struct Case {
    std::vector<std::string> pairs;
    std::string problem;
  };
  // Each problem repeats the pair as given, then the reason. In the shot case the newline is
  // echoed as \x0A, and the valid first line is dropped along with the bad second one.
  const std::vector<Case> cases = {
      {{"speed=abc"}, "speed=abc: speed takes a whole number from 1 to 1000000, or max"},
      {{"speed="}, "speed=: speed takes a whole number from 1 to 1000000, or max"},
      {{"speed=0"}, "speed=0: speed takes a whole number from 1 to 1000000, or max"},
      {{"speaker=loud"}, "speaker=loud: speaker takes raw or cone"},
      {{"colour=red"}, "colour=red: no such URL option (there are speed, speaker, keys, edition, embed and lesson)"},
      {{"headless"}, "headless: no such URL option (there are speed, speaker, keys, edition, embed and lesson)"},
      {{"keys=key nosuchkey"}, "keys=key nosuchkey: line 1: unknown key 'nosuchkey'"},
      {{"keys=type \"a long line of text\"\nshot x.png"},
       "keys=type \"a long line of text\"\\x0Ashot x.png: line 2: shot is for headless runs; the page has a save button"},
      {{"edition=fr"}, "edition=fr: edition takes en or nl"},
      {{"embed=yes"}, "embed=yes: embed takes 1 or 0"},
  };
  for (const Case& c : cases) {
    const UrlSettings s = read_url_options(c.pairs);
    // Stops the test here on a wrong count, since problems[0] on an empty list would be out of
    // range.
    ASSERT_EQ(s.problems.size(), 1u) << c.pairs[0];
    EXPECT_EQ(s.problems[0], c.problem);
    EXPECT_EQ(s.options.speed, Options{}.speed);
    EXPECT_FALSE(s.options.raw_speaker);
    EXPECT_TRUE(s.keys.empty());
  }
}

// An address is anyone's text: every report is one short line with no
// control byte, however the address was made.
TEST(UrlOptions, ReportsAreOneShortLineWhateverTheAddress) {
  // Far longer than the excerpt may be, so it has to be cut for the colon to come within the first
  // 60 characters.
  const std::string long_name(412, 'n');
  const std::vector<std::vector<std::string>> addresses = {
      {"speed=\x1b[2J"}, {long_name + "=1"}, {"na\nme=1"}, {"speaker=\r\x7f\xc2\x9b"}, {"x\x1b]0;title\x07=1"},
  };
  for (const std::vector<std::string>& pairs : addresses) {
    const UrlSettings s = read_url_options(pairs);
    ASSERT_EQ(s.problems.size(), 1u) << pairs[0];
    const std::string& line = s.problems[0];
    // The unsigned type matters: as signed char, bytes from 0x80 up would be negative and fail the
    // comparison.
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << line;
    // U+009B is two bytes in UTF-8, both above 0x7f, so the byte check before this lets it
    // through.
    EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;  // C1 too
    EXPECT_LE(line.find(':'), 60u) << line;                        // the excerpt is cut
    EXPECT_LE(line.size(), 200u) << line;
  }
}

TEST(UrlOptions, ManyProblemsShowFiveAndSayHowManyMore) {
  std::vector<std::string> pairs;
  for (int i = 0; i < 2000; ++i) pairs.push_back("x" + std::to_string(i) + "=1");
  const UrlSettings s = read_url_options(pairs);
  ASSERT_EQ(s.problems.size(), 6u);
  EXPECT_EQ(s.problems[0].rfind("x0=1: ", 0), 0u);
  // 2000 problems less the five shown leaves 1995; exactly five get no closing line.
  EXPECT_EQ(s.problems[5], "and 1995 more problems with the address");
  EXPECT_EQ(read_url_options({"a=1", "b=1", "c=1", "d=1", "e=1"}).problems.size(), 5u);
}

TEST(UrlOptions, ARepeatedOptionIsNamedAndTheFirstCounts) {
  const UrlSettings s = read_url_options({"speed=10", "speed=max"});
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_EQ(s.problems[0], "speed=max: speed is given more than once; the first counts");
  // Had the later max won, this would be 0.
  EXPECT_EQ(s.options.speed, 10u);
}

TEST(UrlOptions, ThePagesOwnOptionsAreKeptAndKeysWithALessonRefused) {
  const UrlSettings s = read_url_options({"embed=1", "edition=nl", "compare=a", "with=b"});
  EXPECT_TRUE(s.problems.empty());
  EXPECT_EQ(s.page.at("embed"), "1");
  EXPECT_EQ(s.page.at("edition"), "nl");
  EXPECT_EQ(s.page.at("with"), "b");
  const UrlSettings both = read_url_options({"keys=key x", "lesson=circles"});
  ASSERT_EQ(both.problems.size(), 1u);
  // The clash is one problem for the pair, and both values are dropped.
  EXPECT_EQ(both.problems[0], "keys and lesson do not go together; neither is used");
  EXPECT_TRUE(both.keys.empty());
  EXPECT_FALSE(both.page.contains("lesson"));
}

TEST(UrlOptions, OneBadOptionSpoilsNoOther) {
  const UrlSettings s = read_url_options({"speed=fast", "speaker=raw", "x=1"});
  EXPECT_EQ(s.problems.size(), 2u);
  EXPECT_TRUE(s.options.raw_speaker);
}

}  // namespace
}  // namespace anglestep
