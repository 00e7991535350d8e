// --gif in the headless mode, run as a user runs it: the file is a GIF89a
// in the 16 colours that loops (or not), its frames are the pictures of the
// run at their moments, its last frame is the picture --shot saves, and it
// changes nothing else the run writes.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gif_read.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Runs the built programs headless with --gif and decodes the file they leave. record() writes a
// key script into a temporary folder, runs one process to its end and reads the recording and the
// --shot picture back into memory. shot_without_gif() repeats such a run without --gif, so that
// the two saved pictures can be compared byte for byte. The tests built on these two check frames,
// order, delays and looping. The others start the process themselves and judge its status, its
// error text and the file after a refused option, a full device or a SIGTERM.
const char* const walk_60_5 = "key x\ntype \"60.5\\r.\\r\"\nidle 720\n";
const char* const walk_pi_erased = "key x\ntype \"3.1415927\\r\\r\"\nidle 300\nkey space\nidle 150\n";

// Holds contents and no paths, because the folder the files were written to is local to record()
// and its files can't be counted on afterwards.
struct Recorded {
  testing::ProcessResult run;
  testing::GifMovie movie;
  testing::IndexedImage shot;
  std::string shot_bytes;
};

// Checks nothing itself: a failed run still comes back as a Recorded, so a caller must look at
// run.status and movie.ok before it indexes the frames. The extra options go after the fixed ones,
// so a script with no options needs only an empty list.
Recorded record(const char* binary, const std::string& script, std::vector<std::string> extra) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), keys = dir / "keys.txt", gif = dir / "walk.gif", shot = dir / "end.png";
  write_file(keys, script);
  std::vector<std::string> argv = {binary, "--headless", "--script", keys.string(), "--shot", shot.string(),
                                   "--gif", gif.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  Recorded r;
  r.run = testing::run_process(argv);
  r.movie = testing::read_gif(gif.string());
  r.shot = testing::read_indexed_png(shot.string());
  r.shot_bytes = read_file(shot);
  return r;
}

// Gets the same extra options as record(), so --gif-fps or --gif-steps may arrive here with no
// --gif beside them. The check for status 0 therefore also requires that such a setting on its own
// is accepted.
std::string shot_without_gif(const char* binary, const std::string& script, std::vector<std::string> extra) {
  testing::TempFolder folder;
  const fs::path keys = fs::path(folder.path()) / "keys.txt", shot = fs::path(folder.path()) / "end.png";
  write_file(keys, script);
  std::vector<std::string> argv = {binary, "--headless", "--script", keys.string(), "--shot", shot.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  EXPECT_EQ(testing::run_process(argv).status, 0);
  return read_file(shot);
}

TEST(HeadlessGif, BothEditionsByTimeAndBySteps_LastFrameIsTheShotAndNothingElseChanges) {
  struct Case {
    const char* name;
    const char* binary;
    const char* script;
    std::vector<std::string> options;
    size_t at_least_frames;
  };
  // The frame counts are lower bounds, as the title and the questions may add frames of their own.
  // In the case with --gif-steps 30 the script idles 300 + 150 = 450 looks, and 450 / 30 gives the
  // 15 asked for.
  const std::vector<Case> all = {
      {"English, dots, by time", ANGLESTEP_BIN_EN, walk_60_5, {}, 8},
      {"Dutch, dots, by time", ANGLESTEP_BIN_NL, walk_60_5, {"--gif-fps", "10"}, 4},
      {"English, radii erased, by steps", ANGLESTEP_BIN_EN, walk_pi_erased, {"--speed", "max"}, 4},
      {"Dutch, radii erased, by steps", ANGLESTEP_BIN_NL, walk_pi_erased, {"--speed", "max", "--gif-steps", "30"}, 15},
      {"Dutch, title only", ANGLESTEP_BIN_NL, "", {}, 1},
  };
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const Recorded r = record(c.binary, c.script, c.options);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(r.run.err, "");
    ASSERT_TRUE(r.movie.ok) << r.movie.error;
    EXPECT_EQ(r.movie.version, "GIF89a");
    EXPECT_EQ(r.movie.width, screen_width);
    EXPECT_EQ(r.movie.height, screen_height);
    EXPECT_TRUE(testing::holds_the_palette(r.movie));
    EXPECT_TRUE(r.movie.loops);
    // In a GIF's looping extension a count of 0 means repeat without end, not play zero times.
    EXPECT_EQ(r.movie.loop_count, 0);
    // This has to be an ASSERT: the bound is 1 or more in each case, so past this line
    // frames.back() has a frame to return.
    ASSERT_GE(r.movie.frames.size(), c.at_least_frames);
    ASSERT_TRUE(r.shot.ok);
    EXPECT_EQ(r.movie.frames.back().picture, r.shot.indices) << "the last frame is the --shot picture";
    // Starts at 1 because each frame is compared with the one before it. A picture that stands
    // still must therefore show as a longer delay, not as a repeated frame.
    for (size_t f = 1; f < r.movie.frames.size(); ++f)
      EXPECT_NE(r.movie.frames[f].picture, r.movie.frames[f - 1].picture) << "frame " << f << " changes nothing";
    // Compares the bytes of the PNG files, which is stricter than comparing their pixels.
    EXPECT_EQ(r.shot_bytes, shot_without_gif(c.binary, c.script, c.options)) << "--gif changed the picture";
  }
}

