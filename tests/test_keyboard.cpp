// The line editor, key polling and the clock, driven through the key script.
#include <gtest/gtest.h>

#include "tests/headless_run.h"
#include "tests/png_read.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

using testing::read_cells;

// A console in the graphics mode, text colour 3, cursor at row 1, column 1.
std::unique_ptr<testing::Run> at_prompt(std::string_view script) {
  auto run = testing::make_run(script);
  run->con->start();
  run->con->set_screen_mode(12);
  run->con->set_text_color(3);
  run->con->locate_cursor(1, 1);
  return run;
}

TEST(LineEditor, AnswerFollowsThePromptAndEnterMovesToTheNextRow) {
  auto run = at_prompt("type \"60.5\\r\"");
  const double v = run->con->input_number("-> Choose angle (0=END) :");
  EXPECT_EQ(v, 60.5);
  // The prompt fills 25 cells and the answer the next 4, which makes 29: nothing is put between
  // them.
  EXPECT_EQ(read_cells(run->platform->pixels(), 1, 1, 29, 3), "-> Choose angle (0=END) :60.5");
  EXPECT_EQ(run->con->screen().cursor().row, 2);
  EXPECT_EQ(run->con->screen().cursor().column, 1);
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* name;
    const char* script;
    std::string line;      // what the answer line holds
    std::string screen;    // row 1 from column 1, 8 cells, colour 3
  };
  // The stored code 0 would end a plain C string, so that line is built with its length, 4. Its
  // literal is split because "\05" would be read as a single octal escape.
  const Case cases[] = {
      {"backspace on an empty line", "key backspace backspace\ntype \"7\\r\"", "7", "P:7     "},
      {"backspace removes the last", "type \"12\\b3\\r\"", "13", "P:13    "},
      {"left arrow acts as backspace", "type \"12\"\nkey left\ntype \"\\r\"", "1", "P:1     "},
      {"escape blanks the typed text", "type \"123\\e\\r\"", "", "P:      "},
      {"escape then more", "type \"123\\e45\\r\"", "45", "P:45    "},
      {"right arrow stores code 0", "type \"12\"\nkey right\ntype \"5\\r\"", std::string("12\0" "5", 4),
       "P:12 5  "},  // glyph 0 is an empty cell
      {"control characters are stored", "type \"a\\tb\\r\"", "a\tb", "P:a\tb   "},
  };
  for (const Case& c : cases) {
    auto run = at_prompt(c.script);
    run->con->input_text("P:");
    EXPECT_EQ(run->con->keyboard().answer_line(), c.line) << c.name;
    std::string want = c.screen;
    EXPECT_EQ(read_cells(run->platform->pixels(), 1, 1, 8, 3), want) << c.name;
  }
}

TEST(LineEditor, EscapeLeavesTheCursorWhereTheFirstCharacterWas) {
  // The shot stands between Esc and Enter, so it is taken while the editor still waits for a key
  // and the cursor block is on the screen.
  auto run = at_prompt("type \"123\\e\"\nshot " + testing::temp_path("esc.png") + "\ntype \"\\r\"");
  run->con->input_text("P:");
  const auto image = testing::read_indexed_png(testing::temp_path("esc.png"));
  ASSERT_TRUE(image.ok);
  // The block cursor shows on column 3 (x 16-23): the blank cell inverted to 15.
  EXPECT_EQ(image.at(16, 0), 15);
  // The opposite corner of the 8 by 16 cell; the next check, at x 24, shows that the block is one
  // cell wide and that the typed "2" there is gone.
  EXPECT_EQ(image.at(23, 15), 15);
  EXPECT_EQ(image.at(24, 0), 0);
}

TEST(LineEditor, BlockCursorInvertsTheCellAndIsRemovedAfterwards) {
  // With an empty prompt the "4" takes cell 1, so the cursor waits on cell 2, x 8 to 15.
  auto run = at_prompt("type \"4\"\nshot " + testing::temp_path("cursor.png") + "\ntype \"\\r\"");
  run->con->input_number("");
  const auto image = testing::read_indexed_png(testing::temp_path("cursor.png"));
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.at(8, 5), 15);  // cell 2, blank, inverted
  EXPECT_EQ(run->pixel(8, 5), 0);  // gone after Enter
}

TEST(LineEditor, The256thCharacterIsNeitherStoredNorShown) {
  // The Enter after the 256 nines must still be accepted by a full line, or the input would not
  // end.
  auto run = at_prompt("type \"" + std::string(256, '9') + "\\r\"");
  run->con->input_text("");
  EXPECT_EQ(run->con->keyboard().answer_line(), std::string(255, '9'));
  // 255 characters fill rows 1-3 and 15 cells of row 4; the 256th would be cell 16.
  EXPECT_EQ(read_cells(run->platform->pixels(), 4, 1, 16, 3), std::string(15, '9') + " ");
}

