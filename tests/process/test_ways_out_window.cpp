// Every way out of a run in a window, at every stage of the program: the
// window closed, SIGINT, SIGTERM, Ctrl+Break. Each must end the run promptly
// (0, or 128 + the signal's number for a signal), leave no process behind
// and close the audio device. Headless runs: test_ways_out_headless.cpp.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::find_window;
using testing::run_tool;
using testing::write_file;

// The longest a way out may take to end a run. Generous: it is there to
// catch a run that hangs or plays on, not a slow machine.
constexpr milliseconds end_limit{3000};
// With Ctrl+Break pressed during the walk nothing happens until a key:
// this long it must walk on.
constexpr milliseconds walks_on_for{400};

enum class Stage { title, jingle, key_wait, prompt_beep, increment_prompt, style_prompt, walk, final_beep };
enum class Way { window_closed, sigint, sigterm, ctrl_break };

// How a run gets to a stage. The script's last step before the way out is
// "shot HERE" into a FIFO the test reads: the picture coming is the run's
// word that the stage is reached. A script's waits are real time from its
// first step, which runs as the jingle starts.
struct StageKeys {
  Stage stage;
  const char* name;
  const char* keys;  // nullptr: the window appearing is the stage
};

const StageKeys stages[] = {
    {Stage::title, "title", nullptr},
    {Stage::jingle, "jingle", "wait 0.3\n"},
    {Stage::key_wait, "key wait", "wait 1.3\n"},
    // The marker step runs once "x" is taken, as the beep starts.
    {Stage::prompt_beep, "prompt beep", "key x\n"},
    {Stage::increment_prompt, "increment prompt", "key x\nwait 0.4\n"},
    {Stage::style_prompt, "style prompt", "key x\ntype \"90\\r\"\nwait 0.3\n"},
    {Stage::walk, "walk", "key x\ntype \"90\\r.\\r\"\nwait 0.3\n"},
    // Answering 0: the final beep, then the regular end. The marker runs
    // as the beep starts.
    {Stage::final_beep, "final beep", "key x\ntype \"0\\r\"\n"},
};

const char* way_name(Way w) {
  switch (w) {
    case Way::window_closed: return "window closed";
    case Way::sigint: return "SIGINT";
    case Way::sigterm: return "SIGTERM";
    case Way::ctrl_break: return "Ctrl+Break";
  }
  return "?";
}

struct Case {
  const StageKeys* stage;
  Way way;
  const char* binary;
  std::string name() const {
    return std::string(stage->name) + ", " + way_name(way) + ", " + fs::path(binary).filename().string();
  }
};

std::vector<Case> matrix() {
  std::vector<Case> cases;
  for (const StageKeys& s : stages)
    for (Way way : {Way::window_closed, Way::sigint, Way::sigterm, Way::ctrl_break}) {
      // Both editions, in a checkerboard over stages and ways.
      const bool dutch = (static_cast<int>(s.stage) + static_cast<int>(way)) % 2 == 1;
      cases.push_back({&s, way, dutch ? ANGLESTEP_BIN_NL : ANGLESTEP_BIN_EN});
    }
  return cases;
}

struct Outcome {
  bool reached = false;           // the stage was reached
  bool alive_at_way_out = false;  // and the run was still going then
  std::string way_problem;        // the way out could not be applied
  bool walked_on = false;         // Ctrl+Break in the walk: still running before the key
  testing::Ending end;            // within end_limit of the way out
  bool audio_opened = false;      // the disk audio driver made its file
  uintmax_t audio_bytes = 0;      // and wrote this much into it
};

// Every line the run wrote on standard error other than SDL's own notice
// that its file audio driver is in use.
std::string unexpected_lines(const std::string& err) {
  std::istringstream in(err);
  std::string line, rest;
  while (std::getline(in, line))
    if (line.rfind("CRITICAL: ", 0) != 0) rest += line + "\n";
  return rest;
}

void finish(testing::Child& child, Outcome& o) { o.end = testing::wait_end(child, end_limit); }