// With a picture saved at every look, each frame of the recording must be
// one of them, in order: the animation shows the run's own pictures, each
// after the one before, whatever rectangle a frame carried.
TEST(HeadlessGif, EveryFrameIsThePictureOfTheRunAtItsStep) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  std::string script = "key x\ntype \"3.1415927\\r\\r\"\n";
  const int looks = 200;
  // One idle look and one saved picture per round, so look-0 shows the run after one idle look and
  // look-199 after 200.
  for (int i = 0; i < looks; ++i) script += "idle 1\nshot " + (dir / ("look-" + std::to_string(i) + ".png")).string() + "\n";
  const Recorded r = record(ANGLESTEP_BIN_EN, script, {"--speed", "max", "--gif-steps", "7"});
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.movie.ok) << r.movie.error;
  std::vector<std::vector<uint8_t>> pictures;
  for (int i = 0; i < looks; ++i) pictures.push_back(testing::read_indexed_png((dir / ("look-" + std::to_string(i) + ".png")).string()).indices);
  // The frames of the walk: from the first that shows a look's picture on.
  size_t f = 0;
  while (f < r.movie.frames.size() && r.movie.frames[f].picture != pictures[0]) ++f;
  // Frames before this one belong to the title and the questions and have no saved look to match.
  // Without a match the loops below would have no starting point.
  ASSERT_LT(f, r.movie.frames.size()) << "no frame shows the walk's first step";
  size_t at = 0, walk_frames = 0;
  for (; f < r.movie.frames.size(); ++f, ++walk_frames) {
    // The search goes on from the last match and does not look back, which is what enforces the
    // order. It starts at that match itself, not one later, so that the first frame can match look
    // 0.
    size_t found = at;
    while (found < pictures.size() && pictures[found] != r.movie.frames[f].picture) ++found;
    ASSERT_LT(found, pictures.size()) << "frame " << f << " is no picture of the run after look " << at;
    // (The last picture takes the place of one that lasted less than a slot.)
    const size_t slots = f + 1 == r.movie.frames.size() ? 2 : 1;
    // The 7 is the value given to --gif-steps above and must change with it. After a frame that
    // matched look 7, the next may show look 14 at the latest, or look 21 if it is the last frame.
    EXPECT_LE(found - at, 7u * slots) << "frame " << f << " skips more than a slot of steps";
    at = found;
  }
  EXPECT_EQ(at, pictures.size() - 1) << "the last frame is the last look's picture";
  // 200 looks hold 200 / 7 = 28 whole slots, and the integer division drops the part slot left at
  // the end.
  EXPECT_GE(walk_frames, size_t(looks / 7));
}

TEST(HeadlessGif, DelaysFollowTheFrameRateAndTheLastPictureStays) {
  for (const char* fps : {"10", "25", "50"}) {
    SCOPED_TRACE(std::string("--gif-fps ") + fps);
    const Recorded r = record(ANGLESTEP_BIN_EN, walk_60_5, {"--gif-fps", fps});
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    ASSERT_TRUE(r.movie.ok);
    ASSERT_GE(r.movie.frames.size(), 3u);
    // GIF delays count hundredths of a second. The three rates divide 100 exactly, giving slots of
    // 10, 4 and 2; a rate such as 30 would be rounded here and the remainder check below would
    // lose its meaning.
    const int slot_cs = 100 / std::stoi(fps);
    int total = 0;
    // Leaves out the last frame, whose delay is lengthened and is checked after the loop. Writing
    // f + 1 < size() avoids subtracting from an unsigned size.
    for (size_t f = 0; f + 1 < r.movie.frames.size(); ++f) {
      EXPECT_EQ(r.movie.frames[f].delay_cs % slot_cs, 0) << "frame " << f;
      EXPECT_GE(r.movie.frames[f].delay_cs, slot_cs) << "frame " << f;
      total += r.movie.frames[f].delay_cs;
    }
    // The jingle, the key wait's blink, the beeps and 720 looks at 2000 a second.
    EXPECT_GT(total, 100);
    // The 720 looks alone take 720 / 2000 = 0.36 s, or 36 hundredths, so the rest of the total
    // comes from the sounds and waits before them. The limits are wide, 1 to 15 seconds.
    EXPECT_LT(total, 1500);
    EXPECT_GE(r.movie.frames.back().delay_cs, 300) << "the last picture stays a while";
  }
}

