// What a look costs where the program waits for a key, headless: at the
// title (the blinking prompt reads the clock until half a second has passed
// between its looks) and at the angle prompt (the line editor), at the
// default speed and at full speed. A key script's idle counts these looks,
// so a long idle at the title should cost about what it does elsewhere.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"

namespace anglestep {
namespace {

constexpr int64_t title_batch = 100000;
constexpr int64_t prompt_batch = 10000000;

struct Wait {
  Options options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Console> con;
  ProgramState s;
  // A fresh run whose script idles `looks` and then types `then`.
  Wait(uint32_t speed, int64_t looks, const std::string& then) {
    options.headless = true;
    options.speed = speed;
    platform = std::make_unique<HeadlessPlatform>(options, "idle " + std::to_string(looks) + "\n" + then);
    platform->set_echo_console(false);
    con = std::make_unique<Console>(*platform);
    con->start();
  }
};

void BM_TitleLook(benchmark::State& state) {
  const auto speed = static_cast<uint32_t>(state.range(0));
  while (state.KeepRunningBatch(title_batch)) {
    state.PauseTiming();
    Wait w(speed, title_batch, "key x\n");
    show_title_and_ring(*w.con, edition_en(), w.s);
    state.ResumeTiming();
    wait_for_key(*w.con, edition_en(), w.s);
  }
}

void BM_PromptLook(benchmark::State& state) {
  const auto speed = static_cast<uint32_t>(state.range(0));
  while (state.KeepRunningBatch(prompt_batch)) {
    state.PauseTiming();
    Wait w(speed, prompt_batch, "type \"5\\r\"\n");
    w.con->set_screen_mode(12);
    state.ResumeTiming();
    benchmark::DoNotOptimize(w.con->input_number(edition_en().angle_prompt));
  }
}

// 0 is --speed max.
BENCHMARK(BM_TitleLook)->Arg(2000)->Arg(0)->ArgName("speed")->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PromptLook)->Arg(2000)->Arg(0)->ArgName("speed")->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace anglestep
