// The note queue and the player tick: tick-exact starts, the foreground
// return point, the full-queue wait, draining and the idle uninstall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/start_and_end.h"
#include "console/note_player.h"

namespace anglestep {
namespace {

// A machine where time moves only when the player waits: one wait is one
// player tick while the timer is installed, else one time-of-day tick.
class FakePlatform final : public Platform {
 public:
  struct Note {
    uint64_t tick;
    NoteEntry entry;
  };
  // Holds both the divisor and the gate as they stand after a change, so setting one and then the
  // other gives two records.
  struct SpeakerChange {
    uint64_t tick;
    uint16_t divisor;
    bool on;
  };

  // Stands still while no timer is installed; a later install carries on from the same number.
  uint64_t tick = 0;     // player ticks run so far
  uint32_t clock = 100;  // time-of-day count
  PlayerTicker* ticker = nullptr;
  int installs = 0;
  int uninstalls = 0;
  uint32_t clock_at_install = 0;
  uint64_t tick_at_install = 0;
  uint64_t tick_at_uninstall = 0;
  uint16_t divisor = 0;
  bool speaker_on = false;
  std::vector<Note> notes;
  std::vector<uint64_t> returns;
  std::vector<SpeakerChange> speaker;
  std::string console;
  uint64_t tick_at_console = 0;
  int waits = 0;
  // Compared with a count that goes up from 1, so -1 matches no wait.
  int quit_after_waits = -1;  // request an end after this many waits

  bool display_available() override { return true; }
  void open_display() override {}
  void close_display() override {}
  void wait_for_input() override {}
  void write_console(std::string_view text) override {
    console.append(text);
    tick_at_console = tick;
  }
  uint32_t clock_ticks() override { return clock; }

  // The tick raises the depth itself instead of calling this, so a player_tick() that took the
  // lock would fail here.
  void lock_player() override {
    EXPECT_EQ(lock_depth_, 0) << "the player lock is not taken twice";
    ++lock_depth_;
  }
  void unlock_player() override { --lock_depth_; }

  void install_player_timer(PlayerTicker* t) override {
    expect_locked("install_player_timer");
    ticker = t;
    ++installs;
    clock_at_install = clock;
    tick_at_install = tick;
  }
  void uninstall_player_timer() override {
    expect_locked("uninstall_player_timer");
    ticker = nullptr;
    ++uninstalls;
    tick_at_uninstall = tick;
  }
  void set_speaker_divisor(uint16_t d) override {
    expect_locked("set_speaker_divisor");
    divisor = d;
    speaker.push_back({tick, divisor, speaker_on});
  }
  void set_speaker_on(bool on) override {
    expect_locked("set_speaker_on");
    speaker_on = on;
    speaker.push_back({tick, divisor, speaker_on});
  }
  void note_started(uint16_t d, uint32_t sounded_ticks, uint16_t silent_ticks) override {
    expect_locked("note_started");
    notes.push_back({tick, {d, sounded_ticks, silent_ticks}});
  }
  // A play_notes() that ends in ProgramExit leaves no entry, which the music fault test relies on.
  void play_returned() override { returns.push_back(tick); }

  // The branch is picked before the tick runs, so a tick that uninstalls the timer still finishes
  // as a player tick, and the next wait goes over to clock ticks. The quit check comes last, so
  // the step is complete if a quit handler throws.
  void wait_a_moment() override {
    EXPECT_EQ(lock_depth_, 0) << "waiting while holding the player lock";
    if (ticker) {
      ++tick;
      // The platform holds the lock around the tick.
      ++lock_depth_;
      ticker->player_tick();
      --lock_depth_;
      // The clock goes up at ticks 32, 64 and so on, after the player has had its turn for that
      // tick.
      if (tick % 32 == 0) ++clock;
    } else {
      ++clock;
    }
    if (++waits == quit_after_waits) request_quit();
    honour_quit();
  }

  // Runs n player ticks (or clock ticks) as if the program were busy elsewhere.
  void run(int n) {
    for (int i = 0; i < n; ++i) wait_a_moment();
  }

 protected:
  bool look_serviced(KeyStroke&) override { return false; }

