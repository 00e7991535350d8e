// What --gif costs: a whole headless run at the default speed with and
// without the recording, and the size of the 60.5 walk's GIF.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"

namespace anglestep {
namespace {

std::string gif_path() { return "/tmp/anglestep-bench-" + std::to_string(::getpid()) + ".gif"; }

// The whole program over a fresh headless machine; the GIF's size, or 0.
double run_once(const std::string& script, uint32_t speed, bool gif) {
  Options options;
  options.headless = true;
  options.speed = speed;
  if (gif) options.gif = gif_path();
  HeadlessPlatform platform(options, script);
  platform.set_echo_console(false);
  {
    Console con(platform);
    try {
      run_program(con, edition_en());
    } catch (const ProgramExit&) {
    }
  }
  platform.finish_outputs();
  struct stat st {};
  return gif && ::stat(options.gif.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0;
}

// Radii at 3.1415927 for 4000 steps: two seconds of the run, 50 frames.
void BM_RunRadii(benchmark::State& state) {
  const bool gif = state.range(0) != 0;
  double size = 0;
  for (auto _ : state) size = run_once("key x\ntype \"3.1415927\\r\\r\"\nidle 4000\n", 2000, gif);
  state.counters["gif_bytes"] = size;
  ::unlink(gif_path().c_str());
}
BENCHMARK(BM_RunRadii)->ArgName("gif")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Dots at 60.5 for 8000 steps, round and round the closed figure.
void BM_RunDots(benchmark::State& state) {
  const bool gif = state.range(0) != 0;
  for (auto _ : state) run_once("key x\ntype \"60.5\\r.\\r\"\nidle 8000\n", 2000, gif);
  ::unlink(gif_path().c_str());
}
BENCHMARK(BM_RunDots)->ArgName("gif")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The budget's GIF: 60.5 with dots, 720 steps at 200 a second, then half erased.
void BM_Gif605(benchmark::State& state) {
  double size = 0;
  for (auto _ : state) size = run_once("key x\ntype \"60.5\\r.\\r\"\nidle 720\nkey space\nidle 360\n", 200, true);
  state.counters["gif_bytes"] = size;
  ::unlink(gif_path().c_str());
}
BENCHMARK(BM_Gif605)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace anglestep
