// Two walks side by side, the pieces that need no program: when their
// points part, the marks on their shared outputs, the keys recorded.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/compare/apart_watch.h"
#include "platform/compare/keyboard_focus.h"
#include "platform/compare/side_recorder.h"
#include "platform/compare/step_gate.h"
#include "platform/compare/sides.h"
#include "platform/record/progress_line.h"
#include "platform/keys/bios_keys.h"
#include "platform/keys/key_script.h"
#include "platform/keys/key_script_player.h"

namespace anglestep {
namespace {

// One report from a side. At steps 0 it stands for the start of a walk, and x and y are not used.
struct Told {
  Side side;
  uint64_t steps;
  int x, y;
};

constexpr Side L = Side::left;
constexpr Side R = Side::right;

// Points are paired by step number and not by arrival, so a side that runs ahead has its points
// kept until the other reaches them: the left's step 3 at 3,3 is judged only when the right
// reports 3,4. After a gap in the numbers nothing more is told for that pair, even if later points
// differ. In the last case the pair parts at step 1, then the left begins again, agrees at step 1
// with the right's earlier point 2,2, and parts at step 2, which makes two words.
TEST(ApartWatch, TellsTheFirstStepWhosePointsLandOnDifferentPixelsOncePerPair) {
  struct Case {
    const char* what;
    std::vector<Told> told;  // walk_began at steps 0
    std::optional<uint64_t> apart;  // the last word
    int times = -1;                  // how often a word came, when not once or never
  } cases[] = {
      {"together throughout", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {R, 1, 5, 5}, {L, 2, 6, 6}, {R, 2, 6, 6}},
       std::nullopt},
      {"apart at the second step", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {R, 1, 5, 5}, {L, 2, 6, 6}, {R, 2, 6, 7}},
       2},
      {"the left far ahead: compared when the right catches up",
       {{L, 0, 0, 0}, {L, 1, 1, 1}, {L, 2, 2, 2}, {L, 3, 3, 3}, {R, 0, 0, 0}, {R, 1, 1, 1}, {R, 2, 2, 2}, {R, 3, 3, 4}},
       3},
      {"only x differs", {{L, 0, 0, 0}, {R, 0, 0, 0}, {R, 1, 9, 1}, {L, 1, 8, 1}}, 1},
      {"a step told again counts once", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 5, 5}, {L, 1, 5, 5}, {R, 1, 5, 5},
                                         {L, 2, 6, 6}, {R, 2, 6, 6}},
       std::nullopt},
      {"a missed step ends the comparison", {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 2, 6, 6}, {R, 1, 5, 5}, {R, 2, 0, 0}},
       std::nullopt},
      {"only one side walks", {{L, 0, 0, 0}, {L, 1, 5, 5}, {L, 2, 6, 6}}, std::nullopt},
      {"a new walk on one side is a new pair from its first step",
       {{L, 0, 0, 0}, {R, 0, 0, 0}, {L, 1, 1, 1}, {R, 1, 2, 2}, {L, 0, 0, 0}, {L, 1, 2, 2}, {L, 2, 3, 3}, {R, 2, 4, 4}},
       2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApartWatch watch;
    std::optional<uint64_t> apart;
    int times = 0;
    for (const Told& t : c.told) {
      if (t.steps == 0) watch.walk_began(t.side);
      else watch.step(t.side, t.steps, t.x, t.y);
      // Asked after every report, so a word that stayed in the watch after being taken would be
      // counted again and make times too high.
      if (auto a = watch.take_apart()) {
        apart = a;
        ++times;
      }
    }
    // A case without its own count expects one word if it names a step and none if it does not.
    EXPECT_EQ(times, c.times >= 0 ? c.times : c.apart ? 1 : 0);
    EXPECT_EQ(apart, c.apart);
  }
}

// The side goes in straight after the opening brace. The comma follows only when the record has
// other fields, so "{}" gains no trailing comma.
TEST(CompareSides, ReadoutRecordsCarryTheirSideFirst) {
  EXPECT_EQ(mark_side("{\"event\":\"walk\",\"walk\":1}", L), "{\"side\":\"left\",\"event\":\"walk\",\"walk\":1}");
  EXPECT_EQ(mark_side("{\"event\":\"end\"}", R), "{\"side\":\"right\",\"event\":\"end\"}");
  EXPECT_EQ(mark_side("{}", R), "{\"side\":\"right\"}");
}

