// The hotkey and pause decisions every backend shares, as sequences of key
// presses and what the backend is told to do after each.
#include "platform/control/hotkey_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

// Drives HotkeyMachine directly, with no window behind it: a test hands key_down a decision and a
// repeat flag, then checks the returned outcome and the state the machine is left in. The long
// table pairs a list of presses with a list of results, one for each press, and builds a new
// machine for each row. Within a row the pause, the speed and the remembered speed carry over from
// press to press, so the order matters. Single steps run in two halves: key_down grants them and
// take_step uses them up.
struct Press {
  KeyAction action;
  bool repeat = false;
};

// The action and taken are independent. An ordinary key keeps its action and is not taken; a key
// that ends a pause is taken and gives none; a window key is taken and still gives its action. The
// break that ends a pause is also taken, yet still gives break_request, so taken alone does not
// mean there is nothing left to do.
struct Expect {
  KeyAction action;
  bool taken;
  bool paused;  // after the press
};

struct Case {
  const char* what;
  // In steps a second, where 0 means no limit and is therefore the fastest setting, not the
  // slowest.
  uint32_t speed;
  std::vector<Press> presses;
  std::vector<Expect> expect;
  // Checked once, after the last press of the row.
  uint32_t speed_after;
};

// As a press, none is a key that gives nothing; as an expected action, it tells the backend to do
// nothing.
constexpr KeyAction none = KeyAction::none, stroke = KeyAction::keystroke, text = KeyAction::text,
                    brk = KeyAction::break_request, pause = KeyAction::pause,
                    full = KeyAction::toggle_fullscreen, save = KeyAction::save_picture,
                    record = KeyAction::record_gif, readout = KeyAction::toggle_readout,
                    slower = KeyAction::slower, faster = KeyAction::faster, modifier = KeyAction::modifier,
                    step = KeyAction::single_step, help = KeyAction::show_help, fill = KeyAction::toggle_fill,
                    teach = KeyAction::teaching_speed, flat_out = KeyAction::full_speed;

