// The sound of a headless run: the note log reproduces the two tunes' tables
// and the WAV carries their pitches, with silence where the silence divisor is.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/process/process.h"
#include "tests/temp_folder.h"
#include "tests/process/tone.h"

namespace anglestep {
namespace {

struct Note {
  long t;
  int divisor, sounded, silent;
};

struct SoundRun {
  std::vector<Note> notes;
  std::vector<long> returns;
  std::vector<int16_t> samples;
};

SoundRun run_with_sound(const char* binary, const std::string& script) {
  // Tests run side by side: each run's files in a folder of its own.
  testing::TempFolder folder;
  const std::string notes = folder.path() + "/run.notes", sound = folder.path() + "/run.wav";
  const auto r = testing::run_process({binary, "--headless", "--script", "-", "--notes", notes, "--audio", sound},
                                      {}, script);
  EXPECT_EQ(r.status, 0) << r.err;
  SoundRun run;
  std::ifstream log(notes);
  std::string kind;
  while (log >> kind) {
    if (kind == "note") {
      Note n{};
      log >> n.t >> n.divisor >> n.sounded >> n.silent;
      run.notes.push_back(n);
    } else {
      long t = 0;
      log >> t;
      run.returns.push_back(t);
    }
  }
  std::ifstream wav(sound, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    run.samples.push_back(static_cast<int16_t>(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
  return run;
}

size_t sample_of_tick(long tick) { return static_cast<size_t>(tick * 2048.0 * 48000 / 1193180); }

using testing::frequency;

TEST(SoundRun, NoteLogReproducesTheTunes) {
  const SoundRun run = run_with_sound(ANGLESTEP_BIN_EN, "key x\ntype \"0\\r\"\n");
  const int jingle[] = {2259, 2127, 2008, 1903, 1807, 1903, 2008, 2127, 2259};
  ASSERT_EQ(run.notes.size(), 11u);  // the jingle, the first beep, the last beep
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(run.notes[i].divisor, jingle[i]) << i;
    EXPECT_EQ(run.notes[i].sounded, 49);
    EXPECT_EQ(run.notes[i].silent, 6);
    EXPECT_EQ(run.notes[i].t, run.notes[0].t + 55 * i);
  }
  for (int i = 9; i < 11; ++i) {
    EXPECT_EQ(run.notes[i].divisor, 1004);
    EXPECT_EQ(run.notes[i].sounded, 85);
    EXPECT_EQ(run.notes[i].silent, 12);
  }
  ASSERT_EQ(run.returns.size(), 3u);
  EXPECT_EQ(run.returns[0] - run.notes[0].t, 479);
  EXPECT_EQ(run.returns[1] - run.notes[9].t, 75);
  EXPECT_EQ(run.returns[2] - run.notes[10].t, 75);
}

TEST(SoundRun, WavCarriesThePitchesAndTheSilence) {
  const SoundRun run = run_with_sound(ANGLESTEP_BIN_NL, "key x\ntype \"0\\r\"\n");
  ASSERT_FALSE(run.notes.empty());
  const long first = run.notes[0].t;
  // The sounded part of the first note, less its edges.
  const double f = frequency(run.samples, sample_of_tick(first) + 240, sample_of_tick(first + 49) - 240);
  EXPECT_NEAR(f, 1193180.0 / 2259, 1.0);
  const double beep = frequency(run.samples, sample_of_tick(run.notes[9].t) + 240,
                                sample_of_tick(run.notes[9].t + 85) - 240);
  EXPECT_NEAR(beep, 1193180.0 / 1004, 1.0);
  // The silent part (divisor 36), once the note's click-free fade (a few
  // milliseconds) has died away.
  int peak = 0;
  for (size_t i = sample_of_tick(first + 49) + 240; i < sample_of_tick(first + 55); ++i)
    peak = std::max(peak, std::abs(int(run.samples[i])));
  EXPECT_LT(peak, 200);
  // Before the jingle, nothing at all.
  for (size_t i = 0; i < sample_of_tick(first); ++i) ASSERT_EQ(run.samples[i], 0) << i;
  // The run lasts until the last beep has ended.
  EXPECT_GE(run.samples.size(), sample_of_tick(run.notes.back().t + 97));
}

}  // namespace
}  // namespace anglestep
