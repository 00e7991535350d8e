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
  EXPECT_EQ(steps[1].key_count(), 5u);
  EXPECT_EQ(read_url_options({"speed=max"}).options.speed, 0u);
}

TEST(UrlOptions, BadOrUnknownOnesAreNamedAsUrlOptionsAndLeaveTheDefault) {
  struct Case {
    std::vector<std::string> pairs;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{"speed=abc"}, "speed=abc: speed takes a whole number from 1 to 1000000, or max"},
      {{"speed="}, "speed=: speed takes a whole number from 1 to 1000000, or max"},
      {{"speed=0"}, "speed=0: speed takes a whole number from 1 to 1000000, or max"},
      {{"speaker=loud"}, "speaker=loud: speaker takes raw or cone"},
      {{"colour=red"}, "colour=red: no such URL option (there are speed, speaker, keys and edition)"},
      {{"headless"}, "headless=: no such URL option (there are speed, speaker, keys and edition)"},
      {{"keys=key nosuchkey"}, "keys=key nosuchkey: line 1: unknown key 'nosuchkey'"},
      {{"keys=type \"a long line of text\"\nshot x.png"},
       "keys=type \"a long line of tex...: line 2: shot is for headless runs; the page has a save button"},
  };
  for (const Case& c : cases) {
    const UrlSettings s = read_url_options(c.pairs);
    ASSERT_EQ(s.problems.size(), 1u) << c.pairs[0];
    EXPECT_EQ(s.problems[0], c.problem);
    EXPECT_EQ(s.options.speed, Options{}.speed);
    EXPECT_FALSE(s.options.raw_speaker);
    EXPECT_TRUE(s.keys.empty());
  }
}

TEST(UrlOptions, OneBadOptionSpoilsNoOther) {
  const UrlSettings s = read_url_options({"speed=fast", "speaker=raw", "speed=300", "x=1"});
  EXPECT_EQ(s.problems.size(), 2u);
  EXPECT_EQ(s.options.speed, 300u);
  EXPECT_TRUE(s.options.raw_speaker);
}

}  // namespace
}  // namespace anglestep
