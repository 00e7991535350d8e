#pragma once
// Time arithmetic of the real-time backends (window, browser): the BIOS clock count from the
// local time and the steps of the speed hotkeys. Pure, so it can be checked without a clock.

#include <cstdint>

namespace anglestep {

// The time-of-day count for a moment `ns` nanoseconds after local midnight:
// floor(seconds * 1,193,180 / 65,536), wrapped below 1,573,040.
uint32_t bios_ticks_since_midnight(uint64_t ns);
// Nanoseconds from that moment until the count next changes (at least 1);
// the count also changes at midnight, when it starts again from 0.
uint64_t ns_until_next_bios_tick(uint64_t ns);

// Ctrl+F11 and Ctrl+F12: halve or double the looks per second, kept within
// 1 to 1,000,000. 0 stands for "max"; halving it gives 500,000, doubling
// leaves it at max.
uint32_t halved_speed(uint32_t looks_per_second);
uint32_t doubled_speed(uint32_t looks_per_second);

}  // namespace anglestep
