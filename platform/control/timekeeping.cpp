/*
 * Places a moment of the local day on the BIOS tick count and finds the wait to the next tick.
 * Both work in whole numbers from the same ratio, so no rounding error builds up over the day.
 */
#include "platform/control/timekeeping.h"

#include <algorithm>
#include <ctime>

#include "platform/command_line/options.h"
#include "platform/platform.h"

namespace anglestep {

uint32_t bios_ticks_since_midnight(uint64_t ns) {
  // ns * 1193180 overflows 64 bits within the day.
  const unsigned __int128 cycles_e9 = static_cast<unsigned __int128>(ns) * timer_input_hz;
  // One division, rounded down: one second gives 1193180 / 65536, so 18.
  const uint64_t ticks =
      static_cast<uint64_t>(cycles_e9 / (static_cast<unsigned __int128>(cycles_per_clock_tick) * 1000000000u));
  return static_cast<uint32_t>(ticks % clock_ticks_per_day);
}

uint64_t ns_until_next_bios_tick(uint64_t ns) {
  constexpr uint64_t day_ns = 86400ull * 1000000000u;
  if (ns >= day_ns) return 1;  // a leap second: no tick to wait for
  constexpr unsigned __int128 tick_e9 = static_cast<unsigned __int128>(cycles_per_clock_tick) * 1000000000u;
  const unsigned __int128 ticks = static_cast<unsigned __int128>(ns) * timer_input_hz / tick_e9;
  // The first nanosecond of the next tick.
  const uint64_t next_tick_ns = static_cast<uint64_t>(((ticks + 1) * tick_e9 + timer_input_hz - 1) / timer_input_hz);
  // Midnight cuts the day's last wait short. From ns = 0 the wait is 54,925,494.
  return std::min(next_tick_ns, day_ns) - ns;
}

// tm_sec may be 60, so the result can reach past 86,400 seconds.
uint64_t local_ns_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const uint64_t seconds = uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec);
  return seconds * 1000000000u + uint64_t(now.tv_nsec);
}

}  // namespace anglestep
