// The headless clock, read again and again with nothing between (as the
// title's blink does), counts the reads that would see the same tick at
// once. Its ticks must come at the same moments of virtual time as when
// every read is taken one by one, across midnight and at every speed, and
// a recording of the wait must get the same frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/command_line/options.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

struct Change {
  uint32_t tick;
  uint64_t cycle;
  bool operator==(const Change&) const = default;
};

// The first `count` changes of the tick count a waiting reader sees. With
// `one_by_one`, each read follows another call, so that none is counted
// with the next: the plain reading of "a clock read takes as long as a look".
std::vector<Change> ticks_seen(Options o, bool one_by_one, size_t count) {
  o.headless = true;
  HeadlessPlatform p(o, std::string_view("idle 1000000000\n"));
  p.set_echo_console(false);
  std::vector<Change> seen;
  uint32_t last = p.clock_ticks();
  while (seen.size() < count) {
    if (one_by_one) p.write_console("");
    const uint32_t now = p.clock_ticks();
    if (now != last) seen.push_back({now, p.now_cycles()});
    last = now;
  }
  p.finish_outputs();
  return seen;
}

TEST(HeadlessClock, AWaitSeesEachTickAtTheMomentReadsOneByOneWould) {
  const struct {
    uint32_t speed;
    const char* clock;
  } cases[] = {
      {2000, "12:00:00"}, {1, "12:00:00"}, {7, "08:15:00.3"}, {0, "12:00:00"}, {2000, "23:59:59.5"}, {0, "23:59:58.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " at " + c.clock);
    Options o;
    o.speed = c.speed;
    o.clock_cycles = *parse_clock(c.clock);
    const std::vector<Change> plain = ticks_seen(o, true, 40);
    EXPECT_EQ(ticks_seen(o, false, 40), plain);
    if (std::string(c.clock) > "23") {
      bool wrapped = false;
      for (const Change& seen : plain) wrapped = wrapped || seen.tick == 0;
      EXPECT_TRUE(wrapped) << "the case passes midnight";
    }
  }
}

TEST(HeadlessClock, ARecordingOfAWaitGetsTheSameFrames) {
  for (uint32_t speed : {2000u, 0u}) {
    SCOPED_TRACE(speed);
    testing::TempFolder folder;
    Options o;
    o.speed = speed;
    o.quiet = true;
    o.gif = folder.path() + "/plain.gif";
    ticks_seen(o, true, 30);
    o.gif = folder.path() + "/counted.gif";
    ticks_seen(o, false, 30);
    const std::string plain = testing::read_file(folder.path() + "/plain.gif");
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(testing::read_file(folder.path() + "/counted.gif"), plain);
  }
}

}  // namespace
}  // namespace anglestep
