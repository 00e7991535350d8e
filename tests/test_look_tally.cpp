// Counting looks at the keyboard from what is left of the inline countdown.
#include "platform/control/look_tally.h"

#include <gtest/gtest.h>

namespace anglestep {
namespace {

// Platform::look()'s inline test: true when the backend is called.
bool look(int64_t& countdown, bool key_waits = false) { return !(--countdown > 0 && !key_waits); }

TEST(LookTally, CountsEveryLookOfABatchOnceWhetherServicedEarlyOrLate) {
  int64_t countdown = 1;
  LookTally tally(countdown);
  EXPECT_TRUE(look(countdown));  // the very first look is serviced
  EXPECT_EQ(tally.take(), 1u);

  tally.allow(5);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(look(countdown));
  EXPECT_EQ(tally.pending(), 4u);
  EXPECT_TRUE(look(countdown));  // the fifth uses the batch up
  EXPECT_EQ(tally.take(), 5u);
  EXPECT_EQ(tally.take(), 0u) << "taken once";

  tally.allow(100);
  EXPECT_FALSE(look(countdown));
  EXPECT_TRUE(look(countdown, true));  // a key waits: serviced early
  EXPECT_EQ(tally.take(), 2u);
  EXPECT_EQ(tally.total(), 8u);
}

TEST(LookTally, AllowingTakesWhatCameBeforeAndNeverLetsLessThanOneLook) {
  int64_t countdown = 1;
  LookTally tally(countdown);
  tally.allow(10);
  for (int i = 0; i < 3; ++i) look(countdown);
  tally.allow(0);  // a new batch mid-way (a speed change) keeps the three looks
  EXPECT_EQ(countdown, 1);
  EXPECT_EQ(tally.total(), 3u);
  EXPECT_TRUE(look(countdown));
  EXPECT_EQ(tally.take(), 1u);
  EXPECT_EQ(tally.total(), 4u);
}

// A program run again (its countdown put back to 1) counts from its first
// look, whatever batch the run before left half used: begun again the
// total goes on, restarted it starts from 0.
TEST(LookTally, ARunBegunAgainCountsNoLookOfTheBatchBefore) {
  for (const bool from_zero : {false, true}) {
    int64_t countdown = 1;
    LookTally tally(countdown);
    tally.allow(50);
    for (int i = 0; i < 7; ++i) look(countdown);
    tally.take();
    countdown = 1;  // as Platform::begin_again() leaves it
    if (from_zero) tally.restart();
    else tally.begin_again();
    EXPECT_EQ(tally.pending(), 0u) << from_zero;
    EXPECT_EQ(tally.total(), from_zero ? 0u : 7u);
    EXPECT_TRUE(look(countdown));  // the new run's first look is serviced
    EXPECT_EQ(tally.take(), 1u);
    EXPECT_EQ(tally.total(), from_zero ? 1u : 8u);
  }
}

}  // namespace
}  // namespace anglestep
