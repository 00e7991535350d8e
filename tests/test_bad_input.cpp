// Bad input, as a careful user tries it: each command line ends with its
// status and one clear line, before the run, and never copies raw control
// bytes from a script to the terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/process.h"
#include "tests/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

using testing::write_file;

struct Case {
  const char* what;
  // A shell command: $B is the program, $D a folder of the test's own
  // holding the scripts below.
  std::string command;
  int status;
  std::string said;  // in standard error ("" for a run that goes well)
  bool root_only = false;
};

// Counts everything below 20h except the newline, so a tab or a carriage return is caught as well,
// and also DEL (7Fh). Bytes from 80h up pass, which leaves UTF-8 text in a message alone.
bool has_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a byte such as C3h would be -61, and so below 20h. The cast keeps it
    // at 195.
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\n') || b == 0x7F;
  });
}

TEST(BadInput, EachCommandLineGetsItsStatusAndAClearWord) {
  testing::TempFolder folder;
  const std::string dir = folder.path();
  write_file(dir + "/ends.txt", "key x\ntype \"0\\r\"\n");
  write_file(dir + "/bom.txt", "\xEF\xBB\xBFkey x\ntype \"0\\r\"\n");
  write_file(dir + "/crlf.txt", "key x\r\ntype \"0\\r\"\r\n");
  write_file(dir + "/cr.txt", "# Mac\rkey x\rtype \"0\\r\"\r");
  write_file(dir + "/escape.txt", "key x\n\x1B[2J\x1B]0;owned\x07 now\n");
  write_file(dir + "/nul.txt", std::string("bo\0gus\n", 7));
  write_file(dir + "/long.txt", "key " + std::string(100000, 'q') + "\n");
  write_file(dir + "/shot.txt", "key x\nshot " + dir + "/same.png\n");
  const Case cases[] = {
      // Good scripts however they are written.
      {"a script ending normally", "\"$B\" --headless --script \"$D/ends.txt\"", 0, ""},
      {"a byte-order mark", "\"$B\" --headless --script \"$D/bom.txt\"", 0, ""},
      {"CR LF line ends", "\"$B\" --headless --script \"$D/crlf.txt\"", 0, ""},
      {"CR line ends", "\"$B\" --headless --script \"$D/cr.txt\"", 0, ""},
      // Options.
      {"a flag given a value", "\"$B\" --headless=no", 2, "--headless takes no value"},
      {"--fullscreen given a value", "\"$B\" --fullscreen=yes", 2, "--fullscreen takes no value"},
      {"--help given a value", "\"$B\" --help=all", 2, "--help takes no value"},
      {"--scale with --headless", "\"$B\" --headless --scale 2", 2, "--scale (for the window) does not go with --headless"},
      {"both window options with --headless", "\"$B\" --fullscreen --headless --scale 3", 2,
       "--fullscreen and --scale (for the window) does not go with --headless"},
      {"--ready-fd on standard output", "\"$B\" --headless --ready-fd 1", 2, "--ready-fd takes a descriptor number from 3 up"},
      {"--ready-fd not open", "\"$B\" --headless --ready-fd 77", 2, "--ready-fd 77: no such open descriptor"},
      {"an unknown option with an escape", "\"$B\" \"$(printf '\\033[31mred')\"", 2, "unknown option '\\x1B[31mred'"},
      // Key scripts that cannot be read.
      {"a script without end", "\"$B\" --headless --script /dev/zero", 2,
       "cannot read the key script '/dev/zero': it is larger than 64 MB"},
      {"a folder as script", "\"$B\" --headless --script \"$D\"", 2, "': it is a folder"},
      {"standard input closed", "\"$B\" --headless --script - <&-", 2,
       "cannot read the key script from standard input: it is closed"},
      {"a missing script", "\"$B\" --headless --script \"$D/none.txt\"", 2, "none.txt': No such file or directory"},
      // Script text in messages: escaped, cut short.
      {"escape sequences in a bad line", "\"$B\" --headless --script \"$D/escape.txt\"", 2,
       "line 2: unknown command '\\x1B[2J\\x1B]0;owned\\x07' (type"},
      {"a NUL in a bad line", "\"$B\" --headless --script \"$D/nul.txt\"", 2, "line 1: unknown command 'bo\\x00gus'"},
      {"a long bad key name", "\"$B\" --headless --script \"$D/long.txt\"", 2,
       "unknown key '" + std::string(57, 'q') + "...'"},
      // One file for two outputs.
      {"--notes and --audio the same", "\"$B\" --headless --notes \"$D/x\" --audio \"$D/x\"", 2,
       "--audio names the same file as --notes: '"},
      {"the same file spelt twice", "\"$B\" --headless --shot \"$D/x.png\" --audio \"$D/./x.png\"", 2,
       "--audio names the same file as --shot"},
      {"- for two outputs", "\"$B\" --headless --shot - --notes -", 2, "--notes names the same file as --shot: '-'"},
      {"- and /dev/stdout", "\"$B\" --headless --notes - --audio /dev/stdout", 2, "--audio names the same file as --notes"},
      {"a script's shot on another output", "\"$B\" --headless --script \"$D/shot.txt\" --shot \"$D/same.png\"", 2,
       "shot.txt, line 2: shot names the same file as --shot"},
      // Help and version that do not arrive.
      {"--help into a closed standard output", "\"$B\" --help >&-", 2, "cannot write to standard output"},
      {"--version into a full device", "\"$B\" --version >/dev/full", 2, "cannot write to standard output", true},
  };
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ": " + c.command);
      if (c.root_only && geteuid() != 0) continue;
      const auto r = testing::run_process({"/bin/sh", "-c", c.command}, {"B=" + std::string(binary), "D=" + dir});
      EXPECT_EQ(r.status, c.status) << r.err;
      if (c.said.empty()) {
        EXPECT_EQ(r.err, "");
        continue;
      }
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_FALSE(has_control_bytes(r.err)) << r.err;
      // One line, or two with the hint at --help for a bad option.
      const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
      EXPECT_TRUE(lines == 1 || (lines == 2 && r.err.find("--help' for more") != std::string::npos)) << r.err;
      EXPECT_LT(r.err.size(), 400u);
    }
  }
  if (geteuid() != 0) GTEST_LOG_(INFO) << "not root: /dev/full cases skipped";
}

}  // namespace
}  // namespace anglestep
