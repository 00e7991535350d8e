// A pointer on the picture: a tap or a hold, by events and times.
#include "platform/control/pointer_hold.h"

#include <gtest/gtest.h>

#include <vector>

namespace anglestep {
namespace {

// Each case plays timed events into a fresh PointerHold and checks its answers after every one;
// look calls nothing, so it shows what passing time alone does to held().
enum class Event { down, move, up, look };

struct Step {
  uint64_t at;
  Event event;
  // Given to down and move only; where held is true, also the position expected back.
  int x, y;
  bool held;  // after the event
  bool tap;   // the event was a tap (up only)
};

TEST(PointerHold, TapsAndHolds) {
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a press let go at once is a tap",
       {{0, Event::down, 10, 10, false, false}, {120, Event::up, 10, 10, false, true}}},
      {"just under 300 ms is still a tap",
       {{0, Event::down, 10, 10, false, false}, {299, Event::up, 10, 10, false, true}}},
      {"300 ms held is a hold, and letting go is no tap",
       {{0, Event::down, 10, 10, false, false},
        {299, Event::look, 10, 10, false, false},
        {300, Event::look, 10, 10, true, false},
        {900, Event::up, 10, 10, false, false}}},
      {"moving makes it a hold at once, following the pointer",
       {{0, Event::down, 10, 10, false, false},
        {50, Event::move, 12, 10, true, false},
        {80, Event::up, 12, 10, false, false}}},
      {"a move to the same place is no move",
       {{0, Event::down, 10, 10, false, false},
        {50, Event::move, 10, 10, false, false},
        {60, Event::up, 10, 10, false, true}}},
      {"moves without a press do nothing",
       {{0, Event::move, 5, 5, false, false}, {10, Event::up, 5, 5, false, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PointerHold p;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("at " + std::to_string(s.at));
      // Only up can set this, so the other events need tap false in their steps.
      bool tap = false;
      switch (s.event) {
        case Event::down: p.down(s.at, s.x, s.y); break;
        // move gets no time: the hold at 50 ms comes from x going from 10 to 12.
        case Event::move: p.move(s.x, s.y); break;
        case Event::up: tap = p.up(s.at); break;
        case Event::look: break;
      }
      // Asked at the step's own time: pressed at 0, false at 299 but true at 300, and false again
      // once up has run.
      EXPECT_EQ(p.held(s.at), s.held);
      EXPECT_EQ(tap, s.tap);
      // Outside a hold the position goes unchecked.
      if (s.held) {
        EXPECT_EQ(p.x(), s.x);
        EXPECT_EQ(p.y(), s.y);
      }
    }
  }
}

}  // namespace
}  // namespace anglestep
