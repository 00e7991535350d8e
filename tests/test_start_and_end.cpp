// Start-up survey, the failure report, the break request and the exit status,
// in-process over a headless machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "tests/headless_run.h"

namespace anglestep {
namespace {

// Yes or true gives 1, no or false 0, and an unset name, an empty value or a digit -1. Names match
// whole and in their case, but the character after them need not be '=': "VGA Y" counts as set.
TEST(EnvironmentSetting, ValueRule) {
  struct Case {
    std::vector<std::string> env;
    const char* name;
    int want;
  };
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
  for (const Case& c : cases)
    EXPECT_EQ(environment_setting(c.env, c.name), c.want) << (c.env.empty() ? "" : c.env[0]);
}

TEST(FailureReport, ReportWaitsForNothingAndKeepsItsFormat) {
  auto run = testing::make_run("");
  testing::run_until_end(*run, [](Console& con) {
    con.start();
    con.frame().raise_error(7, 0);
  });
  // With 0 as the second argument the report has no "at pgm-ctr" part.
  EXPECT_EQ(run->console(), "\nError 7");
  EXPECT_EQ(run->status, 7);
}

TEST(FailureReport, PendingFaultNumberReplacesTheErrorNumber) {
  auto run = testing::make_run("");
  testing::run_until_end(*run, [](Console& con) {
    con.start();
    con.set_screen_mode(12);
    con.raise_fault(error_division_by_zero);
    // The fault is only remembered; this failing call ends the run, and the pending 11 takes the
    // place of its own error number.
    con.locate_cursor(0, 0);
  });
  EXPECT_EQ(run->status, 11);
  EXPECT_TRUE(std::regex_match(run->console(), std::regex("\nError 11 at pgm-ctr: [1-9][0-9]*")));
  EXPECT_TRUE(run->platform->display_closed());
}

TEST(FailureReport, EachCallSiteHasItsOwnLocation) {
  auto location_of = [](int which) {
    auto run = testing::make_run("");
    testing::run_until_end(*run, [&](Console& con) {
      con.start();
      con.set_screen_mode(12);
      // Keep these as two calls: one call with chosen arguments would be a single call site, with
      // the same location in both reports.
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
  // Dropped, because 6 is still pending.
  frame.raise_fault(11);
  EXPECT_EQ(frame.take_pending_fault(), 6);
  EXPECT_EQ(frame.take_pending_fault(), 0);
}

TEST(ArithmeticFault, OverflowOnStoreKeepsTheVariable) {
  auto run = testing::make_run("");
  double v = 1.5;
  // 1e309 is past the largest double, about 1.8e308, so v keeps 1.5. The overflow left pending
  // does not block the next store.
  run->con->store(v, 1e308L * 10);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(run->con->frame().pending_fault(), error_overflow);
  run->con->store(v, 1e308L * 1.5L);  // still fits a real
  EXPECT_EQ(v, 1.5e308);
}

TEST(ArithmeticFault, TrigonometricLimitDependsOnTheArithmeticRoute) {
  auto hardware = testing::make_run("");
  hardware->con->start();
  EXPECT_EQ(hardware->con->trig_limit(), 0x1p63L);
  ::setenv("87", "N", 1);
  auto software = testing::make_run("");
  // 87=N stays set until start has returned, then goes, so that later tests in this process do not
  // inherit it.
  software->con->start();
  ::unsetenv("87");
  EXPECT_EQ(software->con->trig_limit(), 0x1p64L);
}

TEST(BreakKey, EndsTheRunWithStatus0AndRestoresTheScreen) {
  // Ctrl+Break while the key prompt blinks: the next print ends the program.
  auto run = testing::run_program_headless(edition_en(), "wait 1\nkey ctrl+break\nwait 5\n");
  EXPECT_TRUE(run->ended);
  EXPECT_EQ(run->status, 0);
  EXPECT_TRUE(run->platform->display_closed());
  // A break is no failure, so nothing is reported.
  EXPECT_EQ(run->console(), "");
}

}  // namespace
}  // namespace anglestep
