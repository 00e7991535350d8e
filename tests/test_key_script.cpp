#include "platform/keys/key_script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace anglestep {
namespace {

// A step written out compactly, so that a whole script compares as one string.
std::string describe(const ScriptStep& s) {
  std::ostringstream out;
  out << s.line << ' ';
  switch (s.kind) {
    case ScriptStep::Kind::keys:
      out << "keys";
      for (const ScriptKey& k : s.keys) {
        if (k.is_break)
          out << " break";
        else
          out << ' ' << std::hex << int(k.stroke.character) << '/' << int(k.stroke.scan) << std::dec;
      }
      break;
    case ScriptStep::Kind::idle:
      out << "idle " << s.looks;
      break;
    case ScriptStep::Kind::wait:
      out << "wait " << s.wait_cycles;
      break;
    case ScriptStep::Kind::shot:
      out << "shot [" << s.file << ']';
      break;
    case ScriptStep::Kind::side:
      out << "side " << static_cast<int>(s.side);
      break;
  }
  return out.str();
}

std::vector<std::string> parse_ok(const std::string& script) {
  std::vector<ScriptStep> steps;
  ScriptError error;
  const bool ok = parse_key_script(script, steps, error);
  EXPECT_TRUE(ok) << script << "\n-> line " << error.line << ": " << error.message;
  std::vector<std::string> out;
  for (const ScriptStep& s : steps) out.push_back(describe(s));
  return out;
}

struct GoodCase {
  std::string script;
  std::vector<std::string> steps;
};

TEST(KeyScript, GoodScripts) {
  const std::vector<GoodCase> cases = {
      {"", {}},
      {"\n\n  # only a comment\n\t\n", {}},
      {"type \"60.5\"", {"1 keys 36/7 30/b 2e/34 35/6"}},
      {"type \"Ab \"", {"1 keys 41/1e 62/30 20/39"}},
      {"type \"\"", {"1 keys"}},
      {"type \"\\r\\e\\b\\t\"", {"1 keys d/1c 1b/1 8/e 9/f"}},
      {"type \"\\\"\\\\\"", {"1 keys 22/28 5c/2b"}},
      {"type \"\\xF8\\x41\\x0a\"", {"1 keys f8/0 41/1e a/24"}},
      {"type \"a#b\"  # the # inside quotes is text", {"1 keys 61/1e 23/4 62/30"}},
      {"type \"\xC2\xB0\"", {"1 keys f8/0"}},  // UTF-8 degree sign: code page 437 F8h
      {"   type \"x\"   \r", {"1 keys 78/2d"}},
      {"key space x f1 left enter esc backspace", {"1 keys 20/39 78/2d 0/3b 0/4b d/1c 1b/1 8/e"}},
      {"key ctrl+c alt+x shift+tab CTRL+Left Shift+Ctrl+A", {"1 keys 3/2e 0/2d 0/f 0/73 1/1e"}},
      {"key ctrl+break", {"1 keys break"}},
      {"key a # b", {"1 keys 61/1e"}},
      {"key \\ ; ' ,", {"1 keys 5c/2b 3b/27 27/28 2c/33"}},
      {"idle 0\nidle 1000\nidle 1000000000000", {"1 idle 0", "2 idle 1000", "3 idle 1000000000000"}},
      {"idle 5 # a comment", {"1 idle 5"}},
      {"wait 1\nwait 0.5\nwait .5\nwait 2.\nwait 0", {"1 wait 1193180", "2 wait 596590", "3 wait 596590",
                                                     "4 wait 2386360", "5 wait 0"}},
      // To the nearest cycle: 0.1 s is exactly 119318 cycles, 0.000000419 s
      // just under half a cycle, 0.00000042 s just over; 1/40 s is exactly
      // 29829.5 cycles and rounds up, however many digits spell it.
      {"wait 0.1\nwait 0.000000838\nwait 0.000000419\nwait 0.00000042",
       {"1 wait 119318", "2 wait 1", "3 wait 0", "4 wait 1"}},
      {"wait 0.025\nwait 0.0250000000000000000001\nwait 0.0249999999999",
       {"1 wait 29830", "2 wait 29830", "3 wait 29829"}},
      {"wait 1000000000", {"1 wait 1193180000000000"}},
      {"shot out.png", {"1 shot [out.png]"}},
      {"shot   my picture.png  ", {"1 shot [my picture.png]"}},
      {"shot out.png # the title", {"1 shot [out.png]"}},
      {"shot \"a #1.png\" # quoted", {"1 shot [a #1.png]"}},
      {"shot \"caf\xC3\xA9.png\"", {"1 shot [caf\xC3\xA9.png]"}},  // file names keep their bytes
      {"side left\nside right # the other\n  side both", {"1 side 1", "2 side 2", "3 side 3"}},
      {"# start\ntype \"1\"\n\nkey enter\r\nshot a.png\n",
       {"2 keys 31/2", "4 keys d/1c", "5 shot [a.png]"}},
  };
  for (const GoodCase& c : cases) EXPECT_EQ(parse_ok(c.script), c.steps) << c.script;
}

struct BadCase {
  std::string script;
  int line;
  std::string message_part;  // the message must contain this
};

TEST(KeyScript, BadLinesNameTheLineAndTheFault) {
  const std::vector<BadCase> cases = {
      {"typo \"x\"", 1, "unknown command 'typo'"},
      {"idle 1\nType \"x\"", 2, "unknown command 'Type'"},
      {"type", 1, "type needs a text in double quotes"},
      {"type # nothing", 1, "type needs a text in double quotes"},
      {"type abc", 1, "double quotes"},
      {"type \"abc", 1, "no closing quote"},
      {"type \"abc\\\"", 1, "no closing quote"},
      {"type \"ab\\", 1, "no closing quote"},
      {"type \"a\\qb\"", 1, "unknown escape '\\q'"},
      {"type \"\\x4\"", 1, "\\x needs two hex digits"},
      {"type \"\\xG0\"", 1, "\\x needs two hex digits"},
      {"type \"a\" b", 1, "unexpected 'b' after the closing quote"},
      {"type \"a\"\"b\"", 1, "unexpected"},
      {"type \"\xFF\"", 1, "not valid UTF-8"},
      {"type \"\xC3\"", 1, "not valid UTF-8"},
      {"type \"\xE2\x82\xAC\"", 1, "not in code page 437"},  // euro sign
      {"\n\nkey", 3, "key needs at least one key name"},
      {"key # none", 1, "key needs at least one key name"},
      {"key a foo b", 1, "unknown key 'foo'"},
      {"key ctrl+", 1, "no key after the modifiers in 'ctrl+'"},
      {"key ctrl+1", 1, "'ctrl+1' gives no keystroke"},
      {"key break", 1, "ctrl+break"},
      {"key shift+ctrl+break", 1, "ctrl+break"},
      {"key meta+a", 1, "unknown key 'meta+a'"},
      {"side", 1, "side takes left, right or both"},
      {"side Left", 1, "side takes left, right or both"},
      {"side left right", 1, "side takes left, right or both"},
      {"idle", 1, "idle needs a number of looks"},
      {"idle 1 2", 1, "idle takes only a number of looks"},
      {"idle -1", 1, "whole number"},
      {"idle 1.5", 1, "whole number"},
      {"idle 1000000000001", 1, "limited to 1000000000000"},
      {"idle 99999999999999999999999", 1, "limited"},
      {"wait", 1, "wait needs a number of seconds"},
      {"wait 1 2", 1, "wait takes only a number of seconds"},
      {"wait .", 1, "such as 0.5"},
      {"wait -1", 1, "such as 0.5"},
      {"wait 1e3", 1, "such as 0.5"},
      {"wait 1.2.3", 1, "such as 0.5"},
      {"wait 1000000000.5", 1, "limited to 1000000000 seconds"},
      {"wait 99999999999999999999", 1, "limited"},
      {"shot", 1, "shot needs a file name"},
      {"shot   # no name", 1, "shot needs a file name"},
      {"shot \"\"", 1, "shot needs a file name"},
      {"shot \"a.png", 1, "no closing quote"},
      {"shot \"a.png\" b", 1, "unexpected 'b'"},
  };
  for (const BadCase& c : cases) {
    std::vector<ScriptStep> steps;
    ScriptError error;
    EXPECT_FALSE(parse_key_script(c.script, steps, error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_NE(error.message.find(c.message_part), std::string::npos)
        << c.script << "\n-> " << error.message << "\n   expected it to contain: " << c.message_part;
  }
}

TEST(KeyScript, AFailedParseLeavesTheStepsAlone) {
  std::vector<ScriptStep> steps(1);
  steps[0].kind = ScriptStep::Kind::idle;
  steps[0].looks = 7;
  ScriptError error;
  EXPECT_FALSE(parse_key_script("idle 1\nbogus", steps, error));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].looks, 7u);
}

}  // namespace
}  // namespace anglestep
