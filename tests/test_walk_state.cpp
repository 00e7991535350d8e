// The walk's state and its published snapshot when the walk stops: on a
// key, and when the program ends from inside the walk (the key script runs
// out, which ends the program as a closed window does).
#include <gtest/gtest.h>

#include <cmath>

#include "tests/headless_run.h"

namespace anglestep {
namespace {

using testing::run_program_keeping_state;

struct Case {
  const char* name;
  const char* script;
  double increment;
  bool radii;
  bool ends_program;
};

const Case cases[] = {
    {"dots, the script runs out", "key x\ntype \"3.1415927\\r.\\r\"\nidle 5000\n", 3.1415927, false, true},
    {"radii, the script runs out", "key x\ntype \"60.5\\r\\r\"\nidle 3000\n", 60.5, true, true},
    {"dots, ended by a key", "key x\ntype \"90.1\\r.\\r\"\nidle 4000\nkey x\n", 90.1, false, false},
    {"radii after erasing, ended by a key",
     "key x\ntype \"7.77\\r\\r\"\nidle 2000\nkey space\nidle 2000\nkey x\n", 7.77, true, false},
};

TEST(WalkState, StateAndSnapshotHoldTheLastStepWhicheverWayTheWalkStops) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s;
    auto run = run_program_keeping_state(edition_en(), c.script, s);
    ASSERT_TRUE(run->ended);
    const WalkSnapshot& snap = run->platform->walk_snapshot();
    ASSERT_GT(snap.steps, 1000u);
    // The English edition starts at -increment; step by step from there the
    // extended way.
    double angle = -c.increment;
    for (uint64_t i = 0; i < snap.steps; ++i)
      angle = static_cast<double>(static_cast<long double>(c.increment) + angle);
    EXPECT_EQ(s.angle, angle);
    const double theta = static_cast<double>(static_cast<long double>(s.pi_value) * angle / 180);
    EXPECT_EQ(s.point_x, 300 + 220 * std::cos(theta));
    EXPECT_EQ(s.point_y, 240 + 220 * std::sin(theta));
    EXPECT_EQ(run->con->screen().last_point(),
              (PixelPoint{static_cast<int32_t>(std::lrint(s.point_x)),
                          static_cast<int32_t>(std::lrint(s.point_y))}));
    // The key wait leaves the colour counter at 5 or 11; each radius adds one.
    if (c.radii) {
      EXPECT_TRUE(s.hue == 5 + snap.steps || s.hue == 11 + snap.steps) << s.hue;
    }
    EXPECT_EQ(snap.angle, s.angle);
    EXPECT_EQ(snap.point_x, s.point_x);
    EXPECT_EQ(snap.point_y, s.point_y);
    if (!c.ends_program) {
      EXPECT_TRUE(s.key_text == "x");
    }
  }
}

}  // namespace
}  // namespace anglestep
