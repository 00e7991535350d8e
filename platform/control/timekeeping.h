#pragma once
// Time arithmetic of the real-time backends (window, browser): the BIOS clock count from the
// local time. Pure, so it can be checked without a clock.

#include <cstdint>

namespace anglestep {

// The time-of-day count for a moment `ns` nanoseconds after local midnight:
// floor(seconds * 1,193,180 / 65,536), wrapped below 1,573,040.
uint32_t bios_ticks_since_midnight(uint64_t ns);
// Nanoseconds from that moment until the count next changes (at least 1);
// the count also changes at midnight, when it starts again from 0.
uint64_t ns_until_next_bios_tick(uint64_t ns);

}  // namespace anglestep
