// Every way out of a headless run, at every phase: before the program,
// at the title, at the prompts, in the walk, and in the orderly end. A
// signal (or two in quick succession, as `timeout` sends them) ends the run
// in order with 128 + the signal's number; a break or a used-up script with
// 0. Each output is then the old file (before the program) or a whole new
// one, and no temporary file is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/process/output_checks.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::read_file;
using testing::write_file;

// Generous: there to catch a run that hangs or plays on, not a slow machine.
constexpr milliseconds end_limit{3000};

enum class Phase { before_program, key_wait, increment_prompt, style_prompt, walk, orderly_end };
enum class Way { sigint, sigterm, sighup, two_sigterms, ctrl_break, script_used_up };

struct PhaseKeys {
  Phase phase;
  const char* name;
  const char* keys;  // to get there; the step after is the marker
};

const PhaseKeys phases[] = {
    {Phase::before_program, "before the program", nullptr},
    {Phase::key_wait, "title and key wait", ""},
    {Phase::increment_prompt, "increment prompt", "key x\n"},
    {Phase::style_prompt, "style prompt", "key x\ntype \"90\\r\"\n"},
    {Phase::walk, "walk", "key x\ntype \"90\\r.\\r\"\n"},
    // Answering 0: the final beep, the regular end, then the outputs.
    {Phase::orderly_end, "orderly end", "key x\ntype \"0\\r\"\n"},
};

const char* way_name(Way w) {
  switch (w) {
    case Way::sigint: return "SIGINT to the group";
    case Way::sigterm: return "SIGTERM";
    case Way::sighup: return "SIGHUP";
    case Way::two_sigterms: return "SIGTERM to the run and to its group";
    case Way::ctrl_break: return "Ctrl+Break";
    case Way::script_used_up: return "script used up";
  }
  return "?";
}

bool is_signal(Way w) { return w != Way::ctrl_break && w != Way::script_used_up; }

int expected_status(Way w) {
  switch (w) {
    case Way::sigint: return 128 + SIGINT;
    case Way::sigterm: case Way::two_sigterms: return 128 + SIGTERM;
    case Way::sighup: return 128 + SIGHUP;
    default: return 0;
  }
}

struct Case {
  const PhaseKeys* phase;
  Way way;
  const char* binary;
  std::string name() const {
    return std::string(phase->name) + ", " + way_name(way) + ", " + fs::path(binary).filename().string();
  }
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const PhaseKeys& p : phases)
    for (Way way : {Way::sigint, Way::sigterm, Way::sighup, Way::two_sigterms, Way::ctrl_break, Way::script_used_up}) {
      // The script ends the run only at the end; a break needs a running program.
      if (way == Way::script_used_up && p.phase != Phase::orderly_end) continue;
      if (way == Way::ctrl_break && (p.phase == Phase::before_program || p.phase == Phase::orderly_end)) continue;
      const bool dutch = (static_cast<int>(p.phase) + static_cast<int>(way)) % 2 == 1;
      all.push_back({&p, way, dutch ? ANGLESTEP_BIN_NL : ANGLESTEP_BIN_EN});
    }
  return all;
}

bool send(testing::Child& child, Way way) {
  switch (way) {
    case Way::sigint: return child.signal(SIGINT, true);
    case Way::sigterm: return child.signal(SIGTERM);
    case Way::sighup: return child.signal(SIGHUP);
    case Way::two_sigterms: return child.signal(SIGTERM) && child.signal(SIGTERM, true);
    default: return true;
  }
}

// Opens a FIFO for writing once the run has opened it for reading: the
// run is then past its start and reading its script. -1 if it ended first.
int open_when_read(testing::Child& child, const fs::path& fifo) {
  for (;;) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || !child.running()) return fd;
    std::this_thread::yield();
  }
}

constexpr const char* old_bytes = "the old file, kept\n";

struct Outcome {
  std::string problem;  // the run could not be brought to the phase
  testing::Ending end;
  std::string shot, notes, sound, readout;  // what is under each output's name
  std::vector<std::string> partial;
};

Outcome run_case(const Case& c) {
  Outcome o;
  testing::TempFolder folder;
  const fs::path dir = folder.path(), script = dir / "keys.txt", shot = dir / "end.png", notes = dir / "notes.txt",
                 sound = dir / "sound.wav", here = dir / "here.fifo", notes_fifo = dir / "notes.fifo",
                 shot_fifo = dir / "end.fifo", readout = dir / "walks.jsonl";
  for (const fs::path& p : {shot, notes, sound, readout}) write_file(p, old_bytes);
  const Phase phase = c.phase->phase;
  const bool at_end = phase == Phase::orderly_end && is_signal(c.way);
  std::string keys;
  if (phase == Phase::before_program) {
    mkfifo(script.c_str(), 0600);
  } else {
    keys = c.phase->keys;
    const bool marked = phase != Phase::orderly_end;
    if (marked) keys += "shot " + here.string() + "\n";
    if (c.way == Way::ctrl_break) {
      keys += "key ctrl+break\n";
      // The walk takes no notice until a key.
      if (phase == Phase::walk) keys += "idle 1000\nkey x\n";
    }
    if (marked) keys += "idle 1000000000000\n";  // only the way out ends it
    write_file(script, keys);
  }
  // At the end the picture and the note log go into FIFOs: the picture
  // coming says the program has ended, and the note log waits for the test
  // to read it, so that the signals land in the orderly end.
  if (at_end) mkfifo(notes_fifo.c_str(), 0600);
  std::unique_ptr<testing::StageMarker> marker;
  if (phase != Phase::before_program && phase != Phase::orderly_end) marker = std::make_unique<testing::StageMarker>(here);
  if (at_end) marker = std::make_unique<testing::StageMarker>(shot_fifo);
  testing::Child child({c.binary, "--headless", "--speed", "max", "--ready-fd", "3", "--script", script.string(),
                        "--shot", (at_end ? shot_fifo : shot).string(), "--notes", (at_end ? notes_fifo : notes).string(),
                        "--audio", sound.string(), "--readout", readout.string()},
                       {}, true);
  int script_writer = -1;
  if (phase == Phase::before_program) {
    script_writer = open_when_read(child, script);
    if (script_writer < 0) o.problem = "the run never opened its script";
  } else if (!child.wait_ready()) {
    o.problem = "no ready";
  } else if (marker && !marker->wait(child)) {
    o.problem = "the phase was never reached";
  }
  if (o.problem.empty() && !send(child, c.way)) o.problem = "the signal was not sent";
  std::string notes_read;
  if (at_end && o.problem.empty()) {
    testing::StageMarker log(notes_fifo);
    if (log.wait(child)) notes_read = log.picture();
  }
  o.end = testing::wait_end(child, end_limit);
  if (script_writer >= 0) close(script_writer);
  o.shot = at_end ? (marker ? marker->picture() : "") : read_file(shot);
  o.notes = at_end ? notes_read : read_file(notes);
  o.sound = read_file(sound);
  o.readout = read_file(readout);
  o.partial = testing::partial_files(dir);
  return o;
}

