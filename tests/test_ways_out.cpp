// Every way out of a run of the real deliverables, in both backends and at
// every stage of the program: the window closed, SIGINT, SIGTERM,
// Ctrl+Break and the key script used up. Each must end the run promptly
// with status 0, leave no process behind and close what the run wrote (the
// picture, the note log, the sound file, the audio device). Then the runs
// that cannot go ahead: no display, no sound device, an output file that
// cannot be written.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/png_read.h"
#include "tests/process.h"
#include "tests/temp_folder.h"
#include "tests/run_helpers.h"
#include "tests/xvfb.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::find_window;
using testing::read_file;
using testing::run_tool;
using testing::wait_for_file;
using testing::write_file;

// The longest a way out may take to end a run. Generous: it is there to
// catch a run that hangs or plays on, not a slow machine.
constexpr milliseconds end_limit{3000};
// With Ctrl+Break pressed during the walk nothing happens until a key:
// this long it must walk on.
constexpr milliseconds walks_on_for{400};

// ---------------------------------------------------------------------------
// The matrix

enum class Backend { window, headless };
enum class Stage { title, jingle, key_wait, prompt_beep, increment_prompt, style_prompt, walk, final_beep };
enum class Way { window_closed, sigint, sigterm, ctrl_break, script_used_up };

// How a run gets to a stage. The script's last step before the way out is
// "shot HERE", so the file tells the test the stage is reached. In the
// window a script's waits are real time from its first step, which runs as
// the jingle starts; headless, the marker is written at the stage's first
// look at the keyboard, and stages without one (the tunes) cannot be
// aimed at there.
struct StageKeys {
  Stage stage;
  const char* name;
  const char* window;    // nullptr: not reached this way in the window
  const char* headless;  // nullptr: no look at the keyboard to stop at
};

const StageKeys stages[] = {
    // The window has just appeared: found by the test, no marker.
    {Stage::title, "title", nullptr, nullptr},
    {Stage::jingle, "jingle", "wait 0.3\n", nullptr},
    {Stage::key_wait, "key wait", "wait 1.3\n", ""},
    // The marker step runs once "x" is taken, as the beep starts.
    {Stage::prompt_beep, "prompt beep", "key x\n", nullptr},
    {Stage::increment_prompt, "increment prompt", "key x\nwait 0.4\n", "key x\n"},
    {Stage::style_prompt, "style prompt", "key x\ntype \"90\\r\"\nwait 0.3\n", "key x\ntype \"90\\r\"\n"},
    {Stage::walk, "walk", "key x\ntype \"90\\r.\\r\"\nwait 0.3\n", "key x\ntype \"90\\r.\\r\"\n"},
    // Answering 0: the final beep, then the regular end. The marker runs
    // as the beep starts; headless, the run simply ends there.
    {Stage::final_beep, "final beep", "key x\ntype \"0\\r\"\n", "key x\ntype \"0\\r\"\n"},
};

const char* way_name(Way w) {
  switch (w) {
    case Way::window_closed: return "window closed";
    case Way::sigint: return "SIGINT";
    case Way::sigterm: return "SIGTERM";
    case Way::ctrl_break: return "Ctrl+Break";
    case Way::script_used_up: return "script used up";
  }
  return "?";
}

struct Case {
  Backend backend;
  const StageKeys* stage;
  Way way;
  const char* binary;

  std::string name() const {
    return std::string(backend == Backend::window ? "window" : "headless") + ", " + stage->name + ", " +
           way_name(way) + ", " + fs::path(binary).filename().string();
  }
};

// Which ways apply where. In the window the script used up hands over to
// the real keyboard (its own test below); headless there is no window, and
// a signal can only be aimed at a stage that holds the run in real time.
bool applies(Backend backend, const StageKeys& s, Way way) {
  if (backend == Backend::window) return way != Way::script_used_up;
  if (way == Way::window_closed || !s.headless) return false;
  if (s.stage == Stage::final_beep) return way == Way::script_used_up;
  return true;
}

std::vector<Case> matrix(Backend backend) {
  std::vector<Case> cases;
  for (const StageKeys& s : stages) {
    for (Way way : {Way::window_closed, Way::sigint, Way::sigterm, Way::ctrl_break, Way::script_used_up}) {
      if (!applies(backend, s, way)) continue;
      // Both editions, in a checkerboard over stages and ways.
      const bool dutch = (static_cast<int>(s.stage) + static_cast<int>(way)) % 2 == 1;
      cases.push_back({backend, &s, way, dutch ? ANGLESTEP_BIN_NL : ANGLESTEP_BIN_EN});
    }
  }
  return cases;
}

