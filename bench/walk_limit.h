#pragma once
// The bare limit of one walk step, the yardstick the walk's speed is set
// against: the angle summed in plain doubles, its point on the circle from
// one sine and one cosine, rounded to a pixel, and a dot, or a radius from
// the centre, written into a 640 x 480 byte picture. No state, no
// services, no checks beyond a key flag read each step.
//
// Lanes 1 is the scalar limit. Lanes 4 (compiled with AVX2 and FMA, linked
// with glibc's libmvec) is the vector limit: the angles do not depend on
// the picture, so four steps' sines and cosines come from one call of the
// vector functions, and a point within 2^-30 of a rounding tie is computed
// again by the scalar ones, so that the pixels are the scalar limit's.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>
extern "C" __m256d _ZGVdN4v_cos(__m256d);
extern "C" __m256d _ZGVdN4v_sin(__m256d);
#define ANGLESTEP_LIMIT_VECTOR 1
#endif

namespace anglestep::walk_limit {

inline constexpr int width = 640, height = 480;

// Every point of the walk lies inside the picture (centre 300,240, radius
// 220), so a radius needs no bounds check a pixel: one pixel a step along
// its major axis, the minor offset rounded from the exact slope by one
// fixed-point multiply (floor((2km + n) / 2n) by a reciprocal of 2n).
inline void radius(uint8_t* picture, int x0, int y0, int x1, int y1, uint8_t colour) {
  if (x1 < x0) {
    int t = x0;
    x0 = x1;
    x1 = t;
    t = y0;
    y0 = y1;
    y1 = t;
  }
  const int dx = x1 - x0, dy = std::abs(y1 - y0);
  const ptrdiff_t row = y1 > y0 ? width : -width;
  const bool flat = dx >= dy;
  const int n = flat ? dx : dy, m = flat ? dy : dx;
  const ptrdiff_t major = flat ? 1 : row, minor = flat ? row : 1;
  uint8_t* p = picture + ptrdiff_t{y0} * width + x0;
  *p = colour;
  if (n == 0) return;
  const uint64_t reciprocal = ((uint64_t{1} << 43) + 2 * uint64_t(n) - 1) / (2 * uint64_t(n));
  uint64_t numerator = uint64_t(n);
  for (int k = 1; k <= n; ++k) {
    numerator += uint64_t(2 * m);
    p += major;
    p[ptrdiff_t((numerator * reciprocal) >> 43) * minor] = colour;
  }
}

inline bool near_tie(double v) { return std::fabs(std::fabs(v - std::rint(v)) - 0.5) < 0x1p-30; }

template <int Lanes>
inline void cos_sin(const double* theta, double* c, double* s) {
  static_assert(Lanes == 1);
  c[0] = std::cos(theta[0]);
  s[0] = std::sin(theta[0]);
}
#ifdef ANGLESTEP_LIMIT_VECTOR
template <>
inline void cos_sin<4>(const double* theta, double* c, double* s) {
  const __m256d t = _mm256_loadu_pd(theta);
  _mm256_storeu_pd(c, _ZGVdN4v_cos(t));
  _mm256_storeu_pd(s, _ZGVdN4v_sin(t));
}
#endif

// A walk in progress: its angle and colour counter carry on from call to call.
struct Walk {
  double increment = 3.1415927;
  double angle = -increment;
  unsigned hue = 5;
};

// `steps` steps of dots or radii; stops early when key_flag is set.
template <int Lanes>
void walk(Walk& w, uint8_t* picture, bool radii, int64_t steps, const volatile int& key_flag) {
  const double pi = 4 * std::atan(1.0);
  double theta[Lanes], c[Lanes], s[Lanes];
  for (int64_t i = 0; i < steps; i += Lanes) {
    for (int k = 0; k < Lanes; ++k) {
      w.angle = w.increment + w.angle;
      theta[k] = pi * w.angle / 180;
    }
    cos_sin<Lanes>(theta, c, s);
    const int lanes = steps - i < Lanes ? int(steps - i) : Lanes;
    for (int k = 0; k < lanes; ++k) {
      double x = 300 + 220 * c[k], y = 240 + 220 * s[k];
      if (Lanes > 1 && (near_tie(x) || near_tie(y))) [[unlikely]] {
        x = 300 + 220 * std::cos(theta[k]);
        y = 240 + 220 * std::sin(theta[k]);
      }
      const int px = int(std::lrint(x)), py = int(std::lrint(y));
      if (radii) {
        ++w.hue;
        uint8_t colour = uint8_t(w.hue & 15);
        if (colour == 0) colour = 1;
        radius(picture, 300, 240, px, py, colour);
      } else {
        picture[py * width + px] = 11;
      }
      if (key_flag) return;
    }
  }
}

}  // namespace anglestep::walk_limit
