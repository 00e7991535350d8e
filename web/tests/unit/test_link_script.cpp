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

TEST(LinkRecorder, WritesTheKeysWithTheKeylessLooksBetween) {
  LinkRecorder recorder;
  recorder.took(5, typed('x'));  // the title's looks before it are left out
  recorder.took(9, typed('9'));
  recorder.took(10, typed('0'));
  recorder.took(11, typed('\r'));
  recorder.took(20, key("up"));
  recorder.took(21, key("a", {false, true, false}));  // types as \x01
  recorder.took(22, typed('"'));
  recorder.took(23, typed('\\'));
  recorder.took(24, typed(0x82));  // e acute
  EXPECT_EQ(recorder.script(),
            "type \"x\"\nidle 3\ntype \"90\\r\"\nidle 8\nkey up\ntype \"\\x01\\\"\\\\\\x82\"\n");
}

// Typed at a prompt, however slowly: one type line, the waiting not made
// again; the walk's looks before a key taken during it are kept.
TEST(LinkRecorder, KeysTypedAtAPromptMakeOneLineAndTheWalksLooksStay) {
  LinkRecorder recorder;
  recorder.took(5, typed('x'));
  uint64_t look = 5;
  for (char c : std::string("60.5\r.\r")) recorder.took(look += 900, typed(static_cast<uint8_t>(c)), true);
  recorder.took(look + 721, typed('x'));  // 720 steps of the walk, then the key
  recorder.took(look + 5000, typed('0'), true);
  recorder.took(look + 5400, typed('\r'), true);
  EXPECT_EQ(recorder.script(), "type \"x60.5\\r.\\r\"\nidle 720\ntype \"x0\\r\"\n");
}

TEST(LinkRecorder, ItsScriptReplaysTheSameKeysAtTheSameLooks) {
  LinkRecorder recorder;
  const std::vector<std::pair<uint64_t, KeyStroke>> taken = {
      {1, typed(' ')}, {3, typed('6')}, {4, typed('0')}, {9, typed('.')},
      {10, typed('5')}, {11, typed('\r')}, {40, typed('.')}, {41, typed('\r')},
      {700, typed(' ')}, {1500, key("f1", {true, false, false})}, {1502, typed('\b')},
  };
  std::vector<Delivered> expected;
  for (const auto& [look, stroke] : taken) {
    recorder.took(look, stroke);
    expected.push_back({look, stroke.character, stroke.scan});
  }
  for (int64_t batch : {1, 16, 1000}) EXPECT_EQ(play(recorder.script(), batch, 2000), expected) << recorder.script();
}

}  // namespace
}  // namespace anglestep