 private:
  // The depth is above 0 both between lock_player() and unlock_player() and inside the tick of
  // wait_a_moment(), so calls on either path pass.
  void expect_locked(const char* what) const {
    EXPECT_GT(lock_depth_, 0) << what << " is called with the player lock held";
  }
  int lock_depth_ = 0;
};

class NotePlayerTest : public ::testing::Test {
 protected:
  // The order matters: the frame is built on the platform and the player on both, and they are
  // destroyed in reverse.
  FakePlatform platform;
  Frame frame{platform};
  NotePlayer player{frame, platform};
};

// Nine notes of length 21: 1165 / 21 gives 55 ticks each, 49 sounded and 6 silent, so the tune
// lasts 9 * 55 = 495 ticks.
constexpr const char* jingle = "l21o3cc+dd+ee-dd-c";
// One note of length 12: 1165 / 12 gives 97 ticks, 85 sounded and 12 silent.
constexpr const char* beep = "o4l12d";

TEST_F(NotePlayerTest, JingleStartsAfterAClockTickAndReturns479TicksIntoIt) {
  player.play_notes(jingle, 1);

  EXPECT_EQ(platform.installs, 1);
  // The fake clock starts at 100, so one wait without a timer brings it to 101 while the player
  // tick is still 0.
  EXPECT_EQ(platform.clock_at_install, 101u) << "installs at the next time-of-day tick";
  // Silence programmed and the speaker on before the timer runs.
  ASSERT_GE(platform.speaker.size(), 2u);
  EXPECT_EQ(platform.speaker[0].divisor, silence_divisor);
  EXPECT_TRUE(platform.speaker[1].on);

  ASSERT_EQ(platform.notes.size(), 9u);
  const uint64_t first = platform.notes[0].tick;
  EXPECT_EQ(first, platform.tick_at_install + 1) << "the first note starts on the first tick";
  const uint16_t divisors[9] = {2259, 2127, 2008, 1903, 1807, 1903, 2008, 2127, 2259};
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(platform.notes[k].tick, first + 55 * k) << k;
    EXPECT_EQ(platform.notes[k].entry, (NoteEntry{divisors[k], 49, 6})) << k;
  }
  ASSERT_EQ(platform.returns.size(), 1u);
  // The last note starts at 8 * 55 = 440 and sounds until 489. The return comes 10 ticks before
  // that, and so 16 ticks before the tune is over.
  EXPECT_EQ(platform.returns[0], first + 479);
  EXPECT_TRUE(player.installed());

