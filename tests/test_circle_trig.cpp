// The vector paths of the circle's pixels against the scalar sine and
// cosine, pixel for pixel: along walks of many increments (from small
// angles and from huge ones, where the functions reduce their argument
// differently), and at angles built so that a point lies at or a few units
// in the last place beside a rounding tie. Every difference between the
// vector and the scalar point is also held against the bound the tie
// margin is derived from. ANGLESTEP_TRIG_STEPS sets the number of walk
// steps (default 2,000,000 in all; the long run takes 1,000,000,000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/circle_trig.h"

namespace anglestep {
namespace {

uint64_t step_count() {
  const char* v = std::getenv("ANGLESTEP_TRIG_STEPS");
  return v && *v ? std::strtoull(v, nullptr, 10) : 2000000;
}

constexpr int widest = 8;

// One batch of `widest` angles through a path (two calls for four lanes).
using BatchPixels = void (*)(const CircleFrame&, const double*, int32_t*, int32_t*);
using BatchCosSin = void (*)(const double*, double*, double*);

#ifdef ANGLESTEP_VECTOR_TRIG
[[gnu::target("avx2,fma")]] void avx2_pixels(const CircleFrame& f, const double* t, int32_t* px, int32_t* py) {
  circle_pixels<Avx2Trig>(f, t, px, py);
  circle_pixels<Avx2Trig>(f, t + 4, px + 4, py + 4);
}
[[gnu::target("avx2,fma")]] void avx2_cos_sin(const double* t, double* c, double* s) {
  Avx2Trig::cos_sin(t, c, s);
  Avx2Trig::cos_sin(t + 4, c + 4, s + 4);
}
[[gnu::target("avx512f,avx2,fma")]] void avx512_pixels(const CircleFrame& f, const double* t, int32_t* px,
                                                        int32_t* py) {
  circle_pixels<Avx512Trig>(f, t, px, py);
}
[[gnu::target("avx512f,avx2,fma")]] void avx512_cos_sin(const double* t, double* c, double* s) {
  Avx512Trig::cos_sin(t, c, s);
}
#endif

struct Path {
  const char* name;
  TrigPath path;
  BatchPixels pixels;
  BatchCosSin cos_sin;
};

std::vector<Path> paths_here() {
  std::vector<Path> paths;
#ifdef ANGLESTEP_VECTOR_TRIG
  const TrigPath best = fastest_trig_path();
  if (best == TrigPath::avx2 || best == TrigPath::avx512)
    paths.push_back({"avx2", TrigPath::avx2, avx2_pixels, avx2_cos_sin});
  if (best == TrigPath::avx512) paths.push_back({"avx512", TrigPath::avx512, avx512_pixels, avx512_cos_sin});
#endif
  return paths;
}

// Checks batches of angles on every vector path: the pixels those of the
// scalar functions, and the points within the bound.
struct Checker {
  CircleFrame circle{300, 240, 220};
  std::vector<Path> paths = paths_here();
  uint64_t angles = 0, near_ties = 0, differing_points = 0;
  double widest_gap = 0;

  void check(const double* theta) {
    for (const Path& p : paths) {
      int32_t px[widest], py[widest];
      double c[widest], s[widest];
      p.pixels(circle, theta, px, py);
      p.cos_sin(theta, c, s);
      for (int k = 0; k < widest; ++k) {
        const double x = circle.centre_x + circle.radius * std::cos(theta[k]);
        const double y = circle.centre_y + circle.radius * std::sin(theta[k]);
        const double vx = circle.centre_x + circle.radius * c[k];
        const double vy = circle.centre_y + circle.radius * s[k];
        const double gap = std::fmax(std::fabs(vx - x), std::fabs(vy - y));
        if (gap > widest_gap) widest_gap = gap;
        differing_points += gap != 0;
        near_ties += near_rounding_tie(x) || near_rounding_tie(y);
        ASSERT_LE(gap, trig_difference_bound) << p.name << " at " << theta[k];
        ASSERT_EQ(px[k], std::lrint(x)) << p.name << " at " << theta[k];
        ASSERT_EQ(py[k], std::lrint(y)) << p.name << " at " << theta[k];
      }
    }
    angles += widest;
  }
  void print(const char* what) const {
    std::printf("%-16s %12llu angles, %llu near a tie, %llu points differ (at most %.3g)\n", what,
                static_cast<unsigned long long>(angles), static_cast<unsigned long long>(near_ties),
                static_cast<unsigned long long>(differing_points), widest_gap);
  }
};

#define SKIP_WITHOUT_VECTORS(checker) \
  if ((checker).paths.empty()) GTEST_SKIP() << "this processor or build has no vector sine and cosine"

TEST(CircleTrig, WalksOfManyIncrementsGiveTheScalarPixels) {
  Checker checker;
  SKIP_WITHOUT_VECTORS(checker);
  struct Walk {
    double increment, start;
  };
  const Walk walks[] = {
      {3.1415927, 0},      {60.5, 0},          {137.50776405, 0},   {90.1, 0},          {1, 0},
      {0.001, 0},          {359.999, 0},       {1e-7, 0},           {7777.7777, 0},     {-45.25, 0},
      {1000000.3, 0},      {123456789.123, 0}, {3.1415927, 1e10},   {137.50776405, 1e15},
      {0.5, 9.999e19},     {-2.5, -3e17},      {180.0000001, 5e8},  {22.5, 1e19},
  };
  const uint64_t per_walk = step_count() / (sizeof walks / sizeof walks[0]) / widest + 1;
  const double pi = 4 * std::atan(1.0);
  for (const Walk& w : walks) {
    double angle = w.start;
    for (uint64_t b = 0; b < per_walk; ++b) {
      double theta[widest];
      for (double& t : theta) {
        angle += w.increment;
        t = static_cast<double>(static_cast<long double>(pi) * angle / 180);
      }
      checker.check(theta);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  checker.print("walks");
}

// Angles whose scalar point lies within a few ulps of x = k + 1/2 or
// y = k + 1/2, for every half-integer the circle crosses, near the first
// turn and many turns on.
TEST(CircleTrig, PointsBesideRoundingTiesGiveTheScalarPixels) {
  Checker checker;
  SKIP_WITHOUT_VECTORS(checker);
  const double turns[] = {0, 1, 12345, 1e9, 3.3e15};
  double batch[widest];
  int filled = 0;
  auto add = [&](double t) {
    batch[filled++] = t;
    if (filled == widest) {
      checker.check(batch);
      filled = 0;
    }
  };
  for (const bool along_x : {true, false}) {
    const double centre = along_x ? checker.circle.centre_x : checker.circle.centre_y;
    const double r = checker.circle.radius;
    for (double tie = std::ceil(centre - r) + 0.5; tie < centre + r; ++tie) {
      const double base = along_x ? std::acos((tie - centre) / r) : std::asin((tie - centre) / r);
      for (const double turn : turns) {
        const double t0 = base + turn * 2 * 3.14159265358979323846;
        // Where the point is nearest the tie, then its neighbours by ulps.
        double t = t0;
        for (int i = 0; i < 24; ++i) t = std::nextafter(t, -INFINITY);
        for (int i = 0; i < 48; ++i, t = std::nextafter(t, INFINITY)) {
          add(t);
          add(-t);
          if (testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
  checker.print("beside ties");
  // The construction must reach ties, or it tests nothing.
  EXPECT_GT(checker.near_ties, 1000u);
}

}  // namespace
}  // namespace anglestep
