#pragma once
// Time arithmetic of the real-time backends (window, browser): the BIOS clock count from the
// local time, the note player's tick against audio samples, and the steps
// of the speed hotkeys. Pure, so it can be checked without a clock.

#include <cstdint>

namespace anglestep {

// The time-of-day count for a moment `ns` nanoseconds after local midnight:
// floor(seconds * 1,193,180 / 65,536), wrapped below 1,573,040.
uint32_t bios_ticks_since_midnight(uint64_t ns);
// Nanoseconds from that moment until the count next changes (at least 1);
// the count also changes at midnight, when it starts again from 0.
uint64_t ns_until_next_bios_tick(uint64_t ns);

// Counts timer input cycles against audio samples with an integer
// accumulator, so the player tick keeps its exact rate for ever.
class SampleTickCounter {
 public:
  explicit SampleTickCounter(uint32_t sample_rate = 48000) : sample_rate_(sample_rate) {}
  // Starts a fresh tick period (a newly installed player timer).
  void restart() { phase_ = 0; }
  // Samples to render before the next tick falls due (at least 1).
  uint32_t samples_before_tick() const;
  // Moves on by `samples` (at most samples_before_tick()); true when the
  // tick fell due within them.
  bool advance(uint32_t samples);

 private:
  uint32_t sample_rate_;
  uint64_t phase_ = 0;  // in cycles times the sample rate
};

// Ctrl+F11 and Ctrl+F12: halve or double the looks per second, kept within
// 1 to 1,000,000. 0 stands for "max"; halving it gives 500,000, doubling
// leaves it at max.
uint32_t halved_speed(uint32_t speed);
uint32_t doubled_speed(uint32_t speed);

}  // namespace anglestep
