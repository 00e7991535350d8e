// The readout's cost to the walk: whole dot walks at --speed max through
// the headless platform without and with --readout (the JSON Lines going
// to a device, so the disk does not count), side by side in one run; and
// what one present of the window's strip costs (the snapshot read, the
// exact arithmetic, the lines drawn), 60 times a second at most; and the
// two records of one walk alone, the once-per-walk part of that cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"
#include "readout/readout.h"
#include "readout/strip_picture.h"
#include "readout/walk_readout.h"

namespace anglestep {
namespace {

constexpr int64_t batch = 1000000;

void BM_WalkReadout(benchmark::State& state) {
  const bool readout = state.range(0) != 0;
  Options options;
  options.headless = true;
  options.speed = 0;
  if (readout) options.readout = "/dev/null";
  ProgramState s;
  s.pi_value = 4 * std::atan(1.0);
  s.radius = 220;
  s.centre_x = 300;
  s.centre_y = 240;
  s.style = 1;
  s.increment = 3.1415927;
  s.status_text = std::string(edition_en().status_blank);
  while (state.KeepRunningBatch(batch)) {
    state.PauseTiming();
    auto platform = std::make_unique<HeadlessPlatform>(options, "idle " + std::to_string(batch - 1) + "\nkey x\n");
    auto con = std::make_unique<Console>(*platform);
    con->start();
    con->set_screen_mode(12);
    s.key_text = KeyText();
    s.angle = -s.increment;
    state.ResumeTiming();
    // The walk, its "walk" record when it begins and its "end" record when the key ends it.
    circle_walk(*con, edition_en(), s);
    state.PauseTiming();
    con.reset();
    platform.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WalkReadout)->Arg(0)->Arg(1)->ArgName("readout");

// One present's worth of strip: a walk of 3.1415927 a million steps on
// (the near returns and gaps of a long walk), and one of 1e400 (the exact
// sums of a huge value).
void BM_StripPresent(benchmark::State& state) {
  const char* typed = state.range(0) == 0 ? "3.1415927" : "1e400";
  const double value = state.range(0) == 0 ? 3.1415927 : 1.7976931348623157e308;
  WalkReadout readout;
  const WalkRecord& walk = readout.begin({typed, value, WalkStyle::dots, -value, 220});
  StripPicture strip;
  WalkSnapshot snapshot;
  snapshot.steps = 1000000;
  snapshot.angle = -value;
  for (auto _ : state) {
    ++snapshot.steps;  // a new step count every present, as in a walk
    snapshot.angle += value;
    strip.show(strip_lines(walk, progress_now(walk, snapshot, false, 0), Language::english,
                           static_cast<std::size_t>(strip.columns())));
    strip.take_changes();
    benchmark::DoNotOptimize(strip.pixels());
  }
}
BENCHMARK(BM_StripPresent)->Arg(0)->Arg(1)->ArgName("huge")->Unit(benchmark::kMicrosecond);

// The "walk" and "end" records of one walk, a million steps long, as the
// headless platform writes them: the exact turn, the near returns, the
// gaps, the sum's drift, every real in its shortest form.
void BM_WalkRecords(benchmark::State& state) {
  static const char* const typed[] = {"3.1415927", "60.5", "-0.001", "1e400"};
  const char* line = typed[state.range(0)];
  const double value = state.range(0) == 3 ? 1.7976931348623157e308 : std::atof(line);
  for (auto _ : state) {
    WalkReadout readout;
    const WalkRecord& walk = readout.begin({line, value, WalkStyle::dots, -value, 220});
    std::string records = walk_json(walk);
    WalkSnapshot snapshot;
    snapshot.steps = 1000000;
    snapshot.angle = -value + 1000000 * value;
    records += end_json(walk, progress_now(walk, snapshot, false, 0));
    benchmark::DoNotOptimize(records);
  }
  state.SetLabel(line);
}
BENCHMARK(BM_WalkRecords)->DenseRange(0, 3)->ArgName("answer")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace anglestep
