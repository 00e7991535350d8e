// The deliverables started as a user starts them: the command line, the
// start-up survey's refusal without a VGA-class display, and what is
// refused before the run begins.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "platform/command_line/command_line_texts.h"
#include "platform/command_line/options.h"
#include "platform/keys/key_translation.h"
#include "tests/process/process.h"

namespace anglestep {
namespace {

TEST(FailureReport, NoVgaClassAdapterReportsError5AndOpensNoWindow) {
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (const char* value : {"CGASNOWCHK=Y", "CGASNOWCHK=n"}) {
      // No --headless: the window backend is asked, and must not open anything.
      const auto r = testing::run_process({binary}, {value, "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=dummy"});
      EXPECT_EQ(r.status, 5) << r.err;
      EXPECT_TRUE(std::regex_match(r.out, std::regex("\nError 5 at pgm-ctr: [1-9][0-9]*"))) << r.out;
    }
  }
}

TEST(CommandLine, BadOptionsExit2WithAUsageHint) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--speed", "fast"},
                                        {"--scale", "0"}, {"--clock", "25:00:00"}, {"--shot"},
                                        // the window writes none of these files
                                        {"--shot", "x.png"}, {"--notes", "n.txt"}, {"--audio", "a.wav"},
                                        {"--readout", "r.jsonl"}}) {
    args.insert(args.begin(), ANGLESTEP_BIN_EN);
    const auto r = testing::run_process(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(CommandLine, HelpAndVersion) {
  struct Case {
    const char* binary;
    std::vector<const char*> words;  // the edition's own
  } cases[] = {
      {ANGLESTEP_BIN_EN, {"Usage: anglestep-en [OPTION]...", "\nOptions:\n", "wait SECONDS", "show this text and exit"}},
      {ANGLESTEP_BIN_NL, {"Gebruik: anglestep-nl [OPTIE]...", "\nOpties:\n", "wait SECONDEN", "toont deze tekst en stopt"}},
  };
  for (const Case& c : cases) {
    const auto help = testing::run_process({c.binary, "--help"});
    EXPECT_EQ(help.status, 0);
    // Every option of the table has its lines, at the start of a line.
    for (const OptionRow& row : option_table())
      EXPECT_NE(help.out.find("\n  " + std::string(row.name) + " "), std::string::npos) << c.binary << ": " << row.name;
    for (const char* word : {"Alt+Enter", "Ctrl+F5", "idle N"})
      EXPECT_NE(help.out.find(word), std::string::npos) << c.binary << ": " << word;
    for (const char* word : c.words) EXPECT_NE(help.out.find(word), std::string::npos) << c.binary << ": " << word;
  }
  const auto version = testing::run_process({ANGLESTEP_BIN_EN, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("anglestep-en ", 0), 0u);
}

// Every key the window takes for itself is told wherever a user looks for
// it: --help of both editions, the README and the window's own list.
TEST(CommandLine, EveryWindowHotkeyIsInTheHelpTheReadmeAndTheWindowsList) {
  std::vector<std::string> names{"Pause", "Ctrl+Break"};
  const PcKey f_keys[] = {PcKey::f1, PcKey::f2, PcKey::f3,  PcKey::f4,  PcKey::f5,  PcKey::f6,
                          PcKey::f7, PcKey::f8, PcKey::f9, PcKey::f10, PcKey::f11, PcKey::f12};
  for (size_t i = 0; i < std::size(f_keys); ++i)
    if (hotkey_for(f_keys[i], {false, true, false}, HotkeyHost::window) != KeyAction::none)
      names.push_back("Ctrl+F" + std::to_string(i + 1));
  if (hotkey_for(PcKey::enter, {false, false, true}, HotkeyHost::window) != KeyAction::none)
    names.push_back("Alt+Enter");
  for (auto [key, name] : {std::pair{PcKey::up, "Ctrl+Up"}, {PcKey::down, "Ctrl+Down"}})
    if (hotkey_for(key, {false, true, false}, HotkeyHost::window) != KeyAction::none) names.push_back(name);
  EXPECT_GE(names.size(), 12u);
  std::ifstream in(ANGLESTEP_SOURCE_DIR "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string en = testing::run_process({ANGLESTEP_BIN_EN, "--help"}).out;
  const std::string nl = testing::run_process({ANGLESTEP_BIN_NL, "--help"}).out;
  for (const std::string& name : names) {
    // A whole name: Ctrl+F1 is not found inside Ctrl+F10.
    const std::regex whole(std::regex_replace(name, std::regex("\\+"), "\\+") + "(?![0-9])");
    EXPECT_TRUE(std::regex_search(en, whole)) << "anglestep-en --help: " << name;
    EXPECT_TRUE(std::regex_search(nl, whole)) << "anglestep-nl --help: " << name;
    EXPECT_TRUE(std::regex_search(readme, whole)) << "README.md: " << name;
    EXPECT_TRUE(std::regex_search(std::string(command_line_texts().help_keys), whole)) << "the window's list: " << name;
  }
}

TEST(KeyScript, BadScriptIsRefusedBeforeTheRun) {
  const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", "-"}, {},
                                      "type \"90\\r\"\nfrobnicate 3\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

TEST(OutputFiles, UnwritablePathsAreRefusedBeforeTheRun) {
  for (const char* option : {"--shot", "--notes", "--audio", "--readout"}) {
    const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", option, "/nonexistent/dir/x"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find("/nonexistent/dir/x"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace anglestep
