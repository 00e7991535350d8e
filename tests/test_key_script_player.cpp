// Playing a key script into a backend: what each feed does at given looks
// and times, written out as a log of what the backend was told.
#include "platform/keys/key_script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

struct Recorder : KeyScriptTarget {
  std::string log;
  void script_key(KeyStroke key) override { log += std::string(1, static_cast<char>(key.character)); }
  void script_break() override { log += "<break>"; }
  void script_shot(const std::string& file, int) override { log += "<shot " + file + ">"; }
};

KeyScriptPlayer player_of(const std::string& text) { return KeyScriptPlayer(parse_key_script_or_throw(text, "test")); }

struct Feed {
  uint64_t looks, cycles;
  const char* log;  // what this feed told the backend
  KeyScriptPlayer::State state;
};

using State = KeyScriptPlayer::State;

TEST(KeyScriptPlayer, StepsComeOnePerFeedAndIdlesAndWaitsHold) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<Feed> feeds;
  } cases[] = {
      {"keys then the end", "type \"ab\"\nkey c\n",
       {{0, 0, "ab", State::typed}, {1, 0, "c", State::typed}, {2, 0, "", State::finished}}},
      {"an idle holds for its looks, counted from the feed that took it", "idle 3\ntype \"x\"\n",
       {{10, 0, "", State::holding}, {12, 0, "", State::holding}, {13, 0, "x", State::typed}}},
      {"an idle of 0 holds nothing", "idle 0\ntype \"x\"\n", {{5, 0, "x", State::typed}}},
      {"a wait holds for its timer cycles", "wait 1\ntype \"x\"\n",
       {{0, 100, "", State::holding}, {50, 100 + 1193179, "", State::holding}, {51, 100 + 1193180, "x", State::typed}}},
      {"shots are taken on the way to the next key", "shot a.png\nshot b.png\ntype \"x\"\nshot c.png\n",
       {{0, 0, "<shot a.png><shot b.png>x", State::typed}, {1, 0, "<shot c.png>", State::finished}}},
      {"a break alone is a step that typed", "key ctrl+break\ntype \"y\"\n",
       {{0, 0, "<break>", State::typed}, {1, 0, "y", State::typed}}},
      {"an empty text types nothing and goes on", "type \"\"\ntype \"z\"\n", {{0, 0, "z", State::typed}}},
      {"an idle as the last step holds before the end", "type \"a\"\nidle 2\n",
       {{0, 0, "a", State::typed}, {1, 0, "", State::holding}, {3, 0, "", State::finished}}},
      {"no script", "", {{0, 0, "", State::finished}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyScriptPlayer player = player_of(c.script);
    for (const Feed& f : c.feeds) {
      SCOPED_TRACE("at look " + std::to_string(f.looks));
      Recorder target;
      EXPECT_EQ(static_cast<int>(player.feed(f.looks, f.cycles, target)), static_cast<int>(f.state));
      EXPECT_EQ(target.log, f.log);
    }
  }
}

// Two programs side by side: each player types what the script addresses
// to its side; idles hold both; the whole script is played by each.
TEST(KeyScriptPlayer, PlaysTheStepsAddressedToItsSide) {
  const char* const script =
      "type \"a\"\nside right\ntype \"b\"\nshot r.png\nidle 2\nside both\ntype \"c\"\nshot both.png\n"
      "side left\ntype \"d\"\n";
  struct Case {
    const char* what;
    ScriptSide plays, first;
    const char* log;  // all it typed and shot, fed until the end
  } cases[] = {
      {"a single run plays the left", ScriptSide::left, ScriptSide::left, "ac<shot both.png>d"},
      {"the right side of the same script", ScriptSide::right, ScriptSide::left, "b<shot r.png>c"},
      {"a script of the right's own: its first steps are the right's", ScriptSide::right, ScriptSide::right,
       "ab<shot r.png>c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyScriptPlayer player = player_of(script);
    if (c.plays != ScriptSide::left || c.first != ScriptSide::left) player.play_for(c.plays, c.first);
    Recorder target;
    uint64_t looks = 0;
    while (player.feed(looks, 0, target) != State::finished && looks < 100) ++looks;
    EXPECT_EQ(target.log, c.log);
    // The idle held this side too: at least its two looks went by.
    EXPECT_GE(looks, 2u);
  }
}

TEST(KeyScriptPlayer, TellsHowLongAnIdleOrAWaitStillHolds) {
  KeyScriptPlayer player = player_of("idle 100000\nwait 0.5\ntype \"x\"\n");
  Recorder target;
  EXPECT_TRUE(player.steps_left());
  player.feed(7, 0, target);
  EXPECT_EQ(player.idle_looks_left(7), 100000u);
  EXPECT_EQ(player.idle_looks_left(100006), 1u);
  EXPECT_EQ(player.idle_looks_left(100007), 0u);
  player.feed(100007, 1000, target);
  EXPECT_TRUE(player.waiting(1000));
  EXPECT_EQ(player.wait_until_cycles(), 1000u + 596590u);
  EXPECT_FALSE(player.waiting(1000 + 596590));
  player.feed(100008, 1000 + 596590, target);
  EXPECT_EQ(target.log, "x");
  EXPECT_FALSE(player.steps_left());
}

TEST(KeyScriptPlayer, ABadScriptNamesItsSourceAndLine) {
  try {
    parse_key_script_or_throw("type \"a\"\nbogus\n", "keys.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("keys.txt, line 2: ", 0), 0u) << e.what();
  }
  try {
    load_key_script("/no/such/script");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read the key script '/no/such/script': No such file or directory");
  }
  EXPECT_TRUE(load_key_script("").empty());
}

}  // namespace
}  // namespace anglestep