// What one run did.
struct Outcome {
  bool reached = false;           // the stage was reached
  bool alive_at_way_out = false;  // and the run was still going then
  std::string way_problem;        // the way out could not be applied
  bool walked_on = false;         // Ctrl+Break in the walk: still running before the key
  bool ended = false;             // within end_limit of the way out
  int status = -1;
  bool group_gone = false;
  std::string out, err;
  // Headless outputs.
  bool shot_ok = false, notes_ok = false, after_break = false;
  std::string sound_problem;
  // Window: the disk audio driver's file.
  uintmax_t audio_bytes = 0;
};

// ---------------------------------------------------------------------------
// Helpers

uint32_t le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// Empty when the WAV file is whole: its header gives the sizes it has.
std::string wav_problem(const fs::path& path) {
  const std::string b = read_file(path);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(36, 4, "data") != 0) return "no WAV header";
  if (le32(b, 4) != b.size() - 8 || le32(b, 40) != b.size() - 44)
    return "header sizes " + std::to_string(le32(b, 40)) + " for " + std::to_string(b.size() - 44) + " bytes";
  if (b.size() == 44) return "no sound at all";
  return {};
}

// Every line the run wrote on standard error other than SDL's own notice
// that its file audio driver is in use.
std::string unexpected_lines(const std::string& err) {
  std::istringstream in(err);
  std::string line, rest;
  while (std::getline(in, line))
    if (line.rfind("CRITICAL: ", 0) != 0) rest += line + "\n";
  return rest;
}

// Runs the cases on `workers` threads at once; outcome i is case i's.
std::vector<Outcome> run_all(const std::vector<Case>& cases, size_t workers,
                             const std::function<Outcome(const Case&, size_t worker)>& run) {
  std::vector<Outcome> outcomes(cases.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < std::min(workers, cases.size()); ++w) {
    threads.emplace_back([&, w] {
      for (size_t i; (i = next++) < cases.size();) outcomes[i] = run(cases[i], w);
    });
  }
  for (std::thread& t : threads) t.join();
  return outcomes;
}

// After the way out: the end, and what is left.
void finish(testing::Child& child, Outcome& o) {
  o.ended = child.wait_for(end_limit);
  if (o.ended) {
    o.status = child.status();
    o.group_gone = !child.group_alive();
  }
  o.out = child.out();
  o.err = child.err();
}

// Whether the run got to its stage, failing the case when not.
bool expect_reached(const Outcome& o) {
  if (!o.reached) ADD_FAILURE() << "the stage was never reached (status " << o.status << ")\n" << o.err;
  return o.reached;
}

// What every way out comes to: an end in time with status 0, nothing left
// behind, no failure report.
void expect_orderly_end(const Outcome& o) {
  EXPECT_TRUE(o.ended) << "still running " << end_limit.count() << " ms after the way out";
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.group_gone) << "a process of the run's group is left";
  EXPECT_EQ(o.out, "") << "a failure report";
}

// ---------------------------------------------------------------------------
// The window

Outcome run_window_case(const Case& c, const std::string& display, const std::string& xdotool) {
  Outcome o;
  testing::TempFolder folder;
  const fs::path dir = folder.path(), here = dir / "here.png", script = dir / "keys.txt";
  const fs::path audio = dir / "audio.raw";
  std::string keys;
  if (c.stage->window) keys = std::string(c.stage->window) + "shot " + here.string() + "\n";
  write_file(script, keys);
  testing::Child child({c.binary, "--scale", "1", "--script", script.string()},
                       {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
                        "SDL_DISKAUDIOFILE=" + audio.string()});
  // The window is found first, so that the way out is one request away.
  const std::string window = find_window(child, xdotool, display);
  o.reached = !window.empty() && (c.stage->stage == Stage::title || wait_for_file(child, here));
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
    case Way::script_used_up:
      break;
  }
  // The final beep is short: a run that has just ended by itself leaves no
  // window for the request to reach, and nothing for it to end.
  if (c.stage->stage == Stage::final_beep && !o.way_problem.empty() && !child.running()) o.way_problem.clear();
  finish(child, o);
  std::error_code ignored;
  o.audio_bytes = fs::file_size(audio, ignored);
  if (ignored) o.audio_bytes = 0;
  return o;
}

