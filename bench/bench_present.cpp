// What one present of the window costs: the 640 x 480 colour indices
// through the palette into the window and on to the X server, for a
// picture that changed everywhere, in one text row, in the walk's circle,
// or in one dot, at scales 1 and 2. Runs on the display in DISPLAY, or on a private virtual
// X server when there is none; without either the benchmarks report why.
// Wall time counts, since the client waits for the server to take the picture.
#ifdef ANGLESTEP_HAVE_SDL

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_line/options.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/process/xvfb.h"

namespace anglestep {
namespace {

// The display in DISPLAY, or a private Xvfb for the whole run; empty when
// one is there to use, else why not.
std::string display_problem() {
  const char* given = std::getenv("DISPLAY");
  if (given && *given) return {};
  testing::Xvfb& server = testing::Xvfb::shared();
  if (!server.running()) return "no display: DISPLAY is not set and " + server.problem();
  ::setenv("DISPLAY", server.display().c_str(), 1);
  return {};
}

// The backend with its window open at `scale`, or null with the reason
// given to `state`.
std::unique_ptr<SdlPlatform> open_window(benchmark::State& state, int scale) {
  static const std::string problem = display_problem();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return nullptr;
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device needed
  Options options;
  options.scale = scale;
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-bench");
  if (!platform->display_available()) {
    state.SkipWithError("no window can be opened on this display");
    return nullptr;
  }
  platform->open_display();
  if (!platform->window()) {
    state.SkipWithError("the window did not open");
    return nullptr;
  }
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  state.SetLabel(platform->presentation());
  return platform;
}

// All 16 colours in bands; `phase` shifts every pixel to another colour.
void paint_bands(uint8_t* pixels, int phase, int first_row = 0, int rows = screen_height) {
  for (int y = first_row; y < first_row + rows; ++y)
    for (int x = 0; x < screen_width; ++x)
      pixels[y * screen_width + x] = static_cast<uint8_t>((x / 8 + y / 16 + phase) & 15);
}

// Presents pictures that differ from one to the next as `change` makes
// them: change(pixels, i) alters the picture for the i-th present.
template <typename Change>
void present_changes(benchmark::State& state, Change change) {
  const std::unique_ptr<SdlPlatform> platform = open_window(state, static_cast<int>(state.range(0)));
  if (!platform) return;
  uint8_t* pixels = platform->pixels();
  paint_bands(pixels, 0);
  platform->present_now();  // the first one draws everything
  platform->present_now();
  int64_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(pixels, ++i);
    state.ResumeTiming();
    platform->present_now();
  }
}

void BM_PresentFull(benchmark::State& state) {
  present_changes(state, [](uint8_t* pixels, int64_t i) { paint_bands(pixels, static_cast<int>(i & 1)); });
}

// One text row: 16 pixel rows across the whole width, as a prompt line.
void BM_PresentRows(benchmark::State& state) {
  present_changes(state, [](uint8_t* pixels, int64_t i) { paint_bands(pixels, static_cast<int>(i & 1), 224, 16); });
}

// What a fast walk leaves between two presents: the circle's square, x 80
// to 520 and y 20 to 460, changed all over.
void BM_PresentCircle(benchmark::State& state) {
  present_changes(state, [](uint8_t* pixels, int64_t i) {
    const int phase = static_cast<int>(i & 1);
    for (int y = 20; y <= 460; ++y)
      for (int x = 80; x <= 520; ++x) pixels[y * screen_width + x] = static_cast<uint8_t>((x / 8 + y / 16 + phase) & 15);
  });
}

void BM_PresentDot(benchmark::State& state) {
  present_changes(state, [](uint8_t* pixels, int64_t i) {
    pixels[240 * screen_width + 320] = static_cast<uint8_t>(i & 1 ? 11 : 0);
  });
}

BENCHMARK(BM_PresentFull)->ArgName("scale")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentRows)->ArgName("scale")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentCircle)->ArgName("scale")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentDot)->ArgName("scale")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