  // The rest plays on; the tune is over 495 ticks after it began.
  player.drain();
  EXPECT_EQ(platform.tick, first + 495);
}

TEST_F(NotePlayerTest, SoundedPartThenSilenceDivisorThenTheNextNote) {
  player.play_notes("l21o3cc", 1);
  player.drain();
  const uint64_t first = platform.notes[0].tick;
  std::vector<std::pair<uint64_t, uint16_t>> divisors;
  // The changes made at install lie one tick before the first note, so this leaves them out.
  for (const auto& change : platform.speaker)
    if (change.tick >= first) divisors.push_back({change.tick - first, change.divisor});
  // Each note sets its own divisor at its start and 36 after 49 ticks. The pair at 110 = 2 * 55 is
  // silence set once more where a third note would have begun.
  const std::vector<std::pair<uint64_t, uint16_t>> want = {
      {0, 2259}, {49, 36}, {55, 2259}, {104, 36}, {110, 36}};
  EXPECT_EQ(divisors, want);
  EXPECT_TRUE(platform.speaker_on) << "silence is a divisor, not the speaker gate";
}

TEST_F(NotePlayerTest, BeepWhileIdleStartsOnTheNextTickAndReturnsAfter75) {
  player.play_notes(jingle, 1);
  player.drain();  // idle now, still installed
  ASSERT_TRUE(player.installed());
  const uint64_t called = platform.tick;
  player.play_notes(beep, 2);
  EXPECT_EQ(platform.installs, 1) << "no second install, no wait for the clock";
  ASSERT_EQ(platform.notes.size(), 10u);
  const uint64_t start = platform.notes[9].tick;
  EXPECT_EQ(start, called + 1);
  EXPECT_EQ(platform.notes[9].entry, (NoteEntry{1004, 85, 12}));
  ASSERT_EQ(platform.returns.size(), 2u);
  // Again 10 ticks before the sounded part ends: 85 - 10 = 75.
  EXPECT_EQ(platform.returns[1], start + 75);
}

TEST_F(NotePlayerTest, IdlePlayerUninstallsOnTheSecond32TickBoundary) {
  player.play_notes(beep, 1);
  player.drain();
  const uint64_t idle_since = platform.tick;
  EXPECT_EQ(idle_since, platform.notes[0].tick + 97);
  // The note starts at tick 1, so the player is idle from tick 98. Boundary 128 is the first and
  // 160 the second, 62 idle ticks later; the waits left over from the 100 move only the clock.
  platform.run(100);
  EXPECT_FALSE(player.installed());
  EXPECT_EQ(platform.uninstalls, 1);
  EXPECT_FALSE(platform.speaker_on);
  const uint64_t idle_ticks = platform.tick_at_uninstall - idle_since;
  EXPECT_GE(idle_ticks, 32u);
  EXPECT_LE(idle_ticks, 63u);
  EXPECT_EQ((platform.tick_at_uninstall - platform.tick_at_install) % 32, 0u);

  // A later tune installs again, after the next clock tick.
  const uint32_t clock = platform.clock;
  player.play_notes(beep, 1);
  EXPECT_EQ(platform.installs, 2);
  EXPECT_EQ(platform.clock_at_install, clock + 1);
}

TEST_F(NotePlayerTest, FullQueueWaitsForTheTickToFreeAnEntry) {
  // 40 sixty-fourth notes in background mode: 18 ticks each.
  std::string music = "mbl64";
  for (int i = 0; i < 40; ++i) music += "c";
  // In background mode only the full queue holds the call up, not the foreground return point.
  player.play_notes(music, 1);

  ASSERT_EQ(platform.returns.size(), 1u);
  // Entry 33 fits once entry 1 has started, entry 40 once entry 8 has.
  ASSERT_EQ(platform.notes.size(), 8u);
  EXPECT_EQ(platform.returns[0], platform.notes[7].tick);
  EXPECT_EQ(platform.returns[0], platform.notes[0].tick + 7 * 18);

  player.drain();
  ASSERT_EQ(platform.notes.size(), 40u);
  for (size_t k = 0; k < 40; ++k) EXPECT_EQ(platform.notes[k].tick, platform.notes[0].tick + 18 * k);
  EXPECT_EQ(platform.tick, platform.notes[0].tick + 40 * 18);
}

TEST_F(NotePlayerTest, BackgroundModeReturnsOnceQueued) {
  player.play_notes(std::string("mb") + jingle, 1);
  ASSERT_EQ(platform.returns.size(), 1u);
  // Notes start inside player ticks, so an empty list shows that the call came back without
  // waiting for the first one.
  EXPECT_TRUE(platform.notes.empty());
  player.play_notes("mf", 1);  // nothing queued: waits for the queued tune
  ASSERT_EQ(platform.returns.size(), 2u);
  EXPECT_EQ(platform.returns[1], platform.notes[0].tick + 479);
}

TEST_F(NotePlayerTest, EmptyStringReturnsAtOnceWhenNothingPlays) {
  player.play_notes(" ,; ", 1);
  EXPECT_EQ(platform.waits, 0);
  EXPECT_EQ(platform.installs, 0);
  EXPECT_EQ(platform.returns.size(), 1u);
}

TEST_F(NotePlayerTest, ShutDownPlaysOutThenUninstallsAfterTheNextClockTick) {
  player.play_notes(beep, 1);
  const uint64_t start = platform.notes[0].tick;
  // The beep is over at tick 1 + 97 = 98 and the clock next goes up at tick 128, so the timer goes
  // there, inside the limit of 98 + 32 = 130.
  player.shut_down();
  EXPECT_FALSE(player.installed());
  EXPECT_EQ(platform.uninstalls, 1);
  EXPECT_FALSE(platform.speaker_on);
  EXPECT_GE(platform.tick_at_uninstall, start + 97) << "note and silent part have finished";
  EXPECT_LE(platform.tick_at_uninstall, start + 97 + 32) << "at most one clock tick later";
  EXPECT_EQ(platform.tick_at_uninstall % 32, 0u) << "right at a clock tick";

  player.shut_down();  // nothing to do a second time
  EXPECT_EQ(platform.uninstalls, 1);
}

TEST_F(NotePlayerTest, DiscardDropsTheQueueAndStopsAtOnce) {
  player.play_notes(std::string("mb") + jingle, 1);
  // Notes start at ticks 1, 56 and 111, so after 60 ticks the second is sounding and seven are
  // still queued.
  platform.run(60);
  ASSERT_EQ(platform.notes.size(), 2u);
  player.discard();
  EXPECT_FALSE(player.installed());
  EXPECT_FALSE(platform.speaker_on);
  EXPECT_EQ(platform.uninstalls, 1);
  // Had the timer stayed, the third note would have started within these waits.
  platform.run(100);
  EXPECT_EQ(platform.notes.size(), 2u);
  player.drain();  // returns at once
  EXPECT_EQ(platform.uninstalls, 1);
}

TEST_F(NotePlayerTest, MusicFaultReportsError5AfterTheNotesBeforeItPlayed) {
  frame.attach(nullptr, &player);
  int status = -1;
  try {
    player.play_notes("l8cdx", 42);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, error_illegal_call);
  EXPECT_EQ(platform.console, "\nError 5 at pgm-ctr: 42");
  ASSERT_EQ(platform.notes.size(), 2u);
  // An eighth is 127 + 18 = 145 ticks, so the silent part of the second note has to be over too.
  EXPECT_GE(platform.tick_at_console, platform.notes[1].tick + 145) << "report after the last note";
  EXPECT_TRUE(platform.returns.empty());
  EXPECT_FALSE(player.installed());
}

TEST_F(NotePlayerTest, WaitsStopWhenAnEndIsRequested) {
  player.play_notes(std::string("mbl1") + "ccccc", 1);
  // Five whole notes of 1165 ticks each would keep drain() waiting far longer, so a stop after
  // exactly 5 more waits comes from the request.
  platform.quit_after_waits = platform.waits + 5;
  player.drain();
  EXPECT_EQ(platform.waits, platform.quit_after_waits);
  player.shut_down();
  EXPECT_FALSE(player.installed()) << "stops at once instead of playing out";
  EXPECT_FALSE(platform.speaker_on);
}

TEST_F(NotePlayerTest, QuitHandlerEndsAForegroundWait) {
  struct Ended {};
  platform.set_quit_handler([] { throw Ended{}; });
  platform.quit_after_waits = 20;
  EXPECT_THROW(player.play_notes(jingle, 1), Ended);
  // One wait brings the clock tick and 19 run the player, far short of the return point at 479, so
  // play_notes() is still waiting when the handler throws.
  EXPECT_EQ(platform.waits, 20);
}

}  // namespace
}  // namespace anglestep