TEST(HotkeyMachine, PauseHotkeysAndSpeed) {
  // The speed rows walk a ladder with 200, 500, 1000, 2000 and 5000 on it, topped by 1000000 and
  // then 0 for max. Three slower presses from 2000 give 1000, 500 and 200. Faster twice and slower
  // once ends at 5000, which shows that the repeat climbed a rung of its own. A speed between
  // rungs goes to the neighbour in the direction asked: 300 becomes 200 or 500.
  const Case cases[] = {
      {"keys and text pass through", 2000, {{stroke}, {text}, {none}},
       {{stroke, false, false}, {text, false, false}, {none, false, false}}, 2000},
      {"the break passes through", 2000, {{brk}}, {{brk, false, false}}, 2000},
      {"pause holds until the next key, which goes no further", 2000, {{pause}, {stroke}, {stroke}},
       {{none, true, true}, {none, true, false}, {stroke, false, false}}, 2000},
      {"text and a key giving nothing end a pause too", 2000, {{pause}, {text}, {pause}, {none}},
       {{none, true, true}, {none, true, false}, {none, true, true}, {none, true, false}}, 2000},
      {"pause again ends it", 2000, {{pause}, {pause}}, {{none, true, true}, {none, true, false}}, 2000},
      {"a held key repeating neither pauses nor ends the pause", 2000,
       {{pause, true}, {pause}, {stroke, true}, {stroke}},
       {{none, true, false}, {none, true, true}, {none, true, true}, {none, true, false}}, 2000},
      {"modifiers neither end a pause nor count", 2000, {{pause}, {modifier}, {stroke}},
       {{none, true, true}, {modifier, false, true}, {none, true, false}}, 2000},
      {"the break ends a pause and still breaks", 2000, {{pause}, {brk}},
       {{none, true, true}, {brk, true, false}}, 2000},
      {"the window keys act while paused and keep it", 2000, {{pause}, {full}, {save}, {record}, {slower}},
       {{none, true, true}, {full, true, true}, {save, true, true}, {record, true, true}, {slower, true, true}}, 1000},
      {"recording starts and stops once per press", 2000, {{record}, {record, true}, {record}},
       {{record, true, false}, {none, true, false}, {record, true, false}}, 2000},
      {"the readout shows and hides once per press, and while paused", 2000,
       {{readout}, {readout, true}, {pause}, {readout}, {stroke}},
       {{readout, true, false}, {none, true, false}, {none, true, true}, {readout, true, true}, {none, true, false}},
       2000},
      {"full screen and save act once per press", 2000, {{full}, {full, true}, {save}, {save, true}},
       {{full, true, false}, {none, true, false}, {save, true, false}, {none, true, false}}, 2000},
      {"speed keys repeat, a rung each", 2000, {{faster}, {faster, true}, {slower}},
       {{faster, true, false}, {faster, true, false}, {slower, true, false}}, 5000},
      {"slower from max", 0, {{slower}}, {{slower, true, false}}, 1000000},
      {"faster from the top rung is max, and stays there", 1000000, {{faster}, {faster}},
       {{faster, true, false}, {faster, true, false}}, 0},
      {"never slower than 1", 1, {{slower}}, {{slower, true, false}}, 1},
      {"the default 2000 is a rung", 2000, {{slower}, {slower}, {slower}},
       {{slower, true, false}, {slower, true, false}, {slower, true, false}}, 200},
      {"an off-ladder speed steps down to the rung below", 300, {{slower}}, {{slower, true, false}}, 200},
      {"and up to the rung above", 300, {{faster}}, {{faster, true, false}}, 500},
      {"just above a rung steps down onto it", 2001, {{slower}}, {{slower, true, false}}, 2000},
      {"the step key holds a running program", 2000, {{step}}, {{none, true, true}}, 2000},
      {"held, it steps and stays held, repeating too", 2000, {{pause}, {step}, {step, true}},
       {{none, true, true}, {step, true, true}, {step, true, true}}, 2000},
      {"a step does not end the pause; another key does", 2000, {{pause}, {step}, {stroke}},
       {{none, true, true}, {step, true, true}, {none, true, false}}, 2000},
      {"help and fill act once per press, and while paused", 2000,
       {{help}, {help, true}, {fill}, {fill, true}, {pause}, {help}, {fill}, {stroke}},
       {{help, true, false}, {none, true, false}, {fill, true, false}, {none, true, false}, {none, true, true},
        {help, true, true}, {fill, true, true}, {none, true, false}},
       2000},
      {"Ctrl+Home: 2 steps a second", 2000, {{teach}}, {{teach, true, false}}, 2},
      {"Ctrl+Home again: the speed before", 500, {{teach}, {teach}}, {{teach, true, false}, {teach, true, false}}, 500},
      {"Ctrl+End: max, and again the speed before", 20, {{flat_out}, {flat_out}},
       {{flat_out, true, false}, {flat_out, true, false}}, 20},
      {"Ctrl+End: max", 20, {{flat_out}}, {{flat_out, true, false}}, 0},
      {"from the teaching speed to max and back to it", 2000, {{teach}, {flat_out}, {flat_out}},
       {{teach, true, false}, {flat_out, true, false}, {flat_out, true, false}}, 2},
      {"a held Ctrl+Home repeating does not jump back", 2000, {{teach}, {teach, true}},
       {{teach, true, false}, {none, true, false}}, 2},
      {"already at 2, Ctrl+Home stays and then comes back to 2", 2, {{teach}, {teach}},
       {{teach, true, false}, {teach, true, false}}, 2},
      {"a speed key after the jump, then Ctrl+Home jumps anew", 2000, {{teach}, {faster}, {teach}},
       {{teach, true, false}, {faster, true, false}, {teach, true, false}}, 2},
      {"the jumps act while paused and keep it", 2000, {{pause}, {teach}, {flat_out}},
       {{none, true, true}, {teach, true, true}, {flat_out, true, true}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This must stop the test, because the loop below uses one index for both lists and would read
    // past the end of a shorter expect.
    ASSERT_EQ(c.presses.size(), c.expect.size());
    HotkeyMachine machine(c.speed);
    for (size_t i = 0; i < c.presses.size(); ++i) {
      SCOPED_TRACE("press " + std::to_string(i + 1));
      // Has to be read before key_down, which may change it.
      const bool was_paused = machine.paused();
      // The same stroke goes with each press, whatever its action, so that the check below can
      // tell whether it came through unchanged.
      const KeyStroke given{'q', 0x10};
      const HotkeyOutcome o = machine.key_down({c.presses[i].action, given}, c.presses[i].repeat);
      // Cast to int so that a failure prints plain numbers for the scoped enum.
      EXPECT_EQ(static_cast<int>(o.action), static_cast<int>(c.expect[i].action));
      EXPECT_EQ(o.taken, c.expect[i].taken);
      EXPECT_EQ(machine.paused(), c.expect[i].paused);
      // The flag must mark exactly the presses that start or end a pause. A window key pressed
      // during a pause leaves it false, although the machine is paused before and after.
      EXPECT_EQ(o.pause_changed, machine.paused() != was_paused);
      if (o.action == stroke || o.action == text) {
        EXPECT_EQ(o.stroke.character, 'q');
        EXPECT_EQ(o.stroke.scan, 0x10);
      }
    }
    // A jump remembers the speed it left, and the same key goes back to it. From 2000,
    // teaching_speed gives 2, full_speed then gives 0, and full_speed again returns to 2, not to
    // 2000. A speed key in between makes the next press a new jump, so teaching_speed, faster,
    // teaching_speed ends at 2.
    EXPECT_EQ(machine.speed(), c.speed_after);
  }
}

// The step count in large type: by default at speeds from 1 to 20 a
// second, then as Ctrl+Insert last said whatever the speed.
TEST(HotkeyMachine, StepCountByDefaultAtTeachingSpeedsThenAsCtrlInsertSays) {
  // Speed 0 must count as the fastest: a bare test for 20 or less would wrongly show the count
  // there.
  for (const auto& [speed, shown] : std::vector<std::pair<uint32_t, bool>>{{1, true}, {2, true}, {20, true}, {50, false}, {2000, false}, {0, false}})
    EXPECT_EQ(HotkeyMachine(speed).walk_marks_shown(), shown) << speed;
  HotkeyMachine m(2000);
  const KeyDecision insert{KeyAction::toggle_walk_marks, {}};
  EXPECT_EQ(m.key_down(insert, false).action, KeyAction::toggle_walk_marks);
  EXPECT_TRUE(m.walk_marks_shown()) << "on at 2000 when asked";
  EXPECT_EQ(m.key_down(insert, true).action, KeyAction::none) << "a repeat does nothing";
  EXPECT_TRUE(m.walk_marks_shown());
  // At speed 2 the count would be on by default as well, so the next press has to turn it off
  // against that default.
  m.key_down({KeyAction::teaching_speed, {}}, false);
  // Flips what is shown at the moment, which here is on.
  m.key_down(insert, false);
  EXPECT_FALSE(m.walk_marks_shown()) << "off at 2 when asked";
}

TEST(HotkeyMachine, ReadoutAndFillFollowTheirKeysFromTheStartGiven) {
  struct Setting {
    KeyAction key;
    // A pointer to the getter lets one sequence of presses serve both settings.
    bool (HotkeyMachine::*value)() const;
  };
  for (const Setting s : {Setting{KeyAction::toggle_readout, &HotkeyMachine::readout_shown},
                          Setting{KeyAction::toggle_fill, &HotkeyMachine::fill}}) {
    for (bool at_first : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(s.key)) + (at_first ? " on" : " off"));
      // The second argument starts the readout and the third the fill. Only the setting under test
      // is ever started on, so a machine that mixed up the two would fail.
      HotkeyMachine machine(2000, s.key == KeyAction::toggle_readout && at_first,
                            s.key == KeyAction::toggle_fill && at_first);
      EXPECT_EQ((machine.*s.value)(), at_first);
      machine.key_down({s.key, {}}, false);
      EXPECT_EQ((machine.*s.value)(), !at_first);
      machine.key_down({s.key, {}}, true);  // held: no change
      EXPECT_EQ((machine.*s.value)(), !at_first);
      machine.key_down({s.key, {}}, false);
      EXPECT_EQ((machine.*s.value)(), at_first);
    }
  }
}

