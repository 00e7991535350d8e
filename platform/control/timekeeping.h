#pragma once
// Time arithmetic of the real-time backends (window, browser): the BIOS clock count from the
// local time, pure so that it can be checked without a clock; and the one reading of that time.

#include <cstdint>

namespace anglestep {

// The time-of-day count for a moment `ns` nanoseconds after local midnight:
// floor(seconds * 1,193,180 / 65,536), wrapped below 1,573,040.
uint32_t bios_ticks_since_midnight(uint64_t ns);
// Nanoseconds from that moment until the count next changes (at least 1);
// the count also changes at midnight, when it starts again from 0.
uint64_t ns_until_next_bios_tick(uint64_t ns);

// Nanoseconds since local midnight, now: the system's clock in its zone.
uint64_t local_ns_since_midnight();

// A program that reads the clock again within the same tick is waiting on
// it: rather than let it spin a thousand times a second, the backend
// sleeps until the count moves on, then reads it again.
class ClockTickWait {
 public:
  // A reading counts as a wait only within `soon_ns` of the one before
  // (on the backend's steady clock); by default, whenever it is the same.
  explicit ClockTickWait(uint64_t soon_ns = UINT64_MAX) : soon_ns_(soon_ns) {}

  // The clock read `ticks` at `ns_of_day` (local time since midnight) and
  // `steady_ns`: how long to sleep before reading it again; 0 for no wait.
  uint64_t sleep_ns(uint32_t ticks, uint64_t ns_of_day, uint64_t steady_ns) const {
    if (!read_ || ticks != last_ticks_ || steady_ns - last_read_ns_ >= soon_ns_) return 0;
    return ns_until_next_bios_tick(ns_of_day);
  }
  // The reading the program was given, at `steady_ns`.
  void given(uint32_t ticks, uint64_t steady_ns) {
    read_ = true;
    last_ticks_ = ticks;
    last_read_ns_ = steady_ns;
  }

 private:
  uint64_t soon_ns_;
  bool read_ = false;
  uint32_t last_ticks_ = 0;
  uint64_t last_read_ns_ = 0;
};

}  // namespace anglestep
