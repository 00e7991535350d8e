/*
 * Steps a speed by searching one ascending table, from the top to go down and from the bottom to
 * go up.
 */
#include "platform/control/speed_ladder.h"

#include <array>

namespace anglestep {

namespace {
constexpr std::array<uint32_t, 19> rungs = {1,    2,    5,     10,    20,    50,     100,    200,    500,    1000,
                                            2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};
// Max counts as above every rung.
constexpr uint64_t height(uint32_t speed) { return speed == 0 ? UINT64_MAX : speed; }
}  // namespace

// 300 gives 200, and max gives 1000000.
uint32_t slower_speed(uint32_t speed) {
  for (auto r = rungs.rbegin(); r != rungs.rend(); ++r)
    if (*r < height(speed)) return *r;
  return rungs.front();
}

uint32_t faster_speed(uint32_t speed) {
  for (const uint32_t r : rungs)
    if (r > height(speed)) return r;
  // No rung is above 1000000 or max, so both give max.
  return 0;
}

}  // namespace anglestep
