#pragma once
// Opt-in figures of a window run, for measuring it from outside: with
// ANGLESTEP_TIMING=1 in the environment, one line on standard error at the
// first present (milliseconds since the process started), then once a
// second the running totals of looks, presents and the time spent
// presenting (wall clock and this thread's processor time), and at the end
// the peak memory. Off, it reads no clock and prints nothing.

#include <cstdint>

namespace anglestep {

class RunTiming {
 public:
  // Reads ANGLESTEP_TIMING; times are in performance-counter units, `now`
  // the counter at this moment.
  RunTiming(uint64_t counter_frequency, uint64_t now);

  bool on() const { return on_; }
  // Around one present: begin_present() before, presented() after.
  void begin_present(uint64_t now);
  void presented(uint64_t now);
  // Called from the backend's due work: prints the totals when a second has
  // passed since the last line.
  void report_if_due(uint64_t now, uint64_t looks) {
    if (on_ && now >= next_report_) report(now, looks);
  }
  // The last totals, at the end of the run.
  void finish(uint64_t now, uint64_t looks);

 private:
  void report(uint64_t now, uint64_t looks);
  void print_totals(const char* when, uint64_t now, uint64_t looks);
  double ms_since_start(uint64_t counter) const;

  bool on_ = false;
  uint64_t counter_hz_ = 1;
  uint64_t base_counter_ = 0;  // the counter at construction,
  double base_ms_ = 0;         // and how long the process had run by then
  uint64_t next_report_ = UINT64_MAX;  // no line before the first present
  uint64_t presents_ = 0;
  uint64_t presenting_ = 0;  // counter units
  uint64_t present_begin_ = 0;
  // The same in this thread's processor time, which leaves out the waits
  // for the display server to take the picture.
  uint64_t presenting_cpu_ns_ = 0;
  uint64_t present_begin_cpu_ns_ = 0;
};

}  // namespace anglestep
