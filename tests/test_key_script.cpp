/*
 * Checks that script text turns into the expected steps and that bad text is refused with the
 * right line and message. Good scripts go through parse_ok, which parses the whole text and
 * flattens each step with describe, so expectations are plain strings. The piecewise test drives
 * KeyScriptParser directly, in the order add, finish, take, and compares its strings with those
 * from the one-call parse. The remaining tests bound the size of the parsed form and check that a
 * failed parse leaves its output argument unchanged. Tests share no state; each builds its own
 * scripts and parsers.
 */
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
  // There is no default, so a kind without a case here would print only its line number and a
  // space. A new kind needs its own case to be distinguishable in the expected strings.
  switch (s.kind) {
    case ScriptStep::Kind::keys:
      out << "keys";
      // Each key prints as character/scan in hex, so typing 6 gives 36/7. A text without keys
      // leaves just "keys", which is how the empty type case is recognised. The stream's base is
      // sticky, hence the std::dec after each key.
      for (size_t i = 0; i < s.key_count(); ++i) {
        const ScriptKey k = s.key(i);
        // A break is tested first and prints as a word, without the character and scan pair.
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
      // Waits are held in timer cycles, 1193180 to the second: "wait 0.5" prints as 596590.
      out << "wait " << s.wait_cycles;
      break;
    case ScriptStep::Kind::shot:
      out << "shot [" << s.text << ']';
      break;
    case ScriptStep::Kind::say:
      out << "say [" << s.text << ']';
      break;
    case ScriptStep::Kind::next:
      out << "next";
      break;
    case ScriptStep::Kind::speed:
      // The script word max is held as 0, so "speed max" prints as "speed 0"; a written 0 is
      // refused by the parser.
      out << "speed " << s.speed;
      break;
    case ScriptStep::Kind::side:
      // Sides print as their enum values, which the cases below fix at 1 for left, 2 for right and
      // 3 for both.
      out << "side " << static_cast<int>(s.side);
      break;
    case ScriptStep::Kind::compare:
      out << "compare";
      break;
  }
  return out.str();
}

std::vector<std::string> parse_ok(const std::string& script) {
  KeyScript steps;
  ScriptError error;
  // The result is checked with EXPECT because ASSERT macros return without a value and cannot be
  // used in a function that returns one. After a failure the caller's comparison still runs, on
  // whatever the steps hold.
  const bool ok = parse_key_script(script, steps, error);
  EXPECT_TRUE(ok) << script << "\n-> line " << error.line << ": " << error.message;
  std::vector<std::string> out;
  for (const ScriptStep& s : steps) out.push_back(describe(s));
  return out;
}

// The expected strings are in script order, one per step. Blank and comment lines give no step but
// still count towards the line numbers.
struct GoodCase {
  std::string script;
  std::vector<std::string> steps;
};

TEST(KeyScript, GoodScripts) {
  // A doubled backslash reaches the parser as an escape to decode, so "\\x41" tests the script's
  // own \x. A single one, as in "\xC2\xB0", is resolved by the C++ compiler and puts raw bytes
  // into the script.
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
      // Captions take what type takes, held as code page 437.
      {"say \"Watch the dots\"", {"1 say [Watch the dots]"}},
      {"say \"90\xC2\xB0, \\\"closed\\\"\" # degree sign", {"1 say [90\xF8, \"closed\"]"}},
      {"say \"\\x41#\"", {"1 say [A#]"}},
      {"say \"\"", {"1 say []"}},
      {"say \"" + std::string(max_say_characters, 'c') + "\"", {"1 say [" + std::string(max_say_characters, 'c') + "]"}},
      {"next\n  next   # go on\nnext#x", {"1 next", "2 next", "3 next"}},
      {"speed 1\nspeed 1000000\nspeed max # full", {"1 speed 1", "2 speed 1000000", "3 speed 0"}},
      // First after a title and blank lines is still first.
      {"# Two at once\n\ncompare # both\nside both\nkey x", {"3 compare", "4 side 3", "5 keys 78/2d"}},
  };
  for (const GoodCase& c : cases) EXPECT_EQ(parse_ok(c.script), c.steps) << c.script;
}

struct BadCase {
  std::string script;
  int line;
  std::string message_part;  // the message must contain this
};

