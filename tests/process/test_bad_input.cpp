// Bad input, as a careful user tries it: each command line ends with its
// status and one clear line in the edition's own language, before the run,
// and never copies raw control bytes from a script to the terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// Runs the built programs through /bin/sh and compares exit status and standard error with tables
// of expected results. The first test crosses one table of rows with the two editions: a pointer
// to member picks the language column, while command and status are shared. The second test aims
// outputs at the script being played and prints the script after the run, to show that its text
// survived. In both, the folder's path reaches the shell as D and is also joined into expected
// messages, so the two spellings must stay identical.
struct Case {
  const char* what;
  // A shell command: $B is the program, $D a folder of the test's own
  // holding the scripts below.
  std::string command;
  // The exit status of the shell, which is that of the last command in the line. In a row with a
  // pipe the program therefore stands last: printf's own status is not seen.
  int status;
  // In standard error ("" for a run that goes well), from anglestep-en and
  // from anglestep-nl.
  std::string said_en;
  // An empty text is stricter than it looks: it demands that standard error be wholly empty, not
  // that the message go unchecked. A row that exits 0 with a warning must fill in both languages.
  std::string said_nl;
  // The default lets rows leave the flag out; the last row of the table, which writes to
  // /dev/full, is the one that sets it.
  bool root_only = false;
};

// Tab, carriage return and escape count as control bytes here; newline does not, since it ends the
// message lines. Bytes from 0x80 up pass, so UTF-8 letters in a message are no failure.
bool has_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be -61, fall below 0x20 and be taken
    // for a control byte. The cast makes it 195.
    const auto b = static_cast<unsigned char>(c);
    // DEL, 0x7F, is the one ASCII control code above the range that the first comparison covers.
    return (b < 0x20 && b != '\n') || b == 0x7F;
  });
}

