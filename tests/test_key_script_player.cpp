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
  bool script_key(KeyStroke key) override {
    log += std::string(1, static_cast<char>(key.character));
    return true;
  }
  void script_break() override { log += "<break>"; }
  void script_shot(const std::string& file, int) override { log += "<shot " + file + ">"; }
  void script_say(std::string_view caption) override { log += "<say " + std::string(caption) + ">"; }
  void script_speed(uint32_t speed) override { log += "<speed " + std::to_string(speed) + ">"; }
  bool script_presented() const override { return presented; }
  bool presented = false;
};

KeyScriptPlayer player_of(const std::string& text) { return KeyScriptPlayer(parse_key_script_or_throw(text, "test")); }

// Both counters are absolute readings, not amounts since the last feed: an idle of 3 taken at look
// 10 ends at look 13.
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
      {"captions and speeds are told on the way to the next key", "say \"Dots\"\nspeed max\ntype \"a\"\nspeed 20\n",
       {{0, 0, "<say Dots><speed 0>a", State::typed}, {1, 0, "<speed 20>", State::finished}}},
      {"with no presenter a next goes on at once", "type \"a\"\nnext\ntype \"b\"\n",
       {{0, 0, "a", State::typed}, {1, 0, "b", State::typed}}},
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
  // Takes the idle at look 7, so it ends at look 7 + 100000 = 100007, with one look left at
  // 100006.
  player.feed(7, 0, target);
  EXPECT_EQ(player.idle_looks_left(7), 100000u);
  EXPECT_EQ(player.idle_looks_left(100006), 1u);
  EXPECT_EQ(player.idle_looks_left(100007), 0u);
  // The idle is over at this look, so the same feed goes on to the wait and counts it from cycle
  // 1000: it ends at 1000 + 596590 = 597590, and that cycle itself no longer waits.
  player.feed(100007, 1000, target);
  EXPECT_TRUE(player.waiting(1000));
  EXPECT_EQ(player.wait_until_cycles(), 1000u + 596590u);
  EXPECT_FALSE(player.waiting(1000 + 596590));
  player.feed(100008, 1000 + 596590, target);
  EXPECT_EQ(target.log, "x");
  // No steps are left as soon as the last one is taken, before any feed has answered finished.
  EXPECT_FALSE(player.steps_left());
}

// A presenter's hold lasts until go_on(); the looks it lasted are kept, and
// played again from the start each earlier hold lasts them, so that the
// program sees the same keys at the same looks up to the hold gone back to.
TEST(KeyScriptPlayer, HoldsForThePresenterAndReplaysTheirLooks) {
  KeyScriptPlayer player = player_of("type \"a\"\nnext\ntype \"b\"\nnext\ntype \"c\"\n");
  Recorder target;
  target.presented = true;
  EXPECT_FALSE(player.go_on(0));  // no hold waits yet
  EXPECT_EQ(player.hold_before(), std::nullopt);
  EXPECT_EQ(player.feed(1, 0, target), State::typed);
  EXPECT_EQ(player.feed(2, 0, target), State::holding);
  EXPECT_TRUE(player.held());
  EXPECT_EQ(player.feed(500, 0, target), State::holding);
  EXPECT_EQ(player.hold_before(), std::nullopt);  // at the first hold: none before it
  EXPECT_TRUE(player.go_on(502));
  EXPECT_EQ(player.hold_before(), 0u);  // between holds: the one just passed
  EXPECT_FALSE(player.go_on(503));  // a second press finds no hold
  EXPECT_EQ(player.feed(503, 0, target), State::typed);
  EXPECT_EQ(player.feed(504, 0, target), State::holding);
  EXPECT_EQ(player.hold_before(), 0u);  // at the second: the first
  EXPECT_TRUE(player.go_on(604));
  EXPECT_EQ(player.feed(605, 0, target), State::typed);
  EXPECT_EQ(target.log, "abc");
  EXPECT_EQ(player.hold_looks(), (std::vector<uint64_t>{500, 100}));

  // Back to the second hold: the first lasts its 500 looks again.
  player.restart(1);
  target.log.clear();
  EXPECT_EQ(player.feed(1, 0, target), State::typed);
  EXPECT_EQ(player.feed(2, 0, target), State::holding);
  EXPECT_FALSE(player.held());
  EXPECT_EQ(player.idle_looks_left(2), 500u);
  EXPECT_EQ(player.feed(501, 0, target), State::holding);
  EXPECT_EQ(player.feed(502, 0, target), State::typed);
  EXPECT_EQ(player.feed(503, 0, target), State::holding);
  EXPECT_TRUE(player.held());
  EXPECT_EQ(target.log, "ab");
  EXPECT_EQ(player.holds_reached(), 2u);
}

// A text longer than the keyboard holds goes in as the keyboard makes room,
// every key once and in order.
TEST(KeyScriptPlayer, ALongTextWaitsForRoomInTheKeyboard) {
  struct SmallKeyboard : KeyScriptTarget {
    std::string waiting, taken;
    bool script_key(KeyStroke key) override {
      if (waiting.size() == 3) return false;
      waiting += static_cast<char>(key.character);
      return true;
    }
    void script_break() override {}
    void script_shot(const std::string&, int) override {}
  } keyboard;
  KeyScriptPlayer player = player_of("type \"abcdefgh\"\ntype \"ij\"\n");
  uint64_t look = 0;
  while (player.feed(++look, 0, keyboard) != State::finished) {
    keyboard.taken += keyboard.waiting;
    keyboard.waiting.clear();
  }
  EXPECT_EQ(keyboard.taken, "abcdefghij");
  EXPECT_EQ(look, 5u);
}

TEST(KeyScriptPlayer, ABadScriptNamesItsSourceAndLine) {
  try {
    parse_key_script_or_throw("type \"a\"\nbogus\n", "keys.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can match only at the start, so 0 means the message
    // begins with this text.
    EXPECT_EQ(std::string(e.what()).rfind("keys.txt, line 2: ", 0), 0u) << e.what();
  }
  try {
    load_key_script("/no/such/script");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read the key script '/no/such/script': No such file or directory");
  }
  // An empty path means no script and gives no steps; it is not a file that cannot be read.
  EXPECT_TRUE(load_key_script("").empty());
}

}  // namespace
}  // namespace anglestep