TEST(HeadlessGif, OncePlaysOnce) {
  const Recorded r = record(ANGLESTEP_BIN_NL, walk_60_5, {"--gif-once", "--speed", "max"});
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.movie.ok);
  EXPECT_FALSE(r.movie.loops);
}

TEST(HeadlessGif, BadSettingsAndPathsAreRefusedBeforeTheRunNamingTheOption) {
  testing::TempFolder folder;
  const std::string gif = (fs::path(folder.path()) / "walk.gif").string();
  struct Case {
    std::vector<std::string> options;
    const char* named;
  };
  // 51 is the first rate above the range, since the delay test runs with 50. The row that gives
  // --gif and --shot the same path expects a refusal, as one output would overwrite the other.
  const std::vector<Case> all = {
      {{"--gif", gif, "--gif-fps", "0"}, "--gif-fps"},
      {{"--gif", gif, "--gif-fps", "-5"}, "--gif-fps"},
      {{"--gif", gif, "--gif-fps", "51"}, "--gif-fps"},
      {{"--gif", gif, "--gif-fps", "ten"}, "--gif-fps"},
      {{"--gif", gif, "--gif-fps"}, "--gif-fps"},
      {{"--gif", gif, "--gif-steps", "0"}, "--gif-steps"},
      {{"--gif", "/no/such/folder/walk.gif"}, "--gif"},
      {{"--gif", folder.path()}, "--gif"},
      {{"--gif"}, "--gif"},
      {{"--gif", gif, "--shot", gif}, "--gif"},
      {{"--gif-once=yes"}, "--gif-once"},
  };
  for (const Case& c : all) {
    std::vector<std::string> argv = {ANGLESTEP_BIN_EN, "--headless"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::string shown;
    for (const std::string& a : c.options) shown += a + " ";
    SCOPED_TRACE(shown);
    const testing::ProcessResult r = testing::run_process(argv);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "the program ran";
    EXPECT_FALSE(fs::exists(gif));
  }
}

TEST(HeadlessGif, AFailedWriteEndsWithAnErrorAndAFailure) {
  // The script comes through standard input, which is what the dash after --script asks for. On
  // Linux /dev/full accepts being opened and fails writes with "no space left", so the error
  // arises while writing and not while opening.
  const testing::ProcessResult r =
      testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", "-", "--gif", "/dev/full"}, {}, walk_60_5);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--gif"), std::string::npos) << r.err;
}

TEST(HeadlessGif, SigtermEndsTheRecordingWithAWholeFile) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), keys = dir / "keys.txt", gif = dir / "walk.gif", here = dir / "here.fifo";
  // This text is no GIF, so a successful read_gif() at the end also proves that the recording
  // replaced the old file.
  write_file(gif, "the old file\n");
  // The marker is set up before the child starts, because the script's shot goes into this FIFO.
  // Its arrival tells the test that the walk is under way.
  testing::StageMarker marker(here);
  // The last idle is far longer than the test waits, so the process can't reach the script's end
  // by itself and only the signal finishes it.
  write_file(keys, "key x\ntype \"60.5\\r.\\r\"\nidle 500\nshot " + here.string() + "\nidle 1000000000000\n");
  testing::Child child({ANGLESTEP_BIN_EN, "--headless", "--ready-fd", "3", "--script", keys.string(), "--gif",
                        gif.string()},
                       {}, true);
  ASSERT_TRUE(child.wait_ready());
  ASSERT_TRUE(marker.wait(child)) << child.err();
  ASSERT_TRUE(child.signal(SIGTERM));
  ASSERT_TRUE(child.wait_for(std::chrono::milliseconds(5000)));
  // The usual shell convention for a run ended by a signal: SIGTERM is 15, so the status is 143.
  EXPECT_EQ(child.status(), 128 + SIGTERM) << child.err();
  const testing::GifMovie movie = testing::read_gif(gif.string());
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_GE(movie.frames.size(), 3u);
}

}  // namespace
}  // namespace anglestep