Outcome run_case(const Case& c, const std::string& display, const std::string& xdotool) {
  Outcome o;
  testing::TempFolder folder;
  const fs::path dir = folder.path(), here = dir / "here.fifo", script = dir / "keys.txt", audio = dir / "audio.raw";
  testing::StageMarker marker(here);
  std::string keys;
  if (c.stage->keys) keys = std::string(c.stage->keys) + "shot " + here.string() + "\n";
  write_file(script, keys);
  testing::Child child({c.binary, "--scale", "1", "--script", script.string()},
                       {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
                        "SDL_DISKAUDIOFILE=" + audio.string()});
  // The window is found first, so that the way out is one request away.
  const std::string window = find_window(child, xdotool, display);
  o.reached = !window.empty() && (!c.stage->keys || marker.wait(child));
  o.alive_at_way_out = child.running();
  if (!o.reached || !o.alive_at_way_out) {
    finish(child, o);
    return o;
  }
  const std::vector<std::string> env = {"DISPLAY=" + display};
  switch (c.way) {
    case Way::window_closed:
      o.way_problem = testing::request_window_close(display, std::stoul(window));
      break;
    case Way::sigint:
      // As a terminal sends it: to the whole process group.
      if (!child.signal(SIGINT, true)) o.way_problem = "no SIGINT sent";
      break;
    case Way::sigterm:
      if (!child.signal(SIGTERM)) o.way_problem = "no SIGTERM sent";
      break;
    case Way::ctrl_break:
      if (run_tool({xdotool, "windowfocus", window, "key", "ctrl+Pause"}, env) != 0) o.way_problem = "xdotool failed";
      if (c.stage->stage == Stage::walk) {
        // The walk only looks at the break with a key.
        o.walked_on = !child.wait_for(walks_on_for);
        if (o.walked_on && run_tool({xdotool, "key", "x"}, env) != 0) o.way_problem = "xdotool failed on the key";
      }
      break;
  }
  // The final beep is short: a run that has just ended by itself leaves no
  // window for the request to reach, and nothing for it to end.
  if (c.stage->stage == Stage::final_beep && !child.running()) o.way_problem.clear();
  finish(child, o);
  std::error_code ignored;
  o.audio_bytes = fs::file_size(audio, ignored);
  o.audio_opened = !ignored;
  if (ignored) o.audio_bytes = 0;
  return o;
}

TEST(WaysOutWindow, EndsPromptlyAtEveryStage) {
  const std::string xdotool = testing::find_program("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  const std::vector<Case> cases = matrix();
  // A server for each worker: keys go to the focused window, one per server.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 8);
  std::vector<std::unique_ptr<testing::Xvfb>> servers;
  // Started here, not in the workers: a server ends with the thread that started it.
  for (size_t w = 0; w < workers; ++w) {
    servers.push_back(std::make_unique<testing::Xvfb>());
    if (!servers.back()->running()) GTEST_SKIP() << servers.back()->problem();
  }
  std::vector<Outcome> outcomes(cases.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      for (size_t i; (i = next++) < cases.size();) outcomes[i] = run_case(cases[i], servers[w]->display(), xdotool);
    });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(c.name());
    if (!o.reached) {
      ADD_FAILURE() << "the stage was never reached (status " << o.end.status << ")\n" << o.end.err;
      continue;
    }
    // The key script has run out by now: in a window that ends nothing.
    EXPECT_TRUE(o.alive_at_way_out) << "the run ended before the way out";
    EXPECT_EQ(o.way_problem, "");
    if (c.way == Way::ctrl_break && c.stage->stage == Stage::walk) {
      EXPECT_TRUE(o.walked_on) << "Ctrl+Break in the walk must wait for a key";
    }
    EXPECT_TRUE(o.end.ended) << "still running " << end_limit.count() << " ms after the way out";
    // A signal tells in the status; the final beep may end the run by itself first.
    const int signalled = c.way == Way::sigint ? 128 + SIGINT : c.way == Way::sigterm ? 128 + SIGTERM : 0;
    if (c.stage->stage != Stage::final_beep || o.end.status != 0) {
      EXPECT_EQ(o.end.status, signalled) << o.end.err;
    }
    EXPECT_TRUE(o.end.group_gone) << "a process of the run's group is left";
    EXPECT_EQ(o.end.out, "") << "a failure report";
    EXPECT_EQ(unexpected_lines(o.end.err), "");
    // The audio device was open to the end and closed: the driver writes
    // whole buffers of 512 16-bit samples. Its thread writes the first one
    // only once it has run: a way out as the window appears may come
    // before that on a busy machine (a closed device, an empty file).
    EXPECT_TRUE(o.audio_opened);
    if (c.stage->stage != Stage::title) {
      EXPECT_GT(o.audio_bytes, 0u);
    }
    EXPECT_EQ(o.audio_bytes % 1024, 0u) << o.audio_bytes;
  }
}