TEST(HotkeyMachine, EachStepLetsOneLookGoWhileHeld) {
  HotkeyMachine machine(2000);
  EXPECT_FALSE(machine.take_step()) << "running: no step to take";
  machine.key_down({KeyAction::pause, {}}, false);
  EXPECT_FALSE(machine.take_step()) << "held: the look waits";
  machine.key_down({KeyAction::single_step, {}}, false);
  // A repeat grants a look just as a new press does, so two are now waiting to be taken.
  machine.key_down({KeyAction::single_step, {}}, true);
  EXPECT_TRUE(machine.take_step());
  EXPECT_TRUE(machine.take_step());
  EXPECT_FALSE(machine.take_step()) << "two presses, two looks";
  // Using up the steps does not end the pause; only another key does.
  EXPECT_TRUE(machine.paused());
  // Steps granted but not taken go with the pause.
  machine.key_down({KeyAction::single_step, {}}, false);
  // Ends the pause while one granted step is still untaken.
  machine.key_down({KeyAction::keystroke, {'a', 0x1E}}, false);
  EXPECT_FALSE(machine.paused());
  machine.key_down({KeyAction::pause, {}}, false);
  // A step left over from the earlier pause would let one look slip through this new one.
  EXPECT_FALSE(machine.take_step());
}

}  // namespace
}  // namespace anglestep