TEST(WaysOut, WindowEndsPromptlyAtEveryStage) {
  const std::string xdotool = testing::find_program("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  const std::vector<Case> cases = matrix(Backend::window);
  // A server for each worker: keys go to the focused window, one per server.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 8);
  std::vector<std::unique_ptr<testing::Xvfb>> servers;
  // Started here, not in the workers: a server ends with the thread that started it.
  for (size_t w = 0; w < workers; ++w) {
    servers.push_back(std::make_unique<testing::Xvfb>());
    if (!servers.back()->running()) GTEST_SKIP() << servers.back()->problem();
  }
  const std::vector<Outcome> outcomes = run_all(cases, workers, [&](const Case& c, size_t w) {
    return run_window_case(c, servers[w]->display(), xdotool);
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(c.name());
    if (!expect_reached(o)) continue;
    // The key script has run out by now: in a window that ends nothing.
    EXPECT_TRUE(o.alive_at_way_out) << "the run ended before the way out";
    EXPECT_EQ(o.way_problem, "");
    if (c.way == Way::ctrl_break && c.stage->stage == Stage::walk) {
      EXPECT_TRUE(o.walked_on) << "Ctrl+Break in the walk must wait for a key";
    }
    expect_orderly_end(o);
    EXPECT_EQ(unexpected_lines(o.err), "");
    // The audio device was open to the end and closed: the driver writes
    // whole buffers of 512 16-bit samples.
    EXPECT_GT(o.audio_bytes, 0u);
    EXPECT_EQ(o.audio_bytes % 1024, 0u) << o.audio_bytes;
  }
}

// With the script used up the window goes on with the real keyboard, to
// the regular end.
TEST(WaysOut, WindowTakesTheKeyboardWhenTheScriptIsUsedUp) {
  const std::string xdotool = testing::find_program("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  testing::Xvfb& x = testing::Xvfb::shared();
  if (!x.running()) GTEST_SKIP() << x.problem();
  testing::TempFolder folder;
  const fs::path dir = folder.path(), here = dir / "here.png", script = dir / "keys.txt";
  write_file(script, "key x\nwait 0.4\nshot " + here.string() + "\n");
  testing::Child child({ANGLESTEP_BIN_NL, "--scale", "1", "--script", script.string()},
                       {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  const std::string window = find_window(child, xdotool, x.display());
  ASSERT_FALSE(window.empty()) << child.err();
  ASSERT_TRUE(wait_for_file(child, here)) << child.err();
  EXPECT_FALSE(child.wait_for(milliseconds(300))) << "the run ended with its script";
  ASSERT_EQ(run_tool({xdotool, "windowfocus", window, "type", "--delay", "20", "0\r"}, {"DISPLAY=" + x.display()}), 0);
  ASSERT_TRUE(child.wait_for(end_limit)) << "answering 0 did not end the run";
  EXPECT_EQ(child.status(), 0) << child.err();
  EXPECT_FALSE(child.group_alive());
  EXPECT_EQ(child.out(), "");
  EXPECT_EQ(child.err(), "");
}

// ---------------------------------------------------------------------------
// Headless

Outcome run_headless_case(const Case& c) {
  Outcome o;
  testing::TempFolder folder;
  const fs::path dir = folder.path(), here = dir / "here.png", after = dir / "after-break.png";
  const fs::path script = dir / "keys.txt", shot = dir / "end.png", notes = dir / "notes.txt";
  const fs::path sound = dir / "sound.wav";
  // Long enough that only the way out can end it.
  const std::string hold = "idle 1000000000000\n";
  std::string keys = c.stage->headless;
  const bool marked = c.stage->stage != Stage::final_beep;
  if (marked) keys += "shot " + here.string() + "\n";
  switch (c.way) {
    case Way::sigint:
    case Way::sigterm:
      keys += hold;
      break;
    case Way::ctrl_break:
      keys += "key ctrl+break\n";
      // The walk takes no notice until a key; elsewhere the run ends before
      // the script's next step.
      if (c.stage->stage == Stage::walk) keys += "idle 1000\nshot " + after.string() + "\nkey x\n";
      else keys += "shot " + after.string() + "\n";
      keys += hold;
      break;
    default:
      break;
  }
  write_file(script, keys);
  // At the fastest speed an idle's virtual time stays short, and with it
  // the silence the sound file must hold when a signal ends the idle.
  testing::Child child({c.binary, "--headless", "--speed", "max", "--script", script.string(), "--shot",
                        shot.string(), "--notes", notes.string(), "--audio", sound.string()});
  o.reached = !marked || wait_for_file(child, here);
  if (!o.reached) {
    finish(child, o);
    return o;
  }
  o.alive_at_way_out = child.running();
  if (c.way == Way::sigint && !child.signal(SIGINT, true)) o.way_problem = "no SIGINT sent";
  if (c.way == Way::sigterm && !child.signal(SIGTERM)) o.way_problem = "no SIGTERM sent";
  finish(child, o);
  const testing::IndexedImage picture = testing::read_indexed_png(shot.string());
  o.shot_ok = picture.ok && picture.width == 640 && picture.height == 480;
  const std::string log = read_file(notes);
  o.notes_ok = log.rfind("note ", 0) == 0 && log.back() == '\n';
  o.sound_problem = wav_problem(sound);
  o.after_break = fs::exists(after);
  return o;
}

TEST(WaysOut, HeadlessEndsPromptlyAtEveryStageAndKeepsItsOutput) {
  const std::vector<Case> cases = matrix(Backend::headless);
  const std::vector<Outcome> outcomes = run_all(cases, 4, [](const Case& c, size_t) { return run_headless_case(c); });
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(c.name());
    if (!expect_reached(o)) continue;
    if (c.way == Way::sigint || c.way == Way::sigterm) {
      EXPECT_TRUE(o.alive_at_way_out) << "the run ended before the signal";
      EXPECT_EQ(o.way_problem, "");
    }
    if (c.way == Way::ctrl_break) {
      // In the walk the break waits for the key after it; at a print or a
      // prompt it ends the run before another step of the script.
      EXPECT_EQ(o.after_break, c.stage->stage == Stage::walk);
    }
    expect_orderly_end(o);
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(o.shot_ok) << "--shot was not written";
    EXPECT_TRUE(o.notes_ok) << "the note log is not whole";
    EXPECT_EQ(o.sound_problem, "") << "in the --audio file";
  }
}

// ---------------------------------------------------------------------------
// Runs that cannot go ahead

Outcome run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  testing::Child child(argv, env);
  Outcome o;
  finish(child, o);
  return o;
}

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(WaysOut, NoDisplayGivesTheFailureReportAndNamesTheDisplay) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    const char* said;
  } cases[] = {
      {"DISPLAY unset", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "(no display: DISPLAY is not set)"},
      {"no server on the display", {"DISPLAY=:9999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "on display ':9999'"},
      {"a bogus video driver", {"DISPLAY=:9999", "SDL_VIDEODRIVER=no-such-driver"},
       "with the SDL video driver 'no-such-driver'"},
  };
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + fs::path(binary).filename().string());
      c.env.push_back("SDL_AUDIODRIVER=dummy");
      const Outcome e = run_to_end({binary}, c.env);
      ASSERT_TRUE(e.ended);
      EXPECT_EQ(e.status, 5);
      EXPECT_TRUE(std::regex_match(e.out, std::regex("\nError 5 at pgm-ctr: [1-9][0-9]*"))) << e.out;
      EXPECT_EQ(lines(e.err), 1u) << e.err;
      EXPECT_NE(e.err.find(fs::path(binary).filename().string() + ": cannot open a window " + c.said),
                std::string::npos)
          << e.err;
      EXPECT_TRUE(e.group_gone);
      c.env.pop_back();
    }
  }
}