TEST(LineEditor, KeysTypedAheadAreTheFirstKeysOfTheAnswer) {
  // The poll uses up the "1", so the answer is 2 and not 12. The idle makes the editor wait
  // through some looks without a key before the rest arrives.
  auto run = at_prompt("type \"1\"\nidle 3\ntype \"2\\r\"");
  KeyText first = run->con->poll_key();  // takes the "1"
  EXPECT_EQ(first, "1");
  EXPECT_EQ(run->con->input_number(""), 2);

  auto ahead = at_prompt("type \"3.5\\r\"");
  EXPECT_EQ(ahead->con->input_number("x"), 3.5);
}

// 1e400 is beyond the largest double, about 1.8e308. The call still returns, with a finite number,
// and the overflow is left in the frame as a pending fault.
TEST(LineEditor, OverflowingAnswerBecomesThePendingFault) {
  auto run = at_prompt("type \"1e400\\r\"");
  const double v = run->con->input_number("");
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(run->con->frame().pending_fault(), error_overflow);
}

TEST(LineEditor, BreakWhileWaitingEndsTheProgram) {
  auto run = at_prompt("type \"12\"\nkey ctrl+break\ntype \"\\r\"");
  // The break comes before the Enter, so the run has to end from inside input_number, with status
  // 0.
  testing::run_until_end(*run, [](Console& con) { con.input_number(""); });
  EXPECT_TRUE(run->ended);
  EXPECT_EQ(run->status, 0);
}

TEST(PollKey, KeyTexts) {
  // The idle at the end keeps the script from running out, so the last poll finds no key and
  // returns an empty text instead of ending the run.
  auto run = at_prompt("key space x f1 shift+x enter alt+x\nidle 5\n");
  EXPECT_EQ(run->con->poll_key(), " ");
  EXPECT_EQ(run->con->poll_key(), "x");
  // A key without a character gives two bytes, 0 and the scan code: 3Bh for F1, 2Dh for Alt+X. The
  // explicit length keeps the leading 0 from ending the text.
  EXPECT_EQ(run->con->poll_key(), std::string_view("\0\x3B", 2));
  EXPECT_EQ(run->con->poll_key(), "X");
  EXPECT_EQ(run->con->poll_key(), "\r");
  EXPECT_EQ(run->con->poll_key(), std::string_view("\0\x2D", 2));
  EXPECT_EQ(run->con->poll_key(), "");
}

TEST(PollKey, EachKeystrokeIsReturnedOnce) {
  auto run = at_prompt("key q\nidle 5\n");
  EXPECT_EQ(run->con->poll_key(), "q");
  EXPECT_EQ(run->con->poll_key(), "");
}

TEST(PollKey, ScriptExhaustedEndsTheRun) {
  auto run = at_prompt("idle 2\n");
  // Ten polls are more than the idle of 2 looks can hold, so the end of the script is reached
  // inside the loop.
  testing::run_until_end(*run, [](Console& con) {
    for (int i = 0; i < 10; ++i) con.poll_key();
  });
  EXPECT_TRUE(run->ended);
  EXPECT_EQ(run->status, 0);
}

TEST(Clock, SecondsSinceMidnight) {
  // The argument counts timer ticks of 65536 cycles at 1193180 cycles a second, about 0.0549 s
  // each: 10 ticks give 655360 / 1193180 = 0.54925 s.
  EXPECT_EQ(clock_seconds_of(655433), 35999.98079753264);
  EXPECT_EQ(clock_seconds_of(0), 0.0);
  EXPECT_EQ(clock_seconds_of(9) , 0.4943294389781927);
  EXPECT_EQ(clock_seconds_of(10), 0.5492549321979919);
  EXPECT_NEAR(clock_seconds_of(1573039), 86399.94, 0.01);
}

TEST(Clock, VirtualClockFallsBackToZeroAtMidnight) {
  Options o;
  o.clock_cycles = *parse_clock("23:59:59.9");
  auto run = testing::make_run("", o);
  const double before = run->con->clock_seconds();
  // 23:59:59.9 is 86399.9 s; the margin leaves room for a reading rounded down to a tick of 0.055
  // s.
  EXPECT_GT(before, 86399.8);
  double now = before;
  // No key is polled here, so the readings themselves must move the clock on. The limit of 1000
  // ends the loop if it stands still.
  for (int i = 0; i < 1000 && now >= before; ++i) now = run->con->clock_seconds();
  EXPECT_LT(now, 1.0);
}

TEST(Clock, VirtualTimeAdvancesOneSpeedStepPerLook) {
  Options o;
  o.speed = 1000;
  auto run = testing::make_run("idle 100000\n", o);
  const uint64_t t0 = run->platform->now_cycles();
  // At 1000 looks a second, 1000 polls make one second, 1193180 cycles. One look is 1193.18
  // cycles, so the exact total needs the fractions carried along; dropping them would give
  // 1193000.
  for (int i = 0; i < 1000; ++i) run->con->poll_key();
  EXPECT_EQ(run->platform->now_cycles() - t0, 1193180u);
}

}  // namespace
}  // namespace anglestep