TEST(CompareSides, EachPictureGoesToItsHalfOfTheWideOne) {
  std::vector<uint8_t> left(screen_width * screen_height, 0), right(screen_width * screen_height, 0);
  left[0] = 1;
  left[screen_width * screen_height - 1] = 2;
  right[0] = 3;
  right[5 * screen_width + 7] = 4;
  // Filled with 9, a colour neither side uses, so a pixel that no call wrote shows up as a
  // mismatch.
  std::vector<uint8_t> wide(side_by_side_width * screen_height, 9);
  place_side(left.data(), L, wide.data());
  place_side(right.data(), R, wide.data());
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < side_by_side_width; ++x) {
      // Columns from screen_width on belong to the right picture, so its pixel at column 7 of row
      // 5 is looked for at screen_width + 7 in the same row.
      const uint8_t want = x < screen_width ? left[y * screen_width + x] : right[y * screen_width + x - screen_width];
      ASSERT_EQ(wide[y * side_by_side_width + x], want) << x << "," << y;
    }
}

}  // namespace
}  // namespace anglestep

namespace anglestep {
namespace {

// Stands in for the machine that a script types into and keeps one readable line of what arrived.
struct Typed : KeyScriptTarget {
  std::string log;
  bool script_key(KeyStroke key) override {
    // A key without a character is logged by its scan in decimal, so the left arrow's 0x4B appears
    // as <75>.
    log += key.character ? std::string(1, static_cast<char>(key.character)) : "<" + std::to_string(key.scan) + ">";
    return true;
  }
  void script_break() override { log += "<break>"; }
  void script_shot(const std::string&, int) override {}
};

// Checks the written script word for word, then plays it back once for each side. A side line
// appears only when the receiver changes, keys that follow at once for the same receiver join in
// one type line ('6' and '0' become "60"), and a wait holds the time since the previous key: 1250
// - 250 ms gives 1.000. The quote mark is escaped so that the parser can read it back.
TEST(SideRecorder, WritesWhoGotWhichKeyAndTheTimeBetweenAsAScriptEachSidePlaysBack) {
  SideRecorder recorder("anglestep-en");
  // Key times are in timer ticks, and this is the whole number of ticks in a millisecond.
  const uint64_t ms = timer_input_hz / 1000;
  recorder.key(KeyboardSide::both, bios_keystroke_for_character('x'), 0);
  recorder.key(KeyboardSide::left, bios_keystroke_for_character('6'), 250 * ms);
  recorder.key(KeyboardSide::left, bios_keystroke_for_character('0'), 250 * ms);
  recorder.key(KeyboardSide::right, bios_keystroke_for_character('"'), 250 * ms);
  recorder.key(KeyboardSide::both, {0, 0x4B}, 1250 * ms);  // the left arrow: a key with no character
  recorder.break_request(KeyboardSide::right, 1250 * ms);
  const std::string script = recorder.finish();
  EXPECT_EQ(script,
            "# anglestep-en --compare: the keys of both sides, with the time between them\ncompare\n"
            "side both\ntype \"x\"\nwait 0.250\nside left\ntype \"60\"\nside right\ntype \"\\\"\"\nwait 1.000\n"
            "side both\nkey left\nside right\nkey ctrl+break\n");
  // Keys sent to both appear in each log, the others only in their own: the left gets x, 6, 0 and
  // the arrow, the right gets x, the quote mark, the arrow and the break.
  struct Played {
    ScriptSide side;
    const char* log;
  } played[] = {{ScriptSide::left, "x60<75>"}, {ScriptSide::right, "x\"<75><break>"}};
  for (const Played& p : played) {
    // The script is parsed afresh for each side because the player takes the steps by move.
    KeyScript steps;
    ScriptError error;
    ASSERT_TRUE(parse_key_script(script, steps, error)) << error.message;
    KeyScriptPlayer player(std::move(steps));
    player.play_for(p.side, ScriptSide::left);
    Typed typed;
    // Time advances a millisecond at a time up to four seconds, well past the script's 1.25. The
    // limit makes a player that never finishes fail on the log and not hang the test.
    for (uint64_t t = 0; t < 4 * timer_input_hz && player.steps_left(); t += ms) player.feed(t, t, typed);
    EXPECT_EQ(typed.log, p.log);
  }
}

// The focus moves along left, both, right and stops at either end, so repeating the key there
// changes nothing.
TEST(KeyboardFocus, CtrlArrowsMoveItAlongAndATapGivesItAPicture) {
  using K = KeyboardSide;
  struct Move {
    K from;
    bool to_left;
    K to;
  } moves[] = {
      {K::left, false, K::both}, {K::both, false, K::right}, {K::right, false, K::right},
      {K::right, true, K::both}, {K::both, true, K::left},   {K::left, true, K::left},
  };
  for (const Move& m : moves) EXPECT_EQ(move_keyboard(m.from, m.to_left), m.to);
  EXPECT_TRUE(keyboard_reaches(K::both, Side::left) && keyboard_reaches(K::both, Side::right));
  EXPECT_TRUE(keyboard_reaches(K::right, Side::right) && !keyboard_reaches(K::right, Side::left));
  // A touch counts as a tap up to 300 ms inclusive; 301 is too long. Three pixels of travel pass
  // and five do not, and a finger that moved away is refused even if it lifts where it landed.
  // Columns 639 and 640 fall on different sides, and row 482 lies below the picture.
  struct Tap {
    int x, y;
    uint32_t down_ms, up_ms;
    int up_dx;
    bool moved_away;
    std::optional<Side> side;
  } taps[] = {
      {100, 100, 1000, 1300, 0, false, Side::left},   {700, 100, 1000, 1100, 3, false, Side::right},
      {639, 479, 1000, 1000, 0, false, Side::left},   {640, 0, 0, 10, 0, false, Side::right},
      {100, 100, 1000, 1301, 0, false, std::nullopt}, {100, 100, 1000, 1100, 5, false, std::nullopt},
      {100, 100, 1000, 1100, 0, true, std::nullopt},  {100, 482, 1000, 1100, 0, false, std::nullopt},
  };
  for (const Tap& t : taps)
    EXPECT_EQ(tapped(t.x, t.y, t.down_ms, t.x + t.up_dx, t.y, t.up_ms, t.moved_away), t.side) << t.x << "," << t.y;
}

}  // namespace
}  // namespace anglestep

