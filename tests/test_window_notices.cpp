// What the window shows over the picture and when it goes: sequences of
// events at given times, and what shows after each.
#include "platform/control/window_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

// Drives WindowNotices with made-up millisecond times, so no test has to wait. The first test
// replays tables of steps: each step applies one event to the object, then compares the hint, the
// list of keys, the message and the time of the next change. State carries over from step to step,
// so a row's expected values rest on the rows before it in its case. The second test checks how a
// text setting becomes the five durations, and that durations handed to the constructor are the
// ones that run out.
enum class Event { open, speed, hold, release, saved, failed, help, key, look, fill, whole, brk };

struct Step {
  // Absolute, not counted from the step before, and rising within a case: a hint opened at 1000
  // ends at 1000 + 15000 = 16000.
  uint64_t at;  // ms
  Event event;
  // What shows at `at`, after the event.
  bool hint, help;
  // A single value, because a newer message replaces the one before; the hint and the list have
  // their own flags, since they can stand beside a message.
  Notice notice;
  // The earliest end still ahead, or 0 when nothing will go by itself, as with the list or a
  // waiting break. With the hint ending at 15000 and a speed message at 16000, it is 15000.
  uint64_t next;  // next_change(at)
};

struct Case {
  const char* what;
  // Handed to the constructor; when false, opening the window shows no hint.
  bool hint;
  std::vector<Step> steps;
};

// Short names keep each table row on one line. They differ from the enumerators in places:
// `failed` is Notice::not_saved and `waits` is Notice::break_waits.
constexpr Notice none = Notice::none, speed = Notice::speed, held = Notice::held, saved = Notice::saved,
                 failed = Notice::not_saved, fill = Notice::fill, whole = Notice::whole, waits = Notice::break_waits;

