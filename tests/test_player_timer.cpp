// The note player's timer every backend drives: ticks at their instants on
// a clock, and between the samples they fall on in an audio callback.
#include "platform/sound/player_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace anglestep {
namespace {

TEST(PlayerTimer, PlayerTicksKeepTheirExactRateAgainstSamples) {
  // 48,000 * 2048 samples last exactly 1,193,180 ticks: no drift at all.
  SampleTickCounter counter(48000);
  uint64_t samples = 0, ticks = 0;
  uint32_t shortest = ~0u, longest = 0;
  while (samples < 48000ull * 2048) {
    const uint32_t n = counter.samples_before_tick();
    shortest = std::min(shortest, n);
    longest = std::max(longest, n);
    ASSERT_TRUE(counter.advance(n));
    samples += n;
    ++ticks;
  }
  EXPECT_EQ(samples, 48000ull * 2048);
  EXPECT_EQ(ticks, 1193180u);
  // 2048 / 1193180 s is 82.4 samples: ticks fall 82 or 83 samples apart.
  EXPECT_EQ(shortest, 82u);
  EXPECT_EQ(longest, 83u);
}

TEST(PlayerTimer, SampleCounterTicksOnlyWhenDue) {
  SampleTickCounter counter(48000);
  EXPECT_FALSE(counter.advance(40));
  EXPECT_EQ(counter.samples_before_tick(), 43u);
  EXPECT_FALSE(counter.advance(42));
  EXPECT_TRUE(counter.advance(1));
  counter.restart();
  EXPECT_EQ(counter.samples_before_tick(), 83u);
}

// Records when each tick ran, and lets one tick change the speaker or end the timer.
struct Ticker : PlayerTicker {
  PlayerTimer* timer = nullptr;
  std::vector<uint64_t> at;  // event_cycle() in each tick
  size_t uninstall_after = 0;
  void player_tick() override {
    EXPECT_TRUE(timer->in_tick());
    at.push_back(timer->event_cycle());
    timer->run_due(timer->event_cycle() + 100000);  // a call from inside a tick does nothing
    if (uninstall_after && at.size() == uninstall_after) timer->uninstall();
  }
};

TEST(PlayerTimer, RunsEachDueTickAtItsOwnInstant) {
  PlayerTimer timer;
  Ticker ticker;
  ticker.timer = &timer;
  timer.run_due(1000);
  EXPECT_EQ(timer.event_cycle(), 1000u) << "outside a tick: the last now";
  timer.install(&ticker, 1000);
  EXPECT_EQ(timer.next_tick_cycle(), 3048u);
  timer.run_due(3047);
  EXPECT_TRUE(ticker.at.empty());
  timer.run_due(1000 + 3 * 2048 + 5);
  EXPECT_EQ(ticker.at, (std::vector<uint64_t>{3048, 5096, 7144}));
  EXPECT_FALSE(timer.in_tick());
  EXPECT_EQ(timer.event_cycle(), 1000u + 3 * 2048 + 5);
  EXPECT_EQ(timer.next_tick_cycle(), 9192u);
}

TEST(PlayerTimer, ATickMayUninstallTheTimer) {
  PlayerTimer timer;
  Ticker ticker;
  ticker.timer = &timer;
  ticker.uninstall_after = 2;
  timer.install(&ticker, 0);
  timer.run_due(10 * 2048);
  EXPECT_EQ(ticker.at.size(), 2u);
  EXPECT_FALSE(timer.installed());
}

TEST(PlayerTimer, RenderingRunsTheTicksBetweenTheirSamples) {
  // One second of samples holds 1,193,180 / 2048 = 582.6 ticks: the first
  // falls after 83 samples, then every 82 or 83.
  PlayerTimer timer(48000);
  Ticker ticker;
  ticker.timer = &timer;
  SpeakerSynth synth(48000, false);
  timer.install(&ticker, 0);
  std::vector<int16_t> out(48000);
  for (size_t done = 0; done < out.size(); done += 500)
    timer.render(synth, out.data() + done, std::min<size_t>(500, out.size() - done));
  EXPECT_EQ(ticker.at.size(), 582u);
}

}  // namespace
}  // namespace anglestep
