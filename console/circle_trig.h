#pragma once
// The pixels of points on a circle, centre + radius * (cos, sin), rounded to
// the nearest pixel, for a batch of angles at once. The walk's angles do
// not depend on its picture, so a batch's sines and cosines can come from
// one call of the C library's vector functions where the processor has the
// registers for them. Those may differ from the scalar functions by a few
// units in the last place; a pixel changes only where a point lies that
// close to a rounding tie, so a point within tie_margin of one is decided
// by the scalar functions: the pixels are always those of the scalar ones.
// The points themselves (before rounding) are not kept: a caller that
// needs one asks the scalar functions for it.

#include <cmath>
#include <cstdint>

#if defined(ANGLESTEP_HAVE_MVEC) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ANGLESTEP_VECTOR_TRIG 1
// Declared with the instructions they take their vectors in, as a caller
// without them may not pass such vectors.
extern "C" [[gnu::target("avx2,fma")]] __m256d _ZGVdN4v_cos(__m256d);
extern "C" [[gnu::target("avx2,fma")]] __m256d _ZGVdN4v_sin(__m256d);
extern "C" [[gnu::target("avx512f,avx2,fma")]] __m512d _ZGVeN8v_cos(__m512d);
extern "C" [[gnu::target("avx512f,avx2,fma")]] __m512d _ZGVeN8v_sin(__m512d);
#endif

namespace anglestep {

// The margin around a rounding tie within which the scalar functions
// decide. The vector functions are within 4 units in the last place of the
// true value, the scalar ones within 1, so the two cosines (or sines) of
// one angle differ by at most 5 ulp of a value at most 1: 5 * 2^-53. Times
// a radius below 2^9 (the circle lies inside the 640-pixel picture) that is
// under 5 * 2^-44; the product and the sum with the centre round once each
// on both sides, each by at most half an ulp of a value below 2^10, 2^-43:
// under 5 * 2^-44 + 4 * 2^-43 = 13 * 2^-44 < 2^-40 in all. The margin
// keeps a factor of 256 beyond that.
inline constexpr int vector_trig_ulps = 4;
inline constexpr int scalar_trig_ulps = 1;
inline constexpr double circle_radius_bound = 0x1p9;
inline constexpr double circle_point_bound = 0x1p10;
inline constexpr double trig_difference_bound =
    (vector_trig_ulps + scalar_trig_ulps) * 0x1p-53 * circle_radius_bound + 4 * (circle_point_bound * 0x1p-53);
inline constexpr double tie_margin = 0x1p-32;
static_assert(trig_difference_bound * 256 <= tie_margin);

// Whether v lies within tie_margin of a point halfway between two integers.
inline bool near_rounding_tie(double v) {
  return std::fabs(std::fabs(v - std::rint(v)) - 0.5) < tie_margin;
}

// The machine's ways to compute a batch: lanes angles a call.
struct ScalarTrig {
  static constexpr int lanes = 1;
  static constexpr bool exact = true;  // the scalar functions themselves
  static void cos_sin(const double* theta, double* c, double* s) {
    c[0] = std::cos(theta[0]);
    s[0] = std::sin(theta[0]);
  }
};

#ifdef ANGLESTEP_VECTOR_TRIG
// Kept out of AddressSanitizer's instrumentation: its stand-in stack frames
// do not keep the 64-byte alignment the compiler assumes for vector spills.
struct Avx2Trig {
  static constexpr int lanes = 4;
  static constexpr bool exact = false;
  [[gnu::target("avx2,fma"), gnu::no_sanitize_address]] static void cos_sin(const double* theta, double* c,
                                                                             double* s) {
    const __m256d t = _mm256_loadu_pd(theta);
    _mm256_storeu_pd(c, _ZGVdN4v_cos(t));
    _mm256_storeu_pd(s, _ZGVdN4v_sin(t));
  }
};
struct Avx512Trig {
  static constexpr int lanes = 8;
  static constexpr bool exact = false;
  [[gnu::target("avx512f,avx2,fma"), gnu::no_sanitize_address]] static void cos_sin(const double* theta,
                                                                                     double* c, double* s) {
    const __m512d t = _mm512_loadu_pd(theta);
    _mm512_storeu_pd(c, _ZGVeN8v_cos(t));
    _mm512_storeu_pd(s, _ZGVeN8v_sin(t));
  }
};
#endif

// The batch's pixels: px[k], py[k] for theta[k], k < Trig::lanes (every
// lane is computed; the caller fills the ones it does not need).
struct CircleFrame {
  double centre_x = 0, centre_y = 0, radius = 0;
};

template <class Trig>
[[gnu::always_inline]] inline void circle_pixels(const CircleFrame& f, const double* theta, int32_t* px,
                                                 int32_t* py) {
  constexpr int n = Trig::lanes;
  double c[n], s[n], x[n], y[n];
  Trig::cos_sin(theta, c, s);
  bool tie = false;
  for (int k = 0; k < n; ++k) {
    x[k] = f.centre_x + f.radius * c[k];
    y[k] = f.centre_y + f.radius * s[k];
    if (!Trig::exact) tie = tie || near_rounding_tie(x[k]) || near_rounding_tie(y[k]);
  }
  if (!Trig::exact && tie) [[unlikely]] {
    for (int k = 0; k < n; ++k) {
      if (!(near_rounding_tie(x[k]) || near_rounding_tie(y[k]))) continue;
      x[k] = f.centre_x + f.radius * std::cos(theta[k]);
      y[k] = f.centre_y + f.radius * std::sin(theta[k]);
    }
  }
  for (int k = 0; k < n; ++k) {
    px[k] = static_cast<int32_t>(std::lrint(x[k]));
    py[k] = static_cast<int32_t>(std::lrint(y[k]));
  }
}

// The paths this build has, and the best one the processor runs.
enum class TrigPath { scalar, avx2, avx512 };
inline TrigPath fastest_trig_path() {
#ifdef ANGLESTEP_VECTOR_TRIG
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return TrigPath::avx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return TrigPath::avx2;
#endif
  return TrigPath::scalar;
}
inline const char* trig_path_name(TrigPath path) {
  return path == TrigPath::avx512 ? "avx512" : path == TrigPath::avx2 ? "avx2" : "scalar";
}

}  // namespace anglestep
