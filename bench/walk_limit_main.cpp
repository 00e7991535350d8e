// The walk's bare limit as a program of its own, for whole runs beside the
// real one (scripts/walk_run_bench.sh): built once as the scalar limit and,
// where the compiler and the C library have them, once more as the vector
// limit (-mavx2 -mfma -DLANES=4, libmvec).
//   anglestep_walk_limit[_vector] dots|radii STEPS INCREMENT [PICTURE.raw]
// prints the sum of the picture's bytes, so that the work cannot be left out.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "walk_limit.h"

#ifndef LANES
#define LANES 1
#endif

int main(int argc, char** argv) {
  using namespace anglestep::walk_limit;
  if (argc < 4 || (std::strcmp(argv[1], "dots") != 0 && std::strcmp(argv[1], "radii") != 0)) {
    std::fprintf(stderr, "usage: %s dots|radii STEPS INCREMENT [PICTURE.raw]\n", argv[0]);
    return 2;
  }
#if LANES > 1
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    std::fprintf(stderr, "%s: this processor has no AVX2 and FMA\n", argv[0]);
    return 3;
  }
#endif
  static uint8_t picture[width * height];
  static volatile int key_flag = 0;
  Walk w;
  w.increment = std::atof(argv[3]);
  w.angle = -w.increment;
  walk<LANES>(w, picture, std::strcmp(argv[1], "radii") == 0, std::atoll(argv[2]), key_flag);
  unsigned sum = 0;
  for (const uint8_t v : picture) sum += v;
  std::printf("%u\n", sum);
  if (argc > 4) {
    FILE* f = std::fopen(argv[4], "wb");
    if (!f || std::fwrite(picture, 1, sizeof picture, f) != sizeof picture || std::fclose(f) != 0) return 1;
  }
  return 0;
}
