// Holding the looks at the keyboard to the speed, on a simulated clock of nanoseconds.
#include "platform/control/look_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace anglestep {
namespace {

struct PacedRun {
  uint64_t elapsed_ns = 0;
  uint64_t sleeps = 0;
  uint64_t services = 0;
};

// `looks` looks that each cost `look_ns` of work, serviced as the
// platform does; sleeps jump the clock.
PacedRun run_paced(LookPacer& pacer, uint64_t& now, uint64_t looks, uint64_t look_ns, uint64_t late_ns = 0) {
  PacedRun run;
  const uint64_t start = now;
  uint64_t done = 0;
  while (done < looks) {
    const uint64_t batch = static_cast<uint64_t>(pacer.batch());
    now += batch * look_ns;
    done += batch;
    ++run.services;
    if (const uint64_t until = pacer.service(batch, now)) {
      EXPECT_GE(until, now + 1000000) << "slept for less than a millisecond";
      now = until + late_ns;
      ++run.sleeps;
    }
    pacer.resumed(now);
  }
  run.elapsed_ns = now - start;
  return run;
}

TEST(LookPacer, HoldsTheLooksToTheSpeedAndServicesAboutEveryMillisecond) {
  for (uint32_t speed : {1u, 100u, 2000u, 5000u, 1000000u}) {
    uint64_t now = 1000000000;
    LookPacer pacer(speed, 1000000000, now);
    const uint64_t looks = std::max<uint64_t>(3, speed * 2);  // about two seconds
    const PacedRun run = run_paced(pacer, now, looks, 50);
    const double seconds = run.elapsed_ns / 1e9;
    EXPECT_LE(looks / seconds, speed * 1.001) << speed;
    EXPECT_GE(looks / seconds, speed * 0.95) << speed;
    if (speed >= 1000) {
      EXPECT_LE(run.services, 2 * seconds * 1000 + 10) << speed;
    }
  }
}

// A page that shows nothing finer than a frame, or sees nothing change,
// sleeps a granule at a time: as many looks a second, in few wakes, and a
// timer that wakes it late costs no pace.
TEST(LookPacer, ALongGranuleKeepsThePaceInFewerWakes) {
  for (const uint64_t granule_us : {16000u, 250000u}) {
    uint64_t now = 1000000000;
    LookPacer pacer(2000, 1000000000, now);
    pacer.set_granularity_us(granule_us);
    const PacedRun run = run_paced(pacer, now, 8000, 50, 4000000);  // four seconds, each wake 4 ms late
    const double seconds = run.elapsed_ns / 1e9;
    EXPECT_GE(8000 / seconds, 2000 * 0.97) << granule_us;
    EXPECT_LE(8000, 2000 * (seconds + granule_us / 1e6) + 1) << "at most a granule ahead: " << granule_us;
    EXPECT_LE(run.sleeps, seconds * 1e6 / granule_us + 4) << granule_us;
  }
}

TEST(LookPacer, NeverBurstsToCatchUpAfterAGap) {
  uint64_t now = 1000000000;
  LookPacer pacer(1000, 1000000000, now);
  run_paced(pacer, now, 500, 50);
  now += 3000000000ull;  // a prompt: three seconds without a look
  pacer.resumed(now - 3000000000ull);
  const PacedRun after = run_paced(pacer, now, 200, 50);
  EXPECT_GE(after.elapsed_ns, 195000000u);
}

TEST(LookPacer, MaxNeverSleepsAndBatchesMoreWhenLooksAreCheap) {
  uint64_t now = 0;
  LookPacer pacer(0, 1000000000, now);
  const PacedRun run = run_paced(pacer, now, 50000000, 10);
  EXPECT_EQ(run.sleeps, 0u);
  EXPECT_GT(pacer.batch(), 10000);
  // Slow looks bring the batch down again so events stay responsive.
  run_paced(pacer, now, 20000, 100000);
  EXPECT_LE(pacer.batch(), 32);
}

TEST(LookPacer, ASlowProgramGetsNoSleepsAndNoBurstLater) {
  uint64_t now = 0;
  LookPacer pacer(100000, 1000000000, now);
  const PacedRun slow = run_paced(pacer, now, 20000, 50000);  // only 20,000 looks a second
  EXPECT_EQ(slow.sleeps, 0u);
  const PacedRun fast = run_paced(pacer, now, 100000, 10);
  EXPECT_GE(fast.elapsed_ns, 990000000u) << "caught up on the slow stretch";
  EXPECT_LE(fast.elapsed_ns, 1010000000u);
}

}  // namespace
}  // namespace anglestep
