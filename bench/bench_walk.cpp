// The walk against its limit: the bare loop of ../shared/bench/limit.cpp
// (plain double arithmetic, one sincos, rounding, the pixel writes, no
// checks), and the same steps through the real program state, console
// services and headless platform at --speed max, as whole walks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"

namespace anglestep {
namespace {

// Steps per measured batch: whole walks, so that the tight loop runs as in
// the program, not one pass at a time.
constexpr int64_t dot_batch = 1000000;
constexpr int64_t radius_batch = 100000;

// The limit, as in limit.cpp: a key flag read per step, nothing else.
struct Limit {
  std::vector<uint8_t> fb = std::vector<uint8_t>(640 * 480);
  double inc = 3.1415927, angle = -inc, hue = 5;
  const double pi = 4 * std::atan(1.0);
  void put(int x, int y, int c) { fb[y * 640 + x] = static_cast<uint8_t>(c); }
  void line(int x0, int y0, int x1, int y1, int c) {
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    int dx = x1 - x0, dy = std::abs(y1 - y0), s = y1 > y0 ? 640 : -640;
    uint8_t* p = fb.data() + y0 * 640 + x0;
    *p = static_cast<uint8_t>(c);
    if (dx >= dy) {
      int d = 2 * dy - dx;
      for (int i = 0; i < dx; ++i) {
        if (d >= 0) {
          p += s;
          d += 2 * (dy - dx);
        } else {
          d += 2 * dy;
        }
        ++p;
        *p = static_cast<uint8_t>(c);
      }
    } else {
      int d = 2 * dx - dy;
      for (int i = 0; i < dy; ++i) {
        if (d >= 0) {
          ++p;
          d += 2 * (dx - dy);
        } else {
          d += 2 * dx;
        }
        p += s;
        *p = static_cast<uint8_t>(c);
      }
    }
  }
  void walk(int64_t n, bool radii) {
    static volatile int key_flag = 0;
    for (int64_t i = 0; i < n; ++i) {
      angle = inc + angle;
      double th = pi * angle / 180;
      int x = static_cast<int>(std::nearbyint(300 + 220 * std::cos(th)));
      int y = static_cast<int>(std::nearbyint(240 + 220 * std::sin(th)));
      if (radii) {
        hue += 1;
        int c = static_cast<int>(std::fmod(hue, 16));
        if (!c) c = 1;
        line(300, 240, x, y, c);
      } else {
        put(x, y, 11);
      }
      if (key_flag) break;
    }
    benchmark::DoNotOptimize(fb.data());
    benchmark::ClobberMemory();
  }
};

void BM_LimitDot(benchmark::State& state) {
  Limit l;
  while (state.KeepRunningBatch(dot_batch)) l.walk(dot_batch, false);
}

void BM_LimitRadius(benchmark::State& state) {
  Limit l;
  while (state.KeepRunningBatch(radius_batch)) l.walk(radius_batch, true);
}

// The real walk: program state, console and headless platform at max speed.
struct RealWalk {
  Options options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Console> con;
  ProgramState s;
  explicit RealWalk(double style, double increment, bool faulting) {
    options.headless = true;
    options.speed = 0;
    platform = std::make_unique<HeadlessPlatform>(options, "idle 1000000000000\n");
    con = std::make_unique<Console>(*platform);
    con->start();
    con->set_screen_mode(12);
    s.pi_value = 4 * std::atan(1.0);
    s.radius = 220;
    s.centre_x = 300;
    s.centre_y = 240;
    s.hue = 5;
    s.style = style;
    s.increment = increment;
    s.status_text = std::string(edition_en().status_blank);
    // A huge angle makes every step fault (the cosine cannot reduce it).
    s.angle = faulting ? 1e21 : 0;
  }
};

// Whole walks of `batch` steps: batch - 1 looks see no key, the last one
// sees one. Each batch's fresh platform is set up outside the time.
void walk_batches(benchmark::State& state, RealWalk& w, int64_t batch) {
  while (state.KeepRunningBatch(batch)) {
    state.PauseTiming();
    w.con.reset();
    w.platform = std::make_unique<HeadlessPlatform>(
        w.options, "idle " + std::to_string(batch - 1) + "\nkey x\n");
    w.con = std::make_unique<Console>(*w.platform);
    w.con->start();
    w.con->set_screen_mode(12);
    w.s.key_text = KeyText();
    state.ResumeTiming();
    circle_walk(*w.con, edition_en(), w.s);
  }
}

void BM_RealDot(benchmark::State& state) {
  RealWalk w(1, 3.1415927, state.range(0) != 0);
  walk_batches(state, w, dot_batch);
}

void BM_RealRadius(benchmark::State& state) {
  RealWalk w(2, 3.1415927, state.range(0) != 0);
  walk_batches(state, w, radius_batch);
}

// Above about 1e8 radians the library's sine and cosine slow down.
void BM_RealDotLargeAngle(benchmark::State& state) {
  RealWalk w(1, 3.1415927, false);
  w.s.angle = 1e10;
  walk_batches(state, w, dot_batch);
}

BENCHMARK(BM_LimitDot);
BENCHMARK(BM_LimitRadius);
BENCHMARK(BM_RealDot)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealRadius)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealDotLargeAngle);

}  // namespace
}  // namespace anglestep