TEST(KeyScript, BadLinesNameTheLineAndTheFault) {
  // Limits are tested one step past the largest value the good cases accept, such as 1000000000001
  // looks. The much longer numbers do not fit in 64 bits and must still be reported as over the
  // limit, not wrap round to a small value. The caption case builds its text from
  // max_say_characters but spells out 120 and 121 in the message, so changing that constant means
  // editing this text too.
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
      {"say", 1, "say needs a caption in double quotes"},
      {"idle 1\nsay # none", 2, "say needs a caption in double quotes"},
      {"say Hello", 1, "the caption of say must be in double quotes"},
      {"say \"Hello", 1, "no closing quote"},
      {"say \"a\\qb\"", 1, "unknown escape '\\q'"},
      {"say \"\xE2\x82\xAC\"", 1, "not in code page 437"},
      {"say \"a\" b", 1, "unexpected 'b' after the closing quote"},
      {"say \"" + std::string(max_say_characters + 1, 'c') + "\"", 1, "at most 120 characters, this one 121"},
      {"\n\nnext 3", 3, "next takes nothing after it, not '3'"},
      {"next\nnext please", 2, "next takes nothing after it"},
      {"speed", 1, "speed needs a number of looks a second, or max"},
      {"speed 10 20", 1, "speed takes only a number of looks a second"},
      {"speed 0", 1, "from 1 to 1000000, or max, not '0'"},
      {"speed 1000001", 1, "not '1000001'"},
      {"speed fast", 1, "not 'fast'"},
      {"speed -5", 1, "not '-5'"},
      {"speed 1.5", 1, "not '1.5'"},
      {"Say \"x\"", 1, "unknown command 'Say'"},
      {"compare now", 1, "compare takes nothing after it, not 'now'"},
      {"key x\n\ncompare", 3, "compare comes first, before every other step"},
      {"compare\ncompare", 2, "compare comes first"},
  };
  for (const BadCase& c : cases) {
    // Fresh objects for each case keep an earlier case's line or message from satisfying a later
    // check.
    KeyScript steps;
    ScriptError error;
    EXPECT_FALSE(parse_key_script(c.script, steps, error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_NE(error.message.find(c.message_part), std::string::npos)
        << c.script << "\n-> " << error.message << "\n   expected it to contain: " << c.message_part;
  }
}

// A script read in pieces as a pipe gives them (a line end, a CR LF or the
// byte-order mark cut anywhere) reads as it does whole.
TEST(KeyScript, PiecesOfAnySizeReadAsTheWhole) {
  const std::string script =
      "\xEF\xBB\xBFtype \"60.5\\r\"\r\nidle 3\rkey space\n\nsay \"Dots\"\r\r\nnext\nspeed max\r\nshot a.png";
  const std::vector<std::string> whole = parse_ok(script);
  // This must stop the test on a mismatch, since the lines after it index up to element 6.
  ASSERT_EQ(whole.size(), 7u);
  // Literal expectations are needed here because a miscount made by both ways of parsing would
  // otherwise compare equal.
  EXPECT_EQ(whole[3], "5 say [Dots]");
  EXPECT_EQ(whole[6], "9 shot [a.png]");
  // Size 1 cuts between every pair of bytes, while the largest size hands over the script in one
  // piece.
  for (size_t size = 1; size <= script.size(); ++size) {
    KeyScriptParser parser;
    for (size_t at = 0; at < script.size(); at += size)
      ASSERT_TRUE(parser.add(std::string_view(script).substr(at, size))) << size << ": " << parser.error().message;
    // The unterminated shot line can only be known to be complete once finish says that no more
    // text is coming.
    ASSERT_TRUE(parser.finish()) << size;
    const KeyScript held = parser.take();
    std::vector<std::string> got;
    for (const ScriptStep& s : held) got.push_back(describe(s));
    EXPECT_EQ(got, whole) << "pieces of " << size;
  }
}

// The held form costs about the script's size or less, however its lines
// run: many short steps, or one long text.
TEST(KeyScript, TheHeldFormIsNoLargerThanTheScript) {
  std::string idles;
  // Each line is 7 bytes, 700000 in all, so a held step may average about 7 bytes, its line number
  // included. The long text allows about one byte per key in the same way.
  for (int i = 0; i < 100000; ++i) idles += "idle 1\n";
  const std::string long_text = "type \"" + std::string(1000000, '7') + "\"\n";
  for (const std::string& script : {idles, long_text}) {
    KeyScript held;
    ScriptError error;
    // A failed parse has to stop the test, because a script left empty would pass the size check
    // without proving anything.
    ASSERT_TRUE(parse_key_script(script, held, error)) << error.message;
    // The 64 bytes are a fixed allowance that does not grow with the script. The message shows
    // only the first 20 characters, as the script may be a megabyte long.
    EXPECT_LE(held.held_bytes(), script.size() + 64) << script.substr(0, 20);
  }
}

TEST(KeyScript, AFailedParseLeavesTheStepsAlone) {
  KeyScript steps;
  ScriptStep idle;
  idle.kind = ScriptStep::Kind::idle;
  idle.line = 1;
  // The 7 differs from the 1 in the script below, so replacing this step with the good first line
  // would show as "1 idle 1", and appending to it would show as a second entry.
  idle.looks = 7;
  steps.add(idle);
  ScriptError error;
  // The first line is valid and the fault comes on the second, so the parser already has a good
  // step when it fails. That step must not reach the caller.
  EXPECT_FALSE(parse_key_script("idle 1\nbogus", steps, error));
  std::vector<std::string> left;
  for (const ScriptStep& s : steps) left.push_back(describe(s));
  EXPECT_EQ(left, std::vector<std::string>{"1 idle 7"});
}

}  // namespace
}  // namespace anglestep
