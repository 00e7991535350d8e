// The walk against its limit: the bare loop of walk_limit.h (plain double
// arithmetic, one sine and cosine a step or four at once, rounding, the
// pixel writes, no checks), and the same steps through the real program
// state, console services and headless platform at --speed max, as whole
// walks. The label says which sines and cosines the real walk runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_walk_limit.h"
#include "console/circle_trig.h"
#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"
#include "walk_limit.h"

namespace anglestep {
namespace {

// Steps per measured batch: whole walks, so that the tight loop runs as in
// the program, not one pass at a time.
constexpr int64_t dot_batch = 1000000;
constexpr int64_t radius_batch = 100000;

// The limit (walk_limit.h): a key flag read per step, nothing else; the
// scalar form and, where the processor runs it, the vector form.
struct Limit {
  std::vector<uint8_t> picture = std::vector<uint8_t>(walk_limit::width * walk_limit::height);
  walk_limit::Walk walk;
  void run(int64_t steps, bool radii, bool vector) {
    static volatile int key_flag = 0;
    if (vector) walk_limit::vector_walk(walk, picture.data(), radii, steps, key_flag);
    else walk_limit::walk<1>(walk, picture.data(), radii, steps, key_flag);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
};

void limit_batches(benchmark::State& state, int64_t batch, bool radii, bool vector) {
  if (vector && !walk_limit::vector_limit_runs()) {
    state.SkipWithError("no AVX2 and FMA here, or no vector sines in this build");
    return;
  }
  Limit l;
  while (state.KeepRunningBatch(batch)) l.run(batch, radii, vector);
}

void BM_LimitDot(benchmark::State& state) { limit_batches(state, dot_batch, false, false); }
void BM_LimitRadius(benchmark::State& state) { limit_batches(state, radius_batch, true, false); }
void BM_LimitDotVector(benchmark::State& state) { limit_batches(state, dot_batch, false, true); }
void BM_LimitRadiusVector(benchmark::State& state) { limit_batches(state, radius_batch, true, true); }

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
  state.SetLabel(trig_path_name(fastest_trig_path()));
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
BENCHMARK(BM_LimitDotVector);
BENCHMARK(BM_LimitRadiusVector);
BENCHMARK(BM_RealDot)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealRadius)->Arg(0)->Arg(1)->ArgName("fault");
BENCHMARK(BM_RealDotLargeAngle);

}  // namespace
}  // namespace anglestep
