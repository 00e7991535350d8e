#pragma once
// The vector limit, compiled apart with the instructions it needs.
#include <cstdint>

namespace anglestep::walk_limit {

struct Walk;
bool vector_limit_runs();
void vector_walk(Walk& w, uint8_t* picture, bool radii, int64_t steps, const volatile int& key_flag);

}  // namespace anglestep::walk_limit
