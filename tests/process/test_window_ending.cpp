// Ending a window run from outside: the window closed, signals, waits that honour a quit.
#ifdef ANGLESTEP_HAVE_SDL

#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

// Ends a window run from outside and counts in quit_calls_ how often the quit handler is called.
// Queued SDL events and signals raised in the test's own process are met once by ordinary looks,
// and a signal is then met by each of the platform's waits. The counter is zeroed and a window
// opened for each case, and the platform is reset after it.
TEST_F(SdlWindowTest, ClosingTheWindowAndSignalsCallTheQuitHandler) {
  struct Case {
    const char* what;
    void (*request)(SDL_Window*);
  } cases[] = {
      {"SDL_QUIT", [](SDL_Window*) {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       }},
      {"window close", [](SDL_Window* w) {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
         e.window.windowID = SDL_GetWindowID(w);
         SDL_PushEvent(&e);
       }},
      {"SIGTERM", [](SDL_Window*) { ::raise(SIGTERM); }},
      {"SIGINT", [](SDL_Window*) { ::raise(SIGINT); }},
  };
  for (const Case& c : cases) {
    quit_calls_ = 0;
    open(1);
    c.request(platform_->window());
    EXPECT_TRUE(run_looks([this] { return quit_calls_ > 0; }, std::chrono::milliseconds(2000))) << c.what;
    // An exact count, so that one request which calls the handler twice fails as well.
    EXPECT_EQ(quit_calls_, 1) << c.what;
    platform_.reset();
  }
}

TEST_F(SdlWindowTest, WaitsHonourAQuitWithoutAKey) {
  using Wait = void (*)(SdlPlatform&);
  const std::pair<const char*, Wait> waits[] = {
      {"wait_for_input", [](SdlPlatform& p) { p.wait_for_input(); }},
      {"wait_a_moment", [](SdlPlatform& p) { p.wait_a_moment(); }},
      {"clock_ticks", [](SdlPlatform& p) { p.clock_ticks(); }},
  };
  for (const auto& [what, wait] : waits) {
    quit_calls_ = 0;
    open(1);
    ::raise(SIGTERM);
    // No key is ever sent, so only the quit handler or the cap of 200 calls ends this loop.
    for (int i = 0; i < 200 && quit_calls_ == 0; ++i) wait(*platform_);
    EXPECT_EQ(quit_calls_, 1) << what;
    platform_.reset();
  }
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
