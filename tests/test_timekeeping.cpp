// The clock count from the time of day, and the speed hotkeys' steps.
#include "platform/control/timekeeping.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstdint>

namespace anglestep {
namespace {

TEST(Timekeeping, BiosTicksFollowTheTimerCount) {
  constexpr uint64_t s = 1000000000;
  struct Case {
    uint64_t ns;
    uint32_t ticks;
  } cases[] = {
      {0, 0},
      {65536ull * s / 1193180 - 1, 0},       // just before the first tick
      {65536ull * s / 1193180 + 1, 1},
      {3600 * s, 65543},                     // floor(3600 * 1193180 / 65536)
      {12 * 3600 * s, 786520},
      {86399 * s, 1573021},
      {86399950000000, 1573039},             // the last tick of the day
      {86399 * s + 999999999, 0},            // the day holds 1,573,040.04 ticks: the count wraps
      {86400 * s, 0},                        // and so does a leap second
  };
  for (const Case& c : cases) EXPECT_EQ(bios_ticks_since_midnight(c.ns), c.ticks) << c.ns;
}

TEST(Timekeeping, NextTickIsWhereTheCountChanges) {
  constexpr uint64_t day = 86400ull * 1000000000u;
  for (uint64_t ns : {0ull, 54925493ull, 54925494ull, 3600ull * 1000000000u, 86399950000000ull, 86399997800000ull}) {
    const uint64_t d = ns_until_next_bios_tick(ns);
    ASSERT_GE(d, 1u) << ns;
    EXPECT_EQ(bios_ticks_since_midnight(ns + d - 1), bios_ticks_since_midnight(ns)) << ns;
    if (ns + d < day) {
      EXPECT_NE(bios_ticks_since_midnight(ns + d), bios_ticks_since_midnight(ns)) << ns;
    }
  }
  EXPECT_EQ(ns_until_next_bios_tick(0), 54925494u);  // ceil(65536e9 / 1193180)
  EXPECT_EQ(ns_until_next_bios_tick(day - 1), 1u);   // midnight
  EXPECT_EQ(ns_until_next_bios_tick(day), 1u);       // a leap second
}

// A second reading of the same count is a wait on the clock, and sleeps to
// the next tick; a new count, the first reading, or (where the backend asks
// for it) a reading long after the last, does not.
TEST(Timekeeping, ASecondReadingOfTheSameTickSleepsUntilItMoves) {
  struct Read {
    uint64_t day_ns, steady_ns;
    uint64_t sleep_ns;  // 0: no wait
  };
  struct Case {
    const char* what;
    uint64_t soon_ns;
    std::vector<Read> reads;
  } cases[] = {
      {"the first reading never waits", UINT64_MAX, {{1000, 0, 0}}},
      {"the same tick again waits to the next", UINT64_MAX, {{1000, 0, 0}, {2000, 1000, 54925494 - 2000}}},
      {"a new tick does not", UINT64_MAX, {{1000, 0, 0}, {54925494, 1000, 0}, {54925495, 1001, 109850987 - 54925495}}},  // tick 2 at ceil(2 * 65536e9 / 1193180) ns
      {"whenever it comes, by default", UINT64_MAX, {{1000, 0, 0}, {50000000, 40000000, 4925494}}},
      {"only soon after, where asked", 1000000,
       {{1000, 0, 0}, {500000, 499000, 54925494 - 500000}, {50000000, 49999000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClockTickWait wait(c.soon_ns);
    for (const Read& r : c.reads) {
      const uint32_t ticks = bios_ticks_since_midnight(r.day_ns);
      EXPECT_EQ(wait.sleep_ns(ticks, r.day_ns, r.steady_ns), r.sleep_ns) << r.day_ns;
      wait.given(ticks, r.steady_ns);
    }
  }
}

}  // namespace
}  // namespace anglestep
