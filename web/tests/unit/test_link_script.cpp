#include "platform/web/link_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/bios_keys.h"
#include "platform/keys/key_script_player.h"

namespace anglestep {
namespace {

struct Delivered {
  uint64_t look;
  int character;
  int scan;
  bool operator==(const Delivered&) const = default;
};

KeyScript parsed(const std::string& text) {
  KeyScript steps;
  std::string message;
  EXPECT_TRUE(parse_link_script(text, steps, message)) << message;
  return steps;
}

// Takes the keys a script types, as a backend's keyboard would.
struct Keyboard final : KeyScriptTarget {
  std::vector<KeyStroke> keys;
  bool script_key(KeyStroke k) override {
    keys.push_back(k);
    return true;
  }
  void script_break() override {}
  void script_shot(const std::string&, int) override {}
};

// Plays a script as the page does: keyless looks in batches of at most
// `batch` (fewer when an idle ends sooner, one a look while steps wait),
// keys taken one a look. Returns at which look each key was taken.
std::vector<Delivered> play(const std::string& text, int64_t batch, uint64_t looks) {
  KeyScriptPlayer player(parsed(text));
  Keyboard keyboard;
  std::vector<Delivered> out;
  uint64_t look = 0;
  int64_t allowed = 1;
  while (look < looks) {
    look += static_cast<uint64_t>(allowed);  // the serviced look
    bool finished = false;
    if (keyboard.keys.empty()) finished = player.feed(look, 0, keyboard) == KeyScriptPlayer::State::finished;
    allowed = 1;
    if (!keyboard.keys.empty()) {
      out.push_back({look, keyboard.keys.front().character, keyboard.keys.front().scan});
      keyboard.keys.erase(keyboard.keys.begin());
    } else if (finished) {
      allowed = batch;
    } else if (const uint64_t idle = player.idle_looks_left(look)) {
      allowed = std::min<int64_t>(batch, static_cast<int64_t>(idle));
    }
  }
  return out;
}

TEST(LinkScript, ShotsAreRefusedWithTheirLine) {
  KeyScript steps;
  std::string message;
  EXPECT_FALSE(parse_link_script("key x\nshot a.png\n", steps, message));
  EXPECT_EQ(message, "line 2: shot is for headless runs; the page has a save button");
  EXPECT_FALSE(parse_link_script("type \"90\n", steps, message));
  EXPECT_EQ(message.substr(0, 8), "line 1: ");
}

KeyStroke key(const char* name, KeyModifiers mods = {}) { return *bios_keystroke(name, mods); }
KeyStroke typed(uint8_t c) { return bios_keystroke_for_character(c); }

using Place = LinkRecorder::Place;

// Types `text` at the line editor from look `look` on, one key a look
// after `wait` looks each; returns the look of the last.
uint64_t type_at_prompt(LinkRecorder& recorder, uint64_t look, const std::string& text, uint64_t wait = 0) {
  for (const char c : text) recorder.took(look += 1 + wait, typed(static_cast<uint8_t>(c)), Place::prompt);
  return look;
}

// A walk's answers as the program read them stand for the keys that made
// them (corrections, slow typing); the walk's own looks and its toggles
// stay; the prompt being typed at now is written key for key.
TEST(LinkRecorder, WritesEachWalkAsItsAnswersStepsAndToggles) {
  LinkRecorder recorder;
  recorder.took(7, typed('q'), Place::title);
  uint64_t look = type_at_prompt(recorder, 7, "61\b0.5\r", 400);
  recorder.took(++look, key("esc"), Place::prompt);
  look = type_at_prompt(recorder, look, "r\b.\r", 50);
  recorder.walk_began("60.5", true);
  recorder.took(look + 300, typed(' '), Place::walk);
  recorder.took(look + 301, typed(' '), Place::walk);  // straight after: no idle between
  recorder.took(look + 1000, key("f1"), Place::walk);  // any other key ends it
  recorder.walk_ended();
  look += 1000;
  type_at_prompt(recorder, look, "9\b2", 900);
  recorder.took(look + 5000, key("up"), Place::prompt);
  EXPECT_EQ(recorder.script(look + 6000),
            "type \"x60.5\\r.\\r\"\nidle 299\nkey space\nkey space\nidle 698\ntype \"x9\\b2\"\nkey up\n");
}

// The title's blinking sets the colour the first radius takes: a wait
// that ended at an even look is made again, where radii were drawn.
TEST(LinkRecorder, KeepsTheTitlesBlinksOnlyWhereRadiiShowThem) {
  for (const bool radii : {false, true})
    for (const uint64_t title : {1, 2, 5, 8}) {
      LinkRecorder recorder;
      recorder.took(title, typed('x'), Place::title);
      const uint64_t look = type_at_prompt(recorder, title, "7\r\r");
      recorder.walk_began("7", !radii);
      recorder.took(look + 41, typed('x'), Place::walk);
      recorder.walk_ended();
      const std::string walk = radii ? "type \"x7\\r\\r\"\nidle 40\ntype \"x\"\n" : "type \"x7\\r.\\r\"\nidle 40\ntype \"x\"\n";
      EXPECT_EQ(recorder.script(look + 42), (radii && title % 2 == 0 ? "idle 1\n" : "") + walk) << title;
    }
}

// An answer with bytes a type step cannot hold as they are, and a walk
// still under way when the link is made: it idles up to the look now.
TEST(LinkRecorder, AWalkUnderWayIdlesToNowAndOddAnswerBytesAreWritten) {
  LinkRecorder recorder;
  recorder.took(1, typed('x'), Place::title);
  uint64_t look = type_at_prompt(recorder, 1, "1\"\\x\r\r");
  recorder.walk_began(std::string("1\"\\\0\x82", 5), false);
  EXPECT_EQ(recorder.script(look + 1), "type \"x1\\\"\\\\\"\nkey up\ntype \"\\x82\\r\\r\"\n");
  recorder.took(look + 10, typed(' '), Place::walk);
  EXPECT_EQ(recorder.script(look + 25), "type \"x1\\\"\\\\\"\nkey up\ntype \"\\x82\\r\\r\"\nidle 9\nkey space\nidle 14\n");
}

// Played back, the walks' keys come at the same looks after their walk
// began as they did when recorded, whatever the batches of looks.
TEST(LinkRecorder, ItsScriptReplaysEachWalksKeysAtTheSameLooks) {
  LinkRecorder recorder;
  recorder.took(3, typed('x'), Place::title);
  uint64_t look = type_at_prompt(recorder, 3, "90\r.\r", 77);
  recorder.walk_began("90", true);
  recorder.took(look + 500, typed(' '), Place::walk);
  recorder.took(look + 900, typed('x'), Place::walk);
  recorder.walk_ended();
  look = type_at_prompt(recorder, look + 900, "1.5\r\r", 13);
  recorder.walk_began("1.5", false);
  recorder.took(look + 1, typed(' '), Place::walk);
  recorder.took(look + 1700, typed('x'), Place::walk);
  recorder.walk_ended();
  const std::string script = recorder.script(look + 1701);
  for (int64_t batch : {1, 16, 1000}) {
    const std::vector<Delivered> got = play(script, batch, 6000);
    // x, 9 0 CR . CR, space, x, 1 . 5 CR CR, space, x
    ASSERT_EQ(got.size(), 15u) << script;
    const uint64_t enter1 = got[5].look, enter2 = got[12].look;
    EXPECT_EQ(got[6].look - enter1, 500u);
    EXPECT_EQ(got[7].look - enter1, 900u);
    EXPECT_EQ(got[13].look - enter2, 1u);
    EXPECT_EQ(got[14].look - enter2, 1700u);
    EXPECT_EQ(got[13].character, ' ');
  }
}

}  // namespace
}  // namespace anglestep