TEST(WindowNotices, WhatShowsAndForHowLong) {
  // An end time is exclusive, so several cases look 1 ms before it and again on it: a speed change
  // at 6000 still shows at 7999 and is gone at 8000.
  const Case cases[] = {
      {"the hint shows for 15 s from the window's opening",
       true,
       {{100, Event::look, false, false, none, 0},
        {1000, Event::open, true, false, none, 16000},
        {15999, Event::look, true, false, none, 16000},
        {16000, Event::look, false, false, none, 0}}},
      {"the first key typed for the program ends the hint; the list still comes",
       true,
       {{0, Event::open, true, false, none, 15000},
        {500, Event::key, false, false, none, 0},
        {600, Event::help, false, true, none, 0}}},
      {"no hint when not asked for", false, {{0, Event::open, false, false, none, 0}}},
      {"a second opening does not bring the hint back",
       true,
       {{0, Event::open, true, false, none, 15000},
        {20000, Event::open, false, false, none, 0}}},
      {"the help key shows the list until pressed again, and ends the hint",
       true,
       {{0, Event::open, true, false, none, 15000},
        {3000, Event::help, false, true, none, 0},
        {60000, Event::look, false, true, none, 0},
        {61000, Event::help, false, false, none, 0}}},
      {"the speed shows for 2 s after each change",
       false,
       {{0, Event::open, false, false, none, 0},
        {5000, Event::speed, false, false, speed, 7000},
        {6000, Event::speed, false, false, speed, 8000},
        {7999, Event::look, false, false, speed, 8000},
        {8000, Event::look, false, false, none, 0}}},
      {"a hold is told for 3 s, and goes at once when let go",
       false,
       {{0, Event::hold, false, false, held, 3000},
        {2999, Event::look, false, false, held, 3000},
        {3000, Event::look, false, false, none, 0},
        {4000, Event::hold, false, false, held, 7000},
        {5000, Event::release, false, false, none, 0}}},
      {"letting go leaves a newer message standing",
       false,
       {{0, Event::hold, false, false, held, 3000},
        {1000, Event::speed, false, false, speed, 3000},
        {1500, Event::release, false, false, speed, 3000}}},
      {"a saved picture is told for 4 s, a failure for 8 s",
       false,
       {{0, Event::saved, false, false, saved, 4000},
        {4000, Event::failed, false, false, failed, 12000},
        {11999, Event::look, false, false, failed, 12000},
        {12000, Event::look, false, false, none, 0}}},
      {"a newer message replaces the one before, with its own time",
       false,
       {{0, Event::saved, false, false, saved, 4000},
        {1000, Event::speed, false, false, speed, 3000},
        {3000, Event::look, false, false, none, 0}}},
      {"the hint and a message run side by side; the sooner end comes first",
       true,
       {{0, Event::open, true, false, none, 15000},
        {14000, Event::speed, true, false, speed, 15000},
        {15000, Event::look, false, false, speed, 16000},
        {16000, Event::look, false, false, none, 0}}},
      {"Ctrl+F8 is told for 2 s, either way",
       false,
       {{0, Event::fill, false, false, fill, 2000},
        {1000, Event::whole, false, false, whole, 3000},
        {3000, Event::look, false, false, none, 0}}},
      {"a break waiting for the program's next key is told until a key, however long",
       false,
       {{0, Event::brk, false, false, waits, 0},
        {69000, Event::look, false, false, waits, 0},
        {70000, Event::key, false, false, none, 0}}},
      {"a newer message replaces the waiting break's news",
       false,
       {{0, Event::brk, false, false, waits, 0},
        {100, Event::speed, false, false, speed, 2100},
        {2100, Event::look, false, false, none, 0}}},
      {"the list and a message at once",
       false,
       {{0, Event::help, false, true, none, 0},
        {10, Event::failed, false, true, failed, 8010}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, so nothing leaks from one to the next. No durations are
    // passed, so the rows count on the usual ones.
    WindowNotices notices(c.hint);
    for (const Step& s : c.steps) {
      SCOPED_TRACE("at " + std::to_string(s.at));
      switch (s.event) {
        case Event::open: notices.opened(s.at); break;
        case Event::speed: notices.speed_changed(s.at); break;
        case Event::hold: notices.pause_changed(s.at, true); break;
        case Event::release: notices.pause_changed(s.at, false); break;
        case Event::saved: notices.picture_saved(s.at, true); break;
        case Event::failed: notices.picture_saved(s.at, false); break;
        // Takes no time, as the list has no end of its own: one press shows it, the next takes it
        // away.
        case Event::help: notices.help_pressed(); break;
        case Event::key: notices.key_typed(s.at); break;
        case Event::fill: notices.fill_changed(s.at, true); break;
        case Event::whole: notices.fill_changed(s.at, false); break;
        case Event::brk: notices.break_waits(s.at); break;
        // Calls nothing, so whatever differs from the step before comes from the passing of time
        // alone.
        case Event::look: break;
      }
      EXPECT_EQ(notices.hint(s.at), s.hint);
      EXPECT_EQ(notices.help(), s.help);
      // Compared as int so that a mismatch prints plain numbers.
      EXPECT_EQ(static_cast<int>(notices.notice(s.at)), static_cast<int>(s.notice));
      EXPECT_EQ(notices.next_change(s.at), s.next);
    }
  }
}

// A setting counts only when the whole text is a number from 1 to 600000, and then it replaces all
// five durations. Anything else, such as "12ms", " 12" or a number too long to hold, leaves all
// five at their usual values.
TEST(WindowNotices, TheEnvironmentSetsEveryTimeOrNone) {
  const struct {
    const char* setting;
    // 0 is free to mark the usual times because the setting "0" is itself refused.
    uint64_t ms;  // every time; 0: the usual times
  } cases[] = {
      {nullptr, 0}, {"", 0}, {"250", 250}, {"1", 1}, {"600000", 600000}, {"600001", 0},
      {"0", 0},     {"-5", 0}, {"12ms", 0}, {" 12", 0}, {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    // nullptr stands for a variable that is not set, and gets a readable word in the trace.
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    const NoticeTimes t = notice_times_from(c.setting);
    // The usual times: the hint 15 s, the speed 2 s, a hold 3 s, a saved picture 4 s, a failure 8 s.
    const uint64_t want[] = {c.ms ? c.ms : 15000, c.ms ? c.ms : 2000, c.ms ? c.ms : 3000, c.ms ? c.ms : 4000,
                             c.ms ? c.ms : 8000};
    // Same order as `want`, since the two are compared by index; a new duration needs a place in
    // both and a higher loop bound.
    const uint64_t got[] = {t.hint_ms, t.speed_ms, t.held_ms, t.saved_ms, t.not_saved_ms};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
  // Set times are the ones that run out.
  WindowNotices notices(true, {100, 20, 30, 40, 80});
  notices.opened(0);
  notices.speed_changed(0);
  // Both start at 0; the speed message ends at 20, before the hint at 100.
  EXPECT_EQ(notices.next_change(0), 20u);
  EXPECT_EQ(notices.notice(20), Notice::none);
  EXPECT_TRUE(notices.hint(99));
  EXPECT_FALSE(notices.hint(100));
  // Time steps back to 0 here, after 100 was asked about. The failure message ends at 80, sooner
  // than the hint's 100, so 80 is expected whether or not the hint still counts.
  notices.picture_saved(0, false);
  EXPECT_EQ(notices.next_change(0), 80u);
}

}  // namespace
}  // namespace anglestep