TEST(BadInput, EachCommandLineGetsItsStatusAndAClearWord) {
  // One folder serves all rows for both editions, so the scripts written here are shared and a row
  // must not change them.
  testing::TempFolder folder;
  const std::string dir = folder.path();
  // The doubled backslash puts the two characters \r into the file, the escape that the script's
  // own type command reads. It is not a carriage return byte, which matters beside the line-end
  // files below.
  write_file(dir + "/ends.txt", "key x\ntype \"0\\r\"\n");
  // A hex escape in C++ runs on as long as hex digits follow. It ends after BF here because k is
  // not one; a script starting with a letter from a to f would need the literal split.
  write_file(dir + "/bom.txt", "\xEF\xBB\xBFkey x\ntype \"0\\r\"\n");
  write_file(dir + "/crlf.txt", "key x\r\ntype \"0\\r\"\r\n");
  // No newline byte occurs in this file: a lone carriage return is what separates the comment, the
  // key line and the type line.
  write_file(dir + "/cr.txt", "# Mac\rkey x\rtype \"0\\r\"\r");
  // The sequences would clear a terminal's screen and set its title if they were printed raw. The
  // command word ends at the space, so the row expects the escaped word up to \x07, without "now".
  write_file(dir + "/escape.txt", "key x\n\x1B[2J\x1B]0;owned\x07 now\n");
  // The length is given because the constructor from a plain literal stops at the first NUL and
  // would leave just "bo". Counted out: b, o, NUL, g, u, s and newline make 7.
  write_file(dir + "/nul.txt", std::string("bo\0gus\n", 7));
  // The message must not grow with the script: the row for this file expects 57 of the 100000
  // letters and three dots, 60 characters together.
  write_file(dir + "/long.txt", "key " + std::string(100000, 'q') + "\n");
  write_file(dir + "/shot.txt", "key x\nshot " + dir + "/same.png\n");
  // Of about 280 characters: shown as its first 48 and its last 49.
  const std::string long_path = dir + "/" + std::string(250, 'f') + "/n.txt";
  // Expected texts hold \\x1B, four visible characters, where the input had one escape byte. In
  // the long-path row the shown file is 48 + 3 + 49 = 100 characters. The folder is the same path
  // without its last 6, "/n.txt", so its last 49 characters start at size - 55. The 250 letters
  // stay below the usual limit of 255 bytes for a name, so the missing folder is what gets
  // reported.
  const Case cases[] = {
      // Good scripts however they are written.
      {"a script ending normally", "\"$B\" --headless --script \"$D/ends.txt\"", 0, "", ""},
      {"a byte-order mark", "\"$B\" --headless --script \"$D/bom.txt\"", 0, "", ""},
      {"CR LF line ends", "\"$B\" --headless --script \"$D/crlf.txt\"", 0, "", ""},
      {"CR line ends", "\"$B\" --headless --script \"$D/cr.txt\"", 0, "", ""},
      // Options.
      {"a flag given a value", "\"$B\" --headless=no", 2, "--headless takes no value",
       "bij --headless hoort geen waarde"},
      {"--fullscreen given a value", "\"$B\" --fullscreen=yes", 2, "--fullscreen takes no value",
       "bij --fullscreen hoort geen waarde"},
      {"--help given a value", "\"$B\" --help=all", 2, "--help takes no value", "bij --help hoort geen waarde"},
      {"--scale with --headless", "\"$B\" --headless --scale 2", 2, 
       "--scale (for the window) does not go with --headless",
       "--scale: alleen voor het venster, niet samen met --headless"},
      {"both window options with --headless", "\"$B\" --fullscreen --headless --scale 3", 2,
       "--fullscreen and --scale (for the window) does not go with --headless",
       "--fullscreen en --scale: alleen voor het venster, niet samen met --headless"},
      {"window options named once each, in the order given", "\"$B\" --record-keys k --scale 2 --headless --scale 3", 2,
       "--record-keys and --scale (for the window) does not go with --headless",
       "--record-keys en --scale: alleen voor het venster, niet samen met --headless"},
      {"--ready-fd on standard output", "\"$B\" --headless --ready-fd 1", 2, 
       "--ready-fd takes a descriptor number from 3 up", "--ready-fd verwacht een descriptornummer vanaf 3"},
      {"--ready-fd not open", "\"$B\" --headless --ready-fd 77", 2, 
       "--ready-fd 77: no such open descriptor", "--ready-fd 77: er is geen open descriptor met dat nummer"},
      {"an unknown option with an escape", "\"$B\" \"$(printf '\\033[31mred')\"", 2, 
       "unknown option '\\x1B[31mred'", "onbekende optie '\\x1B[31mred'"},
      {"an unknown option", "\"$B\" --frobnicate", 2, "unknown option '--frobnicate'", "onbekende optie '--frobnicate'"},
      {"--scale out of range", "\"$B\" --scale 17", 2, "--scale takes a whole number from 1 to 16",
       "--scale verwacht een geheel getal van 1 tot 16"},
      {"--speed without its value", "\"$B\" --speed", 2, "--speed takes a number of looks per second, or max",
       "--speed verwacht een aantal keer per seconde, of max"},
      {"--speed not a number", "\"$B\" --speed fast", 2, "--speed takes a whole number from 1 to 1000000, or max",
       "--speed verwacht een geheel getal van 1 tot 1000000, of max"},
      {"--clock past midnight", "\"$B\" --headless --clock 24:00:00", 2,
       "--clock takes a time of day, HH:MM:SS[.fraction]: '24:00:00'",
       "--clock verwacht een tijd van de dag, UU:MM:SS[.decimalen]: '24:00:00'"},
      {"--speaker of another kind", "\"$B\" --speaker loud", 2, "--speaker takes raw or cone",
       "--speaker verwacht raw of cone"},
      {"--gif-fps too high", "\"$B\" --headless --gif-fps 60", 2,
       "--gif-fps takes a whole number of frames a second from 1 to 50",
       "--gif-fps verwacht een geheel aantal beelden per seconde van 1 tot 50"},
      {"--shot with an empty name", "\"$B\" --headless --shot ''", 2, "--shot needs a file name",
       "--shot verwacht een bestandsnaam"},
      {"--shot in the window", "\"$B\" --shot x.png", 2, "--shot, --notes, --audio and --readout go with --headless",
       "--shot, --notes, --audio en --readout horen bij --headless"},
      {"--script-right in the window", "\"$B\" --script-right \"$D/crlf.txt\" --shot x.png", 2,
       "--script-right goes with --headless; in the window one --script feeds both (side left, side right, side both)",
       "--script-right hoort bij --headless; in het venster voedt één --script beide (side left, side right, "
       "side both)"},
      {"a compare after the first step", "printf 'key x\\ncompare\\n' | \"$B\" --headless --script -", 2,
       "standard input, line 2: compare comes first, before every other step",
       "standaardinvoer, regel 2: compare komt eerst, voor elke andere stap"},
      // Outputs that cannot be written.
      {"--notes into a missing folder", "\"$B\" --headless --notes \"$D/none/n.txt\"", 2,
       "--notes: cannot write '" + dir + "/none/n.txt': the folder '" + dir + "/none' does not exist",
       "--notes: kan '" + dir + "/none/n.txt' niet schrijven: de map '" + dir + "/none' bestaat niet"},
      {"--audio onto a folder", "\"$B\" --headless --audio \"$D\"", 2, "--audio: cannot write '" + dir + "': it is a folder",
       "--audio: kan '" + dir + "' niet schrijven: het is een map"},
      // Key scripts that cannot be read.
      {"a script without end", "\"$B\" --headless --script /dev/zero", 2,
       "cannot read the key script '/dev/zero': it is larger than 64 MB",
       "kan het toetsenscript '/dev/zero' niet lezen: het is groter dan 64 MB"},
      {"a folder as script", "\"$B\" --headless --script \"$D\"", 2, "': it is a folder",
       "' niet lezen: het is een map"},
      {"standard input closed", "\"$B\" --headless --script - <&-", 2,
       "cannot read the key script from standard input: it is closed",
       "kan het toetsenscript van standaardinvoer niet lezen: die is gesloten"},
      {"a missing script", "\"$B\" --headless --script \"$D/none.txt\"", 2, "none.txt': No such file or directory",
       "none.txt' niet lezen: No such file or directory"},
      // Script text in messages: escaped, cut short.
      {"escape sequences in a bad line", "\"$B\" --headless --script \"$D/escape.txt\"", 2,
       "line 2: unknown command '\\x1B[2J\\x1B]0;owned\\x07' (type",
       "regel 2: onbekende opdracht '\\x1B[2J\\x1B]0;owned\\x07' (type"},
      {"a NUL in a bad line", "\"$B\" --headless --script \"$D/nul.txt\"", 2, "line 1: unknown command 'bo\\x00gus'",
       "regel 1: onbekende opdracht 'bo\\x00gus'"},
      {"a long bad key name", "\"$B\" --headless --script \"$D/long.txt\"", 2,
       "unknown key '" + std::string(57, 'q') + "...'", "onbekende toets '" + std::string(57, 'q') + "...'"},
      {"type without quotes", "printf 'type hello\\n' | \"$B\" --headless --script -", 2,
       "standard input, line 1: the text of type must be in double quotes",
       "standaardinvoer, regel 1: de tekst van type moet tussen dubbele aanhalingstekens staan"},
      {"an unknown escape", "printf 'type \"\\\\q\"\\n' | \"$B\" --headless --script -", 2, "line 1: unknown escape '\\q'",
       "regel 1: onbekende escape '\\q'"},
      {"wait with two numbers", "printf 'wait 1 2\\n' | \"$B\" --headless --script -", 2,
       "line 1: wait takes only a number of seconds", "regel 1: wait verwacht alleen een aantal seconden"},
      {"idle without a number", "printf 'idle many\\n' | \"$B\" --headless --script -", 2,
       "line 1: idle needs a whole number of looks, not 'many'",
       "regel 1: idle verwacht een geheel aantal keer kijken, niet 'many'"},
      {"modifiers without a key", "printf 'key ctrl+\\n' | \"$B\" --headless --script -", 2,
       "line 1: no key after the modifiers in 'ctrl+'", "regel 1: geen toets na de modificatietoetsen in 'ctrl+'"},
      // One file for two outputs.
      {"--notes and --audio the same", "\"$B\" --headless --notes \"$D/x\" --audio \"$D/x\"", 2,
       "--audio names the same file as --notes: '", "--audio noemt hetzelfde bestand als --notes: '"},
      {"the same file spelt twice", "\"$B\" --headless --shot \"$D/x.png\" --audio \"$D/./x.png\"", 2,
       "--audio names the same file as --shot", "--audio noemt hetzelfde bestand als --shot"},
      {"- for two outputs", "\"$B\" --headless --shot - --notes -", 2, "--notes names the same file as --shot: '-'",
       "--notes noemt hetzelfde bestand als --shot: '-'"},
      {"- and /dev/stdout", "\"$B\" --headless --notes - --audio /dev/stdout", 2, "--audio names the same file as --notes",
       "--audio noemt hetzelfde bestand als --notes"},
      {"a script's shot on another output", "\"$B\" --headless --script \"$D/shot.txt\" --shot \"$D/same.png\"", 2,
       "shot.txt, line 2: shot names the same file as --shot", "shot.txt, regel 2: shot noemt hetzelfde bestand als --shot"},
      // Paths in messages are shortened in the middle.
      {"a long folder in a message", "\"$B\" --headless --notes \"$D/" + std::string(250, 'f') + "/n.txt\"", 2,
       "--notes: cannot write '" + long_path.substr(0, 48) + "..." + long_path.substr(long_path.size() - 49) +
           "': the folder '" + long_path.substr(0, 48) + "..." + long_path.substr(long_path.size() - 55, 49) +
           "' does not exist",
       "--notes: kan '" + long_path.substr(0, 48) + "..." + long_path.substr(long_path.size() - 49) + "' niet"},
      // Warnings: said, and the run goes on.
      {"--gif-steps below full speed", "\"$B\" --headless --gif-steps 5 --script \"$D/ends.txt\"", 0,
       "--gif-steps counts only at --speed max; until the speed is max, the GIF takes --gif-fps frames a second",
       "--gif-steps telt alleen bij --speed max; tot de snelheid max is, krijgt de GIF --gif-fps beelden per seconde"},
      // Help and version that do not arrive.
      {"--help into a closed standard output", "\"$B\" --help >&-", 2, "cannot write to standard output",
       "kan niet naar standaarduitvoer schrijven"},
      {"--version into a full device", "\"$B\" --version >/dev/full", 2, "cannot write to standard output",
       "kan niet naar standaarduitvoer schrijven", true},
  };
  // Ties a program to the column of Case that holds its language and to the first word of its
  // hint, so that one loop body serves both editions.
  struct Edition {
    const char* binary;
    std::string Case::*said;
    const char* help_hint;
  };
  for (const Edition& e : {Edition{ANGLESTEP_BIN_EN, &Case::said_en, "Try '"},
                           Edition{ANGLESTEP_BIN_NL, &Case::said_nl, "Typ '"}}) {
    const std::string binary = e.binary;
    for (const Case& c : cases) {
      // The member access e.said binds tighter than .*, so this reads c.*(e.said): for the Dutch
      // program it is c.said_nl. A reference is enough because the table outlives the loop.
      const std::string& said = c.*e.said;
      // Set before the run so that a failure in any check below names the row, its command and the
      // edition; the checks themselves do not.
      SCOPED_TRACE(std::string(c.what) + ": " + c.command + " (" + binary + ")");
      // The row is passed over without a failure or a skip mark; the log line at the end of the
      // test is the trace it leaves.
      if (c.root_only && geteuid() != 0) continue;
      // A shell is needed for the pipes, the redirections such as <&- and >&-, and the printf
      // substitution. Program and folder travel as environment variables, and the commands quote
      // them, so a space in a path does not split it.
      const auto r = testing::run_process({"/bin/sh", "-c", c.command}, {"B=" + binary, "D=" + dir});
      // EXPECT rather than ASSERT, so one wrong row does not hide the results of those after it.
      EXPECT_EQ(r.status, c.status) << r.err;
      // This has to be a branch of its own: searching for an empty text succeeds at position 0 in
      // any output, and the line count below would fail a silent run.
      if (said.empty()) {
        EXPECT_EQ(r.err, "");
        continue;
      }
      // A part is enough, since some rows give just the middle or the end of the message, such as
      // "none.txt': No such file or directory".
      EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
      // Finding the escaped text is not proof by itself: the raw bytes could stand elsewhere in
      // the same output.
      EXPECT_FALSE(has_control_bytes(r.err)) << r.err;
      // One line, or two with the hint at --help for a bad option.
      const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
      // The file name alone goes into the hint, without its folder: a program at
      // /some/build/anglestep-en gives "Try 'anglestep-en --help' ". The closing space means that
      // more words must follow on that line.
      const std::string hint = e.help_hint + fs::path(binary).filename().string() + " --help' ";
      // Newlines are counted, so a message without its final newline gives 0 and fails. Two lines
      // pass only if the hint is there; a second line of another kind does not.
      EXPECT_TRUE(lines == 1 || (lines == 2 && r.err.find(hint) != std::string::npos)) << r.err;
      // Guards the shortening of long input: the 250-letter folder comes twice in one message, and
      // a key name of 100000 letters would go far past this limit.
      EXPECT_LT(r.err.size(), 400u);
    }
  }
  if (geteuid() != 0) GTEST_LOG_(INFO) << "not root: /dev/full cases skipped";
}