namespace anglestep {
namespace {

// The pair's one clock, without threads: what each walk may take after
// the count moved on, held, stepped.
TEST(StepGate, BothWalksTakeTheSameStepsHoldTogetherAndStepTogether) {
  using std::chrono::milliseconds;
  // 2000 steps a second, so 10 ms is worth 20 steps.
  StepGate gate(2000);
  // Handed in as the reason to stop waiting, and true from the start, so each request returns at
  // once and the test needs no second thread.
  const auto now_only = [] { return true; };  // never wait
  gate.walk_began(Side::left);
  gate.advance(milliseconds(10));  // 20 steps, before the right walks
  gate.walk_began(Side::right);    // begun together: counted from the left's start
  // The second argument is how many steps the walk has already taken, and the result is how many
  // more it may take now.
  EXPECT_EQ(gate.steps_allowed(Side::left, 0, now_only), 20u);
  EXPECT_EQ(gate.steps_allowed(Side::right, 0, now_only), 20u);
  EXPECT_EQ(gate.steps_allowed(Side::left, 20, now_only), 0u);
  // 250 microseconds is half a step at this speed. The fraction is kept, so the next 250 complete
  // step 21; dropping it would make short advances lose time.
  gate.advance(std::chrono::microseconds(250));  // half a step, carried
  EXPECT_EQ(gate.steps_allowed(Side::left, 20, now_only), 0u);
  gate.advance(std::chrono::microseconds(250));
  EXPECT_EQ(gate.steps_allowed(Side::left, 20, now_only), 1u);
  gate.hold(true);
  // Would be 2000 steps if the gate were open. Held time is not saved up either, since only 10
  // steps are allowed after the release below.
  gate.advance(milliseconds(1000));
  EXPECT_EQ(gate.steps_allowed(Side::right, 21, now_only), 0u);
  // Raises the shared count by one, from 21 to 22, and does not hand a step to whichever side asks
  // first, so both sides get the same one.
  gate.single_step();
  EXPECT_EQ(gate.steps_allowed(Side::left, 21, now_only), 1u);
  EXPECT_EQ(gate.steps_allowed(Side::right, 21, now_only), 1u);
  gate.hold(false);
  // The new speed applies only to time from here on: 100 ms at 100 steps a second adds 10 to the
  // 22 already counted.
  gate.set_speed(100);
  gate.advance(milliseconds(100));
  EXPECT_EQ(gate.steps_allowed(Side::right, 22, now_only), 10u);
  // A walk ended and begun again, the other one ended: counted from now.
  gate.walk_ended(Side::left);
  gate.walk_ended(Side::right);
  gate.walk_began(Side::left);
  // With both walks ended the old count of 32 no longer applies. Had the right still been walking,
  // the left would have joined its count, as the right did at the top.
  EXPECT_EQ(gate.steps_allowed(Side::left, 0, now_only), 0u);
  // Settled: the walking left is not at the gate until it waits there.
  EXPECT_FALSE(gate.settle(milliseconds(1), milliseconds(0)));
}

}  // namespace
}  // namespace anglestep

namespace anglestep {
namespace {

// The progress line of two side by side says both, each as a single run's
// says its own: with the time its script asks when known, until it is past.
TEST(CompareProgress, SaysBothSides) {
  // A script time of 0.0 means not known, so the right shows only its own time. Times are cut to
  // one decimal, 12.34 to 12.3.
  EXPECT_EQ(progress_text({12.34, 3.0}, {45.0, 0.0}, 310, true), "left 12.3 s of 45.0 s, right 3.0 s, 310 frames");
  // At 50.0 s the left is past the 45.0 s its script asks, so the "of" part goes, while the right
  // at 2.5 of 10.0 keeps it. With 0 and false the frame count is left out.
  EXPECT_EQ(progress_text({50.0, 2.5}, {45.0, 10.0}, 0, false), "left 50.0 s, right 2.5 s of 10.0 s");
}

}  // namespace
}  // namespace anglestep
