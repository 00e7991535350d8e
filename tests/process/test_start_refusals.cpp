// The runs that cannot go ahead: no display, no sound device, an output
// that cannot be written. Each says so in one line before the program
// changes anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"
#include "tests/process/xvfb.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// Until the run ends; the limit only stops a hung run. A window run plays
// its start-up tune in real time (about two seconds, with or without a
// sound device), and a busy machine can stretch that by seconds more.
testing::Ending run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // The child lives only in this function, so callers work entirely from the returned Ending:
  // whether it ended, its status, both output texts and whether its process group is gone.
  testing::Child child(argv, env);
  return testing::wait_end(child, testing::stage_limit);
}

// Counts newline characters, not pieces of text: "a\n" gives 1, but "a" without its newline gives
// 0. A check for 1 therefore also demands that the message is terminated.
size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(StartRefusals, NoDisplayGivesTheFailureReportAndNamesTheDisplay) {
  struct Case {
    const char* what;
    // An entry with "=" sets a variable; a bare name takes it out of the run's environment, as in
    // the "DISPLAY unset" case.
    std::vector<std::string> env;
    const char* said_en;
    const char* said_nl;
  } cases[] = {
      {"DISPLAY unset", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
       "cannot open a window (no display: DISPLAY is not set)",
       "kan geen venster openen (geen beeldscherm: DISPLAY is niet ingesteld)"},
      {"no server on the display", {"DISPLAY=:9999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
       "cannot open a window on display ':9999'", "kan geen venster openen op beeldscherm ':9999'"},
      {"a bogus video driver", {"DISPLAY=:9999", "SDL_VIDEODRIVER=no-such-driver"},
       "cannot open a window with the SDL video driver 'no-such-driver'",
       "kan geen venster openen met het SDL-videostuurprogramma 'no-such-driver'"},
  };
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    // The std::string makes this a comparison of contents; two const char* operands would compare
    // addresses.
    const bool dutch = binary == std::string(ANGLESTEP_BIN_NL);
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + fs::path(binary).filename().string());
      // The dummy driver keeps a machine without sound from adding a warning of its own to the one
      // line expected on standard error. The entry is popped at the end of the pass, since the
      // same cases serve the second binary; that is why the loop takes them by non-const
      // reference.
      c.env.push_back("SDL_AUDIODRIVER=dummy");
      const testing::Ending e = run_to_end({binary}, c.env);
      ASSERT_TRUE(e.ended) << e.err;
      EXPECT_EQ(e.status, 5);
      // regex_match has to cover the whole output, so the report starts with a newline and ends at
      // the last digit. "\nError 5 at pgm-ctr: 120" passes; a number of 0 or a trailing newline
      // fails. Both editions are held to the same text.
      EXPECT_TRUE(std::regex_match(e.out, std::regex("\nError 5 at pgm-ctr: [1-9][0-9]*"))) << e.out;
      EXPECT_EQ(lines(e.err), 1u) << e.err;
      EXPECT_NE(e.err.find(fs::path(binary).filename().string() + ": " + (dutch ? c.said_nl : c.said_en)),
                std::string::npos)
          << e.err;
      EXPECT_TRUE(e.group_gone);
      c.env.pop_back();
    }
  }
}

TEST(StartRefusals, NoSoundDeviceRunsSilentlyWithOneWarning) {
  testing::Xvfb& x = testing::Xvfb::shared();
  if (!x.running()) GTEST_SKIP() << x.problem();
  testing::TempFolder folder;
  const fs::path script = fs::path(folder.path()) / "keys.txt";
  // The doubled backslash puts the two characters \r into the file, for the script reader to
  // interpret. Answering 0 leads to the regular end, hence the status 0 below.
  write_file(script, "key x\ntype \"0\\r\"\n");
  const testing::Ending e = run_to_end({ANGLESTEP_BIN_EN, "--scale", "1", "--script", script.string()},
                             {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                              "SDL_AUDIODRIVER=no-such-driver"});
  ASSERT_TRUE(e.ended) << e.err;
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(lines(e.err), 1u) << e.err;
  // rfind with position 0 can match only at the start, so this is a prefix test; the reason inside
  // the parentheses is left open.
  EXPECT_EQ(e.err.rfind("anglestep-en: no sound (", 0), 0u) << e.err;
}

TEST(StartRefusals, UnwritableOutputIsRefusedBeforeTheRun) {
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
      {{"--readout", missing + "/walks.jsonl"}, missing + "/walks.jsonl"},
      {{"--readout", dir}, dir},
  };
  const std::string good_notes = dir + "/good-notes.txt", good_shot = dir + "/good.png";
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args[0] + " " + c.args[1]);
      // A good output beside the bad one: the run must not have started.
      std::vector<std::string> argv = {binary, "--headless", "--script", dir + "/keys.txt"};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      // The option under test is left out here, so it is not given twice: the "--notes" cases get
      // just the good picture, the "--audio" and "--readout" cases get both good files.
      if (c.args[0] != "--notes") argv.insert(argv.end(), {"--notes", good_notes});
      if (c.args[0] != "--shot") argv.insert(argv.end(), {"--shot", good_shot});
      const testing::Ending e = run_to_end(argv, {});
      ASSERT_TRUE(e.ended) << e.err;
      EXPECT_EQ(e.status, 2);
      EXPECT_EQ(e.out, "");
      EXPECT_EQ(lines(e.err), 1u) << e.err;
      const bool dutch = binary == std::string(ANGLESTEP_BIN_NL);
      EXPECT_NE(e.err.find(dutch ? "kan '" + c.named + "' niet schrijven" : "cannot write '" + c.named + "'"),
                std::string::npos)
          << e.err;
      // The folder is shared by all the cases, so a good file left by one run would make the later
      // cases fail here too.
      EXPECT_FALSE(fs::exists(good_notes));
      EXPECT_FALSE(fs::exists(good_shot));
      // Refusing must not involve creating the absent folder either.
      EXPECT_FALSE(fs::exists(missing));
    }
  }
  // A picture the script asks for is checked before the run as well.
  write_file(dir + "/shot.txt", "key x\nshot " + missing + "/mid.png\n");
  // Here the command line names nothing unwritable; the bad path stands only in the script, after
  // a key step. The absent note log again shows that the run did not get going.
  const testing::Ending e =
      run_to_end({ANGLESTEP_BIN_EN, "--headless", "--script", dir + "/shot.txt", "--notes", good_notes}, {});
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.err.find("cannot write '" + missing + "/mid.png'"), std::string::npos) << e.err;
  EXPECT_FALSE(fs::exists(good_notes));
}

}  // namespace
}  // namespace anglestep
