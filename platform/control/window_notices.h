#pragma once
// What a window shows over or beside the picture, other than the readout
// strip, and for how long: the hint naming the help key when the window
// first opens (at each start until the list was once opened: the window's
// settings keep that), the speed for a moment after it changes, that the program
// is held (and how to step it) when Pause holds it, where a picture
// was saved (or why not), and the list of hotkeys until its key is pressed
// again. The hint goes after a while or at the first key typed for the
// program. Times in milliseconds on any steady clock. Pure: the window and
// a page carry it out, and a table of events and times is its test.

#include <cstdint>

namespace anglestep {

// The moment's message; a new one replaces the one before.
enum class Notice { none, speed, held, saved, not_saved, fill, whole, break_waits, lesson_keys, nudge_refused };

// How long each shows, in milliseconds.
struct NoticeTimes {
  uint64_t hint_ms = 15000;
  uint64_t speed_ms = 2000;
  uint64_t held_ms = 3000;
  uint64_t saved_ms = 4000;
  uint64_t not_saved_ms = 8000;  // a failure stays long enough to be read
  uint64_t fill_ms = 2000;
  uint64_t lesson_keys_ms = 3000;  // a key kept from the program during a lesson, a nudge refused
};

// The times the environment sets: ANGLESTEP_NOTICE_MS=N makes every notice
// last N ms (1 to 600000), so that a test or a screen recording need not
// wait seconds for one to go; else (unset or not such a number) `times`.
NoticeTimes notice_times_from(const char* setting, NoticeTimes times = {});

class WindowNotices {
 public:
  static constexpr uint64_t until_a_key = UINT64_MAX;  // goes by no time

  // `hint`: whether the hint shows when the window opens.
  explicit WindowNotices(bool hint = true, NoticeTimes times = {}) : hint_(hint), times_(times) {}

  // The window is on the screen: the hint's time runs from here.
  void opened(uint64_t now);
  void speed_changed(uint64_t now) { notify(Notice::speed, now, times_.speed_ms); }
  // Held by Pause (or Ctrl+F9), or let go: the news of the hold goes with it.
  void pause_changed(uint64_t now, bool held);
  void picture_saved(uint64_t now, bool saved) {
    notify(saved ? Notice::saved : Notice::not_saved, now, saved ? times_.saved_ms : times_.not_saved_ms);
  }
  // Ctrl+F8: filling the screen, or back to whole multiples.
  void fill_changed(uint64_t now, bool fill) { notify(fill ? Notice::fill : Notice::whole, now, times_.fill_ms); }
  // The break was asked for while the program walks: it stops at its next
  // look at the keyboard for a key, which may be long. Said until a key.
  void break_waits(uint64_t now) { notify(Notice::break_waits, now, until_a_key - now); }
  // A key typed while a lesson plays did not reach the program.
  void lesson_key_dropped(uint64_t now) { notify(Notice::lesson_keys, now, times_.lesson_keys_ms); }
  // A nudge typed nothing (the window says why).
  void nudge_refused(uint64_t now) { notify(Notice::nudge_refused, now, times_.lesson_keys_ms); }
  // The help key: shows or hides the list; the hint has done its work.
  void help_pressed();
  // A key went to the program: the user is under way, the hint goes, and
  // so does a waiting break's news. True when either showed.
  bool key_typed(uint64_t now) {
    const bool shown = hint(now) || notice(now) == Notice::break_waits;
    hint_ = false;
    if (notice_ == Notice::break_waits) notice_until_ = 0;
    return shown;
  }

  bool hint(uint64_t now) const { return hint_ && opened_ && now < hint_until_; }
  bool help() const { return help_; }
  Notice notice(uint64_t now) const { return now < notice_until_ ? notice_ : Notice::none; }
  // When something next goes by itself, after `now`; 0 when nothing will.
  uint64_t next_change(uint64_t now) const;

 private:
  void notify(Notice n, uint64_t now, uint64_t ms);

  bool hint_;
  NoticeTimes times_;
  bool opened_ = false;
  uint64_t hint_until_ = 0;
  bool help_ = false;
  Notice notice_ = Notice::none;
  uint64_t notice_until_ = 0;
};

}  // namespace anglestep
