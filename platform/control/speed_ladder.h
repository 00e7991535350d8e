#pragma once
// The speeds Ctrl+F11 and Ctrl+F12 step through: round numbers of looks a
// second a class can read off and remember (1, 2, 5, 10, 20, 50, ... up to
// 1,000,000, then max). A speed between two rungs (from --speed) steps to
// the nearer rung in the direction asked.

#include <cstdint>

namespace anglestep {

// 0 stands for "max", above every rung.
uint32_t slower_speed(uint32_t looks_per_second);  // 1 stays 1
uint32_t faster_speed(uint32_t looks_per_second);  // max stays max

}  // namespace anglestep
