// What one present of the window costs: the 640 x 480 colour indices
// through the palette into the window and on to the X server, for a
// picture that changed everywhere, in one text row, in the walk's circle,
// or in one dot, at scales 1 and 2. Runs on the display in DISPLAY, or on a private virtual
// X server when there is none; without either the benchmarks report why.
// Wall time counts, since the client waits for the server to take the picture.
#ifdef ANGLESTEP_HAVE_SDL

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

namespace anglestep {
namespace {

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A private Xvfb for the whole run when DISPLAY is not set, ended at exit.
class Display {
 public:
  static Display& get() {
    static Display display;
    return display;
  }
  // Empty when a display is there to use.
  const std::string& problem() const { return problem_; }

  ~Display() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

 private:
  Display() {
    const char* given = std::getenv("DISPLAY");
    if (given && *given) return;
    const std::string xvfb = find_program("Xvfb");
    if (xvfb.empty()) {
      problem_ = "no display: DISPLAY is not set and Xvfb is not installed";
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      problem_ = "no pipe for Xvfb";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server left behind by a crash
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      // -displayfd: the server picks a free display number and tells us.
      ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      problem_ = "Xvfb did not start";
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  pid_t pid_ = -1;
  std::string problem_;
};

// The backend with its window open at `scale`, or null with the reason
// given to `state`.
std::unique_ptr<SdlPlatform> open_window(benchmark::State& state, int scale) {
  const Display& display = Display::get();
  if (!display.problem().empty()) {
    state.SkipWithError(display.problem().c_str());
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
