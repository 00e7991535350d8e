// The key recorder's script, read back by the key-script parser and played
// by the shared player look by look, as the headless run plays it: every
// key reaches the program at the look it was taken at, and the replay
// ends at the look the run ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/bios_keys.h"
#include "platform/keys/key_recorder.h"
#include "platform/keys/key_script.h"
#include "platform/keys/key_script_player.h"

namespace anglestep {
namespace {

// Makes a round trip: KeyRecorder turns events into a script, parse_key_script reads it, and play
// feeds it through KeyScriptPlayer into a Replay, whose events must equal the recorded ones.
// Looks, counted from 1, are the scale both sides share. The second test leaves out the recorder
// and the player and checks only that the text written for a single keystroke parses back to it.
struct Event {
  KeyStroke key{};
  bool is_break = false;
  // In the tables, 0 means that no look was given, and the test fills it in.
  uint64_t look = 0;
  // Scan codes count only for keys without a character. Typed text in a script carries the
  // character alone, so the scan code of such a key cannot be expected back.
  bool operator==(const Event& o) const {
    return key.character == o.key.character && (key.character != 0 || key.scan == o.key.scan) &&
           is_break == o.is_break && look == o.look;
  }
};

// Lets gtest print events readably when a comparison fails; characters appear as numbers because
// some of them are not printable.
std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << (e.is_break ? "break" : "key " + std::to_string(e.key.character) + "/" + std::to_string(e.key.scan))
             << " at look " << e.look;
}

// Keys queue in waiting until play takes them at a look, while a break is noted at once with the
// current look.
struct Replay : KeyScriptTarget {
  std::vector<Event> events;
  std::vector<KeyStroke> waiting;
  uint64_t look = 0;
  bool script_key(KeyStroke key) override {
    waiting.push_back(key);
    return true;
  }
  void script_break() override { events.push_back({{}, true, look}); }
  void script_shot(const std::string&, int) override {}
};

// Plays the script as the headless machine does: at each look the waiting
// key is taken, else the script is fed. The look the run ends at.
uint64_t play(const std::string& script, std::vector<Event>& events) {
  KeyScript steps;
  ScriptError error;
  EXPECT_TRUE(parse_key_script(script, steps, error)) << error.line << ": " << error.message << "\n" << script;
  KeyScriptPlayer player(std::move(steps));
  Replay target;
  // The limit keeps a script that never finishes from hanging the test; the end then comes out as
  // 1000000 and fails the comparison.
  for (target.look = 1; target.look < 1000000; ++target.look) {
    // The script is fed only when no key waits. A key fed here is taken just below at the same
    // look, and the look at which the player reports finished is the end of the run.
    if (target.waiting.empty() && player.feed(target.look, 0, target) == KeyScriptPlayer::State::finished) break;
    // One key a look: two keys queued together are taken at two successive looks.
    if (!target.waiting.empty()) {
      target.events.push_back({target.waiting.front(), false, target.look});
      target.waiting.erase(target.waiting.begin());
    }
  }
  events = target.events;
  return target.look;
}

TEST(KeyRecorder, TheScriptReplaysEveryKeyAtItsLookAndEndsWhereTheRunEnded) {
  const KeyStroke x = bios_keystroke("x", {}).value(), enter = bios_keystroke("enter", {}).value(),
                  f1 = bios_keystroke("f1", {}).value(), left = bios_keystroke("left", {}).value(),
                  quote{'"', 0x28}, hash{'#', 0x04}, esc = bios_keystroke("esc", {}).value(),
                  ctrl_home = bios_keystroke("home", {false, true, false}).value(),
                  alt_f7 = bios_keystroke("f7", {false, false, true}).value(), accented{0x82, 0};
  struct Case {
    const char* what;
    std::vector<Event> events;
    uint64_t end;
    // True if the run ended inside look number end, false if that look was completed first.
    bool in_look;
  };
  const std::vector<Case> cases = {
      {"nothing typed, closed in the 500th look", {}, 500, true},
      {"nothing typed, ended after the 500th look", {}, 500, false},
      {"a key at the first look", {{x, false, 1}}, 2, true},
      {"keys at looks one after another", {{x, false, 3}, {{'6', 0x07}}, {{'0', 0x0B}}}, 9, false},
      {"keys with looks between", {{x, false, 10}, {enter, false, 11}, {f1, false, 4000}, {left, false, 4001}}, 9000, true},
      {"characters the script escapes", {{quote, false, 2}, {hash, false, 3}, {esc, false, 4}, {accented, false, 7}}, 8, true},
      {"keys that give no character", {{ctrl_home, false, 5}, {alt_f7, false, 6}, {f1, false, 6000}}, 6001, false},
      {"a break", {{x, false, 2}, {{}, true, 100}}, 101, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the cases are const. The row with looks 3, 0 and 0 becomes 3, 4 and 5.
    std::vector<Event> expected = c.events;
    // Keys listed without a look come at the look after the one before.
    for (size_t i = 1; i < expected.size(); ++i)
      if (expected[i].look == 0) expected[i].look = expected[i - 1].look + 1;
    KeyRecorder recorder("anglestep-test");
    uint64_t cycles = 0;
    for (const Event& e : expected) {
      // Each event is 1000 cycles after the last, however many looks lie between: 10 to 11 and 11
      // to 4000 cost the same. The looks must therefore be replayed from the look numbers, not
      // from the time.
      cycles += 1000;
      if (e.is_break) recorder.break_request(e.look, cycles);
      else recorder.key(e.key, e.look, cycles);
    }
    const std::string script = recorder.finish(c.end, cycles + 1000, c.in_look);
    std::vector<Event> replayed;
    const uint64_t end = play(script, replayed);
    EXPECT_EQ(replayed, expected) << script;
    // A run closed inside look 500 ends its replay at 500. One that completed look 500 ends at
    // 501, the first look it never made.
    EXPECT_EQ(end, c.in_look ? c.end : c.end + 1) << script;
  }
}

// Every keystroke a script can name comes back from the name written for it.
TEST(KeyRecorder, EveryNamedKeystrokeIsWrittenSoThatItReadsBack) {
  const char* const names[] = {"a", "m", "z", "0", "9", "f1", "f10", "f12", "space", "enter", "esc", "backspace",
                               "tab", "left", "right", "up", "down", "home", "end", "pgup", "pgdn", "insert",
                               "delete", "-", "=", "[", "]", ";", "'", "`", "\\", ",", ".", "/"};
  int checked = 0;
  for (const char* name : names)
    for (int m = 0; m < 8; ++m) {
      const KeyModifiers mods{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
      const std::optional<KeyStroke> k = bios_keystroke(name, mods);
      // Not each combination has a keystroke; those without one are skipped.
      if (!k) continue;
      SCOPED_TRACE(std::string(name) + " modifiers " + std::to_string(m));
      std::string line;
      // A key with a character is written as typed text, any other by its name.
      if (k->character != 0) line = "type \"" + script_text_for(*k) + "\"";
      else line = "key " + script_key_for(*k);
      KeyScript script;
      ScriptError error;
      ASSERT_TRUE(parse_key_script(line + "\n", script, error)) << line << ": " << error.message;
      std::vector<ScriptStep> steps(script.begin(), script.end());
      // Stops the test here, since steps[0] is read next.
      ASSERT_EQ(steps.size(), 1u);
      ASSERT_EQ(steps[0].key_count(), 1u) << line;
      EXPECT_EQ(steps[0].key(0).stroke.character, k->character) << line;
      if (k->character == 0) {
        EXPECT_EQ(steps[0].key(0).stroke.scan, k->scan) << line;
      }
      ++checked;
    }
  // There are 272 combinations and the skips above are silent, so this floor keeps the test from
  // passing with hardly anything checked.
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace anglestep