// A run in the shared server's window, its script at a marker: the window
// is found and the marker's picture has come.
class WaysOutInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    xdotool_ = testing::find_program("xdotool");
    if (xdotool_.empty()) GTEST_SKIP() << "xdotool is not installed";
    if (!x_.running()) GTEST_SKIP() << x_.problem();
  }
  // Runs `binary` with `keys` and then "shot MARKER"; false when the window
  // or the marker never came.
  bool start(const char* binary, const std::string& keys) {
    const fs::path dir = folder_.path(), here = dir / "here.fifo", script = dir / "keys.txt";
    marker_ = std::make_unique<testing::StageMarker>(here);
    write_file(script, keys + "shot " + here.string() + "\n");
    child_ = std::make_unique<testing::Child>(
        std::vector<std::string>{binary, "--scale", "1", "--script", script.string()},
        std::vector<std::string>{"DISPLAY=" + x_.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                 "SDL_AUDIODRIVER=dummy"});
    window_ = find_window(*child_, xdotool_, x_.display());
    return !window_.empty() && marker_->wait(*child_);
  }
  int xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool_);
    return run_tool(args, {"DISPLAY=" + x_.display()});
  }

  std::string xdotool_, window_;
  testing::Xvfb& x_ = testing::Xvfb::shared();
  testing::TempFolder folder_;
  std::unique_ptr<testing::StageMarker> marker_;
  std::unique_ptr<testing::Child> child_;
};

// With the script used up the window goes on with the real keyboard, to
// the regular end.
TEST_F(WaysOutInAWindow, TakesTheKeyboardWhenTheScriptIsUsedUp) {
  ASSERT_TRUE(start(ANGLESTEP_BIN_NL, "key x\nwait 0.4\n")) << child_->err();
  EXPECT_FALSE(child_->wait_for(milliseconds(300))) << "the run ended with its script";
  ASSERT_EQ(xdotool({"windowfocus", window_, "type", "--delay", "20", "0\r"}), 0);
  const testing::Ending e = testing::wait_end(*child_, end_limit);
  ASSERT_TRUE(e.ended) << "answering 0 did not end the run";
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_TRUE(e.group_gone);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.err, "");
}

// A window destroyed from outside (not asked to close): X reports the
// window gone, which must end the run the orderly way, not through Xlib's
// exit on a protocol error.
TEST_F(WaysOutInAWindow, DestroyedFromOutsideEndsTheRunWith0) {
  // The picture says the program runs in its window, in the jingle.
  ASSERT_TRUE(start(ANGLESTEP_BIN_EN, "")) << child_->err();
  ASSERT_EQ(xdotool({"windowclose", window_}), 0);
  const testing::Ending e = testing::wait_end(*child_, end_limit);
  ASSERT_TRUE(e.ended) << "still running after its window was destroyed";
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err.find("X Error"), std::string::npos) << e.err;
  EXPECT_TRUE(e.group_gone);
}

}  // namespace
}  // namespace anglestep