TEST(WaysOut, NoSoundDeviceRunsSilentlyWithOneWarning) {
  testing::Xvfb& x = testing::Xvfb::shared();
  if (!x.running()) GTEST_SKIP() << x.problem();
  testing::TempFolder folder;
  const fs::path script = fs::path(folder.path()) / "keys.txt";
  write_file(script, "key x\ntype \"0\\r\"\n");
  const Outcome e = run_to_end({ANGLESTEP_BIN_EN, "--scale", "1", "--script", script.string()},
                             {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                              "SDL_AUDIODRIVER=no-such-driver"});
  ASSERT_TRUE(e.ended);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(lines(e.err), 1u) << e.err;
  EXPECT_EQ(e.err.rfind("anglestep-en: no sound (", 0), 0u) << e.err;
}

TEST(WaysOut, UnwritableOutputIsRefusedBeforeTheRun) {
  testing::TempFolder folder;
  const std::string dir = folder.path();
  const std::string missing = dir + "/no/such/folder";
  write_file(dir + "/keys.txt", "key x\ntype \"90\\r.\\r\"\nidle 100\n");
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the path the message names
  } cases[] = {
      {{"--shot", missing + "/end.png"}, missing + "/end.png"},
      {{"--shot", dir}, dir},
      {{"--notes", missing + "/notes.txt"}, missing + "/notes.txt"},
      {{"--notes", dir}, dir},
      {{"--audio", missing + "/sound.wav"}, missing + "/sound.wav"},
      {{"--audio", dir}, dir},
  };
  const std::string good_notes = dir + "/good-notes.txt", good_shot = dir + "/good.png";
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args[0] + " " + c.args[1]);
      // A good output beside the bad one: the run must not have started.
      std::vector<std::string> argv = {binary, "--headless", "--script", dir + "/keys.txt"};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      if (c.args[0] != "--notes") argv.insert(argv.end(), {"--notes", good_notes});
      if (c.args[0] != "--shot") argv.insert(argv.end(), {"--shot", good_shot});
      const Outcome e = run_to_end(argv, {});
      ASSERT_TRUE(e.ended);
      EXPECT_EQ(e.status, 2);
      EXPECT_EQ(e.out, "");
      EXPECT_EQ(lines(e.err), 1u) << e.err;
      EXPECT_NE(e.err.find("cannot write '" + c.named + "'"), std::string::npos) << e.err;
      EXPECT_FALSE(fs::exists(good_notes));
      EXPECT_FALSE(fs::exists(good_shot));
      EXPECT_FALSE(fs::exists(missing));
    }
  }
  // A picture the script asks for is checked before the run as well.
  write_file(dir + "/shot.txt", "key x\nshot " + missing + "/mid.png\n");
  const Outcome e =
      run_to_end({ANGLESTEP_BIN_EN, "--headless", "--script", dir + "/shot.txt", "--notes", good_notes}, {});
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.err.find("cannot write '" + missing + "/mid.png'"), std::string::npos) << e.err;
  EXPECT_FALSE(fs::exists(good_notes));
}

