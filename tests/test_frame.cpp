// Start-up survey, the failure report, the break request and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/key_translation.h"
#include "tests/headless_run.h"
#include "tests/process.h"

namespace anglestep {
namespace {

// Tests the program from two sides. Some cases start the built binaries with run_process and judge
// them by exit status, stdout and stderr. Others build a run inside this process with make_run or
// run_program_headless, which allows direct calls on its Console and Frame. There run_until_end
// carries the calls in a callback, and the status and console text are read from the run once it
// has ended. Refusals of bad input are checked on the binaries, and fault bookkeeping is checked
// in the process.
TEST(EnvironmentSetting, ValueRule) {
  struct Case {
    std::vector<std::string> env;
    const char* name;
    int want;
  };
  // 1 is yes, 0 is no, and -1 is no answer: the name is absent, or its value is neither, such as 1
  // or nothing. The name must match whole and in the same case, so VGAX=Y and vga=Y say nothing
  // about VGA. A space can stand where the equals sign would.
  const Case cases[] = {
      {{"VGA=Y"}, "VGA", 1},
      {{"VGA=yes"}, "VGA", 1},
      {{"VGA=t"}, "VGA", 1},
      {{"VGA=N"}, "VGA", 0},
      {{"VGA=false"}, "VGA", 0},
      {{"VGA=1"}, "VGA", -1},
      {{"VGA="}, "VGA", -1},
      {{"VGA Y"}, "VGA", 1},
      {{"VGAX=Y"}, "VGA", -1},
      {{"vga=Y"}, "VGA", -1},
      {{"HOME=/root", "87=N"}, "87", 0},
      {{}, "87", -1},
  };
  // The last case has no entries, so the message must not reach for env[0] there.
  for (const Case& c : cases)
    EXPECT_EQ(environment_setting(c.env, c.name), c.want) << (c.env.empty() ? "" : c.env[0]);
}

TEST(FailureReport, NoVgaClassAdapterReportsError5AndOpensNoWindow) {
  for (const char* binary : {ANGLESTEP_BIN_EN, ANGLESTEP_BIN_NL}) {
    for (const char* value : {"CGASNOWCHK=Y", "CGASNOWCHK=n"}) {
      // No --headless: the window backend is asked, and must not open anything.
      const auto r = testing::run_process({binary}, {value, "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=dummy"});
      EXPECT_EQ(r.status, 5) << r.err;
      // regex_match must cover the whole output, so a second line or a newline after the number
      // fails. The location is held only to be a positive number without a leading zero, because
      // its value may change with the code.
      EXPECT_TRUE(std::regex_match(r.out, std::regex("\nError 5 at pgm-ctr: [1-9][0-9]*"))) << r.out;
    }
  }
}

TEST(FailureReport, ReportWaitsForNothingAndKeepsItsFormat) {
  auto run = testing::make_run("");
  testing::run_until_end(*run, [](Console& con) {
    con.start();
    con.frame().raise_error(7, 0);
  });
  // Location 0 leaves out the "at pgm-ctr" part, and the number ends the text with no newline
  // after it.
  EXPECT_EQ(run->console(), "\nError 7");
  EXPECT_EQ(run->status, 7);
}

TEST(FailureReport, PendingFaultNumberReplacesTheErrorNumber) {
  auto run = testing::make_run("");
  testing::run_until_end(*run, [](Console& con) {
    con.start();
    con.set_screen_mode(12);
    con.raise_fault(error_division_by_zero);
    // The fault is still pending when this call fails, so the run ends with the fault's 11 and not
    // with the cursor error's own number.
    con.locate_cursor(0, 0);
  });
  EXPECT_EQ(run->status, 11);
  EXPECT_TRUE(std::regex_match(run->console(), std::regex("\nError 11 at pgm-ctr: [1-9][0-9]*")));
  // Mode 12 was on when the error came, so the failure path has to give the display back too.
  EXPECT_TRUE(run->platform->display_closed());
}

TEST(FailureReport, EachCallSiteHasItsOwnLocation) {
  auto location_of = [](int which) {
    auto run = testing::make_run("");
    testing::run_until_end(*run, [&](Console& con) {
      con.start();
      con.set_screen_mode(12);
      // The two calls must stay separate in the source. A single call with a chosen argument would
      // be one call site, and both runs would then report the same location.
      if (which == 0) con.locate_cursor(99, 1);
      else con.locate_cursor(1, 99);
    });
    return run->console();
  };
  EXPECT_NE(location_of(0), location_of(1));
}

TEST(ArithmeticFault, OnlyTheFirstIsRememberedAndConsumedOnce) {
  auto run = testing::make_run("");
  Frame& frame = run->con->frame();
  frame.raise_fault(6);
  // This one is dropped, not queued: the first take gives 6 and clears it, and the second gives 0,
  // which means no fault.
  frame.raise_fault(11);
  EXPECT_EQ(frame.take_pending_fault(), 6);
  EXPECT_EQ(frame.take_pending_fault(), 0);
}

TEST(ArithmeticFault, OverflowOnStoreKeepsTheVariable) {
  auto run = testing::make_run("");
  double v = 1.5;
  // The L suffix keeps the product in long double, where 1e309 exists. A double ends near 1.8e308,
  // so it is store that has to notice the overflow and leave v alone.
  run->con->store(v, 1e308L * 10);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(run->con->frame().pending_fault(), error_overflow);
  // The overflow still pending from the first store does not block this one.
  run->con->store(v, 1e308L * 1.5L);  // still fits a real
  EXPECT_EQ(v, 1.5e308);
}

TEST(ArithmeticFault, TrigonometricLimitDependsOnTheArithmeticRoute) {
  auto hardware = testing::make_run("");
  hardware->con->start();
  EXPECT_EQ(hardware->con->trig_limit(), 0x1p63L);
  ::setenv("87", "N", 1);
  // The setting has to be there through both make_run and start. It is removed before the check,
  // so that later tests in this process do not inherit it.
  auto software = testing::make_run("");
  software->con->start();
  ::unsetenv("87");
  EXPECT_EQ(software->con->trig_limit(), 0x1p64L);
}

TEST(CommandLine, BadOptionsExit2WithAUsageHint) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--speed", "fast"},
                                        {"--scale", "0"}, {"--clock", "25:00:00"}, {"--shot"},
                                        // the window writes none of these files
                                        {"--shot", "x.png"}, {"--notes", "n.txt"}, {"--audio", "a.wav"},
                                        {"--readout", "r.jsonl"}}) {
    // The binary goes in front, so args[1] in the message below is the option under test.
    args.insert(args.begin(), ANGLESTEP_BIN_EN);
    const auto r = testing::run_process(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    // The hint belongs on stderr; a refused command line writes nothing to stdout.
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
    // Option and key names are the same in both editions; only the words listed in each case are
    // translated.
    for (const char* word : {"--headless", "--shot", "--script", "--speed", "--notes", "--audio", "--readout", "--clock",
                             "Alt+Enter", "Ctrl+F5", "idle N"})
      EXPECT_NE(help.out.find(word), std::string::npos) << c.binary << ": " << word;
    for (const char* word : c.words) EXPECT_NE(help.out.find(word), std::string::npos) << c.binary << ": " << word;
  }
  const auto version = testing::run_process({ANGLESTEP_BIN_EN, "--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this asks whether the output begins with
  // the name.
  EXPECT_EQ(version.out.rfind("anglestep-en ", 0), 0u);
}

// Every key the window takes for itself is told wherever a user looks for
// it: --help of both editions, the README and the window's own list.
TEST(CommandLine, EveryWindowHotkeyIsInTheHelpTheReadmeAndTheWindowsList) {
  // These two are listed by hand. The others join only when hotkey_for gives them an action in the
  // window, so a newly bound F key is demanded in the help and the README without a change here.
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
  // Two names are fixed, so at least ten must come from hotkey_for. Without this floor, a lookup
  // that found nothing would let the loop below pass almost unused.
  EXPECT_GE(names.size(), 12u);
  std::ifstream in(ANGLESTEP_SOURCE_DIR "/README.md");
  // The extra parentheses keep this from being parsed as a function declaration.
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

TEST(BreakKey, EndsTheRunWithStatus0AndRestoresTheScreen) {
  // Ctrl+Break while the key prompt blinks: the next print ends the program.
  auto run = testing::run_program_headless(edition_en(), "wait 1\nkey ctrl+break\nwait 5\n");
  EXPECT_TRUE(run->ended);
  // A break is no failure: the status is 0 and no error report is printed.
  EXPECT_EQ(run->status, 0);
  EXPECT_TRUE(run->platform->display_closed());
  EXPECT_EQ(run->console(), "");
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
    // --headless is needed here: without it these options are refused whatever their path, and the
    // path itself would go untested.
    const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", option, "/nonexistent/dir/x"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find("/nonexistent/dir/x"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace anglestep