// An output written over the script being played would lose the keys: such
// a run is refused before it starts, whatever name reaches the script.
TEST(BadInput, NoOutputWritesOverTheScript) {
  testing::TempFolder folder;
  const std::string dir = folder.path(), script = dir + "/keys.txt";
  const std::string keys = "key x\ntype \"90\\r.\\r\"\nidle 50\nkey x\ntype \"0\\r\"\n";
  // The target does not exist yet. A symbolic link stores a path, so it may dangle until the loop
  // writes keys.txt, and it holds through each rewrite.
  fs::create_symlink(script, dir + "/link.txt");
  // The message repeats the output's path as the command gave it, not the script's: "/./keys.txt"
  // keeps its dot, and the row that reads through link.txt reports keys.txt.
  const struct {
    const char* what;
    std::string command;  // $B the program, $D the folder, keys.txt the script
    std::string said;
  } cases[] = {
      {"--readout", "\"$B\" --headless --script \"$D/keys.txt\" --readout \"$D/keys.txt\"",
       "--readout names the same file as --script: '" + script + "'"},
      {"--notes under a second name", "\"$B\" --headless --script \"$D/keys.txt\" --notes \"$D/./keys.txt\"",
       "--notes names the same file as --script: '" + dir + "/./keys.txt'"},
      {"--gif through a link", "\"$B\" --headless --script \"$D/link.txt\" --gif \"$D/keys.txt\"",
       "--gif names the same file as --script: '" + script + "'"},
      {"--shot onto a script read from standard input", "\"$B\" --headless --script - --shot \"$D/link.txt\" < \"$D/keys.txt\"",
       "--shot names the same file as --script: '" + dir + "/link.txt'"},
      {"the script's own shot", "printf 'shot %s\\n' \"$D/keys.txt\" >> \"$D/keys.txt\"; \"$B\" --headless --script \"$D/keys.txt\"",
       "keys.txt, line 6: shot names the same file as --script: '" + script + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written afresh for each row, because the last one appends to the script and a row that
    // failed could have damaged it for the next.
    write_file(script, keys);
    // The status is saved before cat replaces it with its own: a refusal gives 2, cat then gives
    // 0, and exit $s hands back the 2. Standard output now carries the script as the run left it.
    const auto r = testing::run_process({"/bin/sh", "-c", c.command + "; s=$?; cat \"$D/keys.txt\"; exit $s"},
                                        {"B=" ANGLESTEP_BIN_EN, "D=" + dir});
    EXPECT_EQ(r.status, 2);
    // The added newline pins the message to the end of its line, so nothing may follow the path.
    EXPECT_NE(r.err.find(c.said + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Only the first keys.size() bytes are compared, since the last row's script is longer by its
    // own shot line. As the comparison starts at byte 0, it also fails if the program printed
    // anything before cat ran.
    EXPECT_EQ(r.out.substr(0, keys.size()), keys) << "the script is as it was";
  }
  // A script on a terminal or a pipe is no file to lose: "-" both ways runs.
  const auto piped = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", "-", "--notes", "-"}, {}, keys);
  // Two outputs that are both "-" are refused in the table of the first test; here one "-" is read
  // and the other written, so they do not clash.
  EXPECT_EQ(piped.status, 0) << piped.err;
}

}  // namespace
}  // namespace anglestep
