// The walk against its limit: a bare loop doing exactly one step's
// arithmetic and pixel writes, and the same steps through the real program
// state, console services and headless platform at --speed max.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"

namespace anglestep {
namespace {

constexpr double pi = 3.141592653589793;

struct Bare {
  std::vector<uint8_t> fb = std::vector<uint8_t>(640 * 480);
  double angle = 0, increment = 3.1415927;
  int32_t px = 0, py = 0;
  void step_point() {
    angle = static_cast<double>(static_cast<long double>(increment) + angle);
    const long double theta = static_cast<long double>(pi) * angle / 180;
    const double t = static_cast<double>(theta);
    px = static_cast<int32_t>(std::lrint(300 + 220 * std::cos(t)));
    py = static_cast<int32_t>(std::lrint(240 + 220 * std::sin(t)));
  }
};

void BM_LimitDot(benchmark::State& state) {
  Bare b;
  for (auto _ : state) {
    b.step_point();
    if (static_cast<uint32_t>(b.px) < 640u && static_cast<uint32_t>(b.py) < 480u) b.fb[b.py * 640 + b.px] = 11;
    benchmark::ClobberMemory();
  }
}

void BM_LimitRadius(benchmark::State& state) {
  Bare b;
  uint8_t colour = 1;
  for (auto _ : state) {
    b.step_point();
    int x0 = 300, y0 = 240, x1 = b.px, y1 = b.py;
    if (x1 < x0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const int dx = x1 - x0, dy = std::abs(y1 - y0), row = y1 > y0 ? 640 : -640;
    uint8_t* p = b.fb.data() + y0 * 640 + x0;
    *p = colour;
    if (dx >= dy) {
      for (int i = 0, d = 2 * dy - dx; i < dx; ++i) {
        if (d >= 0) p += row, d += 2 * (dy - dx);
        else d += 2 * dy;
        *++p = colour;
      }
    } else {
      for (int i = 0, d = 2 * dx - dy; i < dy; ++i) {
        if (d >= 0) ++p, d += 2 * (dx - dy);
        else d += 2 * dx;
        p += row;
        *p = colour;
      }
    }
    colour = static_cast<uint8_t>((colour + 1) & 15);
    benchmark::ClobberMemory();
  }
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

void BM_RealDot(benchmark::State& state) {
  RealWalk w(1, 3.1415927, state.range(0) != 0);
  for (auto _ : state) walk_pass(*w.con, edition_en(), w.s);
}

void BM_RealRadius(benchmark::State& state) {
  RealWalk w(2, 3.1415927, state.range(0) != 0);
  for (auto _ : state) walk_pass(*w.con, edition_en(), w.s);
}

// Above about 1e8 radians the library's sine and cosine slow down.
void BM_RealDotLargeAngle(benchmark::State& state) {
  RealWalk w(1, 3.1415927, false);
  w.s.angle = 1e10;
  for (auto _ : state) walk_pass(*w.con, edition_en(), w.s);
}

BENCHMARK(BM_LimitDot);
BENCHMARK(BM_LimitRadius);
BENCHMARK(BM_RealDot)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealRadius)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealDotLargeAngle);

}  // namespace
}  // namespace anglestep
