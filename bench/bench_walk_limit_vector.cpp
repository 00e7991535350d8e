// The vector limit for the benchmarks: this file alone is compiled with
// AVX2 and FMA (bench/CMakeLists.txt); it runs only where the processor
// has them.
#include "bench_walk_limit.h"

#include "walk_limit.h"

namespace anglestep::walk_limit {

#ifdef ANGLESTEP_LIMIT_VECTOR
bool vector_limit_runs() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
void vector_walk(Walk& w, uint8_t* picture, bool radii, int64_t steps, const volatile int& key_flag) {
  walk<4>(w, picture, radii, steps, key_flag);
}
#else
bool vector_limit_runs() { return false; }
void vector_walk(Walk&, uint8_t*, bool, int64_t, const volatile int&) {}
#endif

}  // namespace anglestep::walk_limit