// A signal deep in a long idle: the run is hours ahead in virtual time, but
// its sound file ends soon after the last tune instead of filling the disk
// with silence.
TEST(WaysOut, SignalInALongIdleEndsTheSoundFileSoonAfterTheLastNote) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), script = dir / "keys.txt", sound = dir / "sound.wav";
  write_file(script, "key x\nidle 1000000000000\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--headless", "--script", script.string(), "--audio", sound.string()});
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_TRUE(child.signal(SIGINT));
  ASSERT_TRUE(child.wait_for(end_limit));
  EXPECT_EQ(child.status(), 0) << child.err();
  // The jingle, the blink, the beep and a second: a few seconds of sound.
  EXPECT_LT(fs::file_size(sound), 48000u * 2 * 5);
  EXPECT_EQ(wav_problem(sound), "");
}

// A window destroyed from outside (not asked to close): X reports the
// window gone, which must end the run the orderly way, not through Xlib's
// exit on a protocol error.
TEST(WaysOut, WindowDestroyedFromOutsideEndsTheRunWith0) {
  const std::string xdotool = testing::find_program("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  testing::Xvfb& x = testing::Xvfb::shared();
  if (!x.running()) GTEST_SKIP() << x.problem();
  testing::Child child({ANGLESTEP_BIN_EN, "--scale", "1"},
                       {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
  const std::string window = find_window(child, xdotool, x.display());
  ASSERT_FALSE(window.empty()) << child.err();
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_EQ(run_tool({xdotool, "windowclose", window}, {"DISPLAY=" + x.display()}), 0);
  ASSERT_TRUE(child.wait_for(end_limit)) << "still running after its window was destroyed";
  EXPECT_EQ(child.status(), 0) << child.err();
  EXPECT_EQ(child.err().find("X Error"), std::string::npos) << child.err();
  EXPECT_FALSE(child.group_alive());
}

}  // namespace
}  // namespace anglestep