TEST(WaysOutHeadless, EveryWayAtEveryPhaseEndsInOrderWithWholeOrOldOutputs) {
  const std::vector<Case> all = cases();
  std::vector<Outcome> outcomes(all.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < all.size();) outcomes[i] = run_case(all[i]);
    });
  for (std::thread& t : workers) t.join();
  for (size_t i = 0; i < all.size(); ++i) {
    const Case& c = all[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(c.name());
    ASSERT_EQ(o.problem, "") << o.end.err;
    EXPECT_TRUE(o.end.ended) << "still running " << end_limit.count() << " ms after the way out";
    EXPECT_EQ(o.end.status, expected_status(c.way)) << o.end.err;
    EXPECT_TRUE(o.end.group_gone) << "a process of the run's group is left";
    EXPECT_EQ(o.end.out, "") << "a failure report";
    EXPECT_EQ(o.end.err, "");
    EXPECT_EQ(o.partial, std::vector<std::string>{}) << "temporary files left";
    if (c.phase->phase == Phase::before_program) {
      // Nothing was written: every old file as it was.
      EXPECT_EQ(o.shot, old_bytes);
      EXPECT_EQ(o.notes, old_bytes);
      EXPECT_EQ(o.sound, old_bytes);
      EXPECT_EQ(o.readout, old_bytes);
    } else {
      EXPECT_EQ(testing::png_problem(o.shot), "") << "--shot";
      EXPECT_EQ(testing::notes_problem(o.notes), "") << "--notes";
      EXPECT_EQ(testing::wav_problem(o.sound), "") << "--audio";
      // The walk the run ended in has its end record; before it there is no walk.
      EXPECT_EQ(testing::readout_problem(o.readout, c.phase->phase == Phase::walk ? 1 : 0), "") << "--readout";
    }
  }
}

// Three signals end even an orderly end that cannot go on (here a note log
// into a FIFO nobody reads); two do not.
TEST(WaysOutHeadless, OnlyAThirdSignalCutsTheOrderlyEndShort) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), notes = dir / "notes.fifo", shot = dir / "end.fifo", sound = dir / "sound.wav";
  write_file(sound, old_bytes);
  mkfifo(notes.c_str(), 0600);
  testing::StageMarker picture(shot);
  testing::Child child({ANGLESTEP_BIN_EN, "--headless", "--ready-fd", "3", "--script", "-", "--shot", shot.string(),
                        "--notes", notes.string(), "--audio", sound.string()},
                       {}, true);
  // Standard input is /dev/null: an empty script, the run ends at the key wait.
  ASSERT_TRUE(child.wait_ready());
  ASSERT_TRUE(picture.wait(child)) << child.err();
  ASSERT_TRUE(child.signal(SIGTERM));
  ASSERT_TRUE(child.signal(SIGINT));
  EXPECT_FALSE(child.wait_for(milliseconds(300))) << "two signals cut the orderly end short";
  ASSERT_TRUE(child.signal(SIGHUP));
  ASSERT_TRUE(child.wait_for(end_limit)) << "a third signal did not end it";
  EXPECT_TRUE(child.status() == 128 + SIGHUP || child.status() == 128 + SIGINT || child.status() == 128 + SIGTERM)
      << child.status();
  // Killed before the sound was put in place: the old file is untouched.
  EXPECT_EQ(read_file(sound), old_bytes);
}

// A signal deep in a long idle: the run is hours ahead in virtual time, but
// its sound file ends soon after the last tune instead of filling the disk
// with silence.
TEST(WaysOutHeadless, SignalInALongIdleEndsTheSoundFileSoonAfterTheLastNote) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), script = dir / "keys.txt", sound = dir / "sound.wav", here = dir / "here.fifo";
  testing::StageMarker marker(here);
  write_file(script, "key x\nshot " + here.string() + "\nidle 1000000000000\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--headless", "--script", script.string(), "--audio", sound.string()});
  ASSERT_TRUE(marker.wait(child)) << child.err();
  ASSERT_TRUE(child.signal(SIGINT));
  ASSERT_TRUE(child.wait_for(end_limit));
  EXPECT_EQ(child.status(), 128 + SIGINT) << child.err();
  // The jingle, the blink, the beep and a second: a few seconds of sound.
  EXPECT_LT(fs::file_size(sound), 48000u * 2 * 5);
  EXPECT_EQ(testing::wav_problem(read_file(sound)), "");
}

}  // namespace
}  // namespace anglestep
