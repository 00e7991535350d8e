// The picture and its text grid: fit rule, wrap and owed scroll, opaque
// cells, colours, cursor errors, rounding, the line pixel walk and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "tests/headless_run.h"

namespace anglestep {
namespace {

using testing::make_run;
using testing::read_cells;
using Pixels = std::set<std::pair<int, int>>;

// Gives each test a fresh run with its console started and mode 12 set, so that drawing works at
// once. Tests act through con() and judge the result by the platform's pixels and by the cursor,
// colours and last point that screen() reports.
class ScreenTest : public ::testing::Test {
 protected:
  // Also called by hand inside a test to replace a run that has ended. The old run is destroyed
  // then, so references taken from it must not be used afterwards.
  void SetUp() override {
    run = make_run("");
    con().start();
    con().set_screen_mode(12);
  }
  Console& con() { return *run->con; }
  Screen& screen() { return run->con->screen(); }
  const uint8_t* pixels() { return run->platform->pixels(); }
  // Collects the pixels whose colour is not 0. Pixels painted in colour 0 do not show up here,
  // which is why an empty set means a blank picture. Pairs sort by x first, then by y.
  Pixels lit() {
    Pixels out;
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x)
        if (run->pixel(x, y) != 0) out.insert({x, y});
    return out;
  }
  // Expects a failure report of error 5 from `call`.
  template <class F>
  void expect_error_5(F call) {
    // The call must happen inside run_until_end, which catches the end of the run; status and
    // console text can be read only after it. The Console argument goes unused because the callers
    // reach the same console through con().
    testing::run_until_end(*run, [&](Console&) { call(); });
    ASSERT_TRUE(run->ended);
    EXPECT_EQ(run->status, 5);
    EXPECT_NE(run->console().find("\nError 5 at pgm-ctr: "), std::string::npos) << run->console();
  }
  std::unique_ptr<testing::Run> run;
};

TEST_F(ScreenTest, ModeSelectionBlanksAndResetsState) {
  EXPECT_EQ(lit().size(), 0u);
  EXPECT_EQ(screen().text_color(), 15);
  // The middle of the 640 by 480 picture.
  EXPECT_EQ(screen().last_point(), (PixelPoint{320, 240}));
  con().set_text_color(4);
  con().locate_cursor(5, 7);
  con().plot_point(1, 1, 9);
  con().set_screen_mode(12);  // again: picture and cursor kept, colours back to 15
  EXPECT_EQ(run->pixel(1, 1), 9);
  EXPECT_EQ(screen().cursor().row, 5);
  EXPECT_EQ(screen().cursor().column, 7);
  EXPECT_EQ(screen().text_color(), 15);
  EXPECT_EQ(screen().draw_color(), 15);
}

TEST_F(ScreenTest, CellsAreOpaqueAndBlanksWipeText) {
  // The point lies in the cell that A will cover, so the blanks printed later must clear graphics
  // as well as letters for the picture to end up empty.
  con().plot_point(3, 5, 12);  // inside the first cell
  con().locate_cursor(1, 1);
  con().print_text("ABCDEFGHI");
  EXPECT_EQ(read_cells(pixels(), 1, 1, 9, 15), "ABCDEFGHI");
  con().locate_cursor(1, 1);
  con().print_text("         ");
  EXPECT_EQ(lit().size(), 0u);
}

TEST_F(ScreenTest, ColoursCountModulo16) {
  struct Case { double colour; int painted; };
  // The remainder is taken as a non-negative one: 27 - 16 = 11, and -1 becomes 15, where the % of
  // C++ would leave -1.
  for (Case c : {Case{16, 0}, Case{27, 11}, Case{-1, 15}, Case{3, 3}}) {
    con().set_text_color(c.colour);
    con().locate_cursor(2, 1);
    con().print_text("\xDB");  // full block
    // Cells are 16 pixels high, so y = 16 is the top line of text row 2, and the full block covers
    // it.
    EXPECT_EQ(run->pixel(0, 16), c.painted) << c.colour;
    con().plot_point(10, 300, c.colour);
    EXPECT_EQ(run->pixel(10, 300), c.painted) << c.colour;
  }
}

TEST_F(ScreenTest, EveryByteIsAGlyphNotAControlCode) {
  con().locate_cursor(3, 1);
  // Bell, backspace, tab, line feed and carriage return each take one cell, which moves the cursor
  // from column 1 to 6.
  con().print_text(std::string("\x07\x08\x09\x0A\x0D", 5));
  EXPECT_EQ(screen().cursor().column, 6);
  EXPECT_EQ(read_cells(pixels(), 3, 1, 5, 15), std::string("\x07\x08\x09\x0A\x0D", 5));
}

TEST_F(ScreenTest, FitRuleMovesAShortTextThatDoesNotFit) {
  // From column 65, 16 characters end exactly on column 80 and stay; the cursor then goes on to
  // the next row. With 17 the last would need column 81, so the whole text starts on the next row
  // and column 65 stays blank.
  con().locate_cursor(1, 65);
  con().print_text(std::string(16, 'x'));
  EXPECT_EQ(screen().cursor().row, 2);
  EXPECT_EQ(screen().cursor().column, 1);
  EXPECT_EQ(read_cells(pixels(), 1, 65, 16, 15), std::string(16, 'x'));

  con().locate_cursor(5, 65);
  con().print_text(std::string(17, 'y'));
  EXPECT_EQ(read_cells(pixels(), 5, 65, 1, 15), " ");
  EXPECT_EQ(read_cells(pixels(), 6, 1, 17, 15), std::string(17, 'y'));
}

// The characters beside the pixels (what a text mirror shows) say what the
// picture's glyphs say, row by row, through printing, wrapping, scrolling
// and clearing; their row is the one written last, their first row the one
// that text began on.
TEST_F(ScreenTest, TheTextGridSaysWhatThePictureShows) {
  // Held by reference and read again after each step, so the checks below see the grid as it is at
  // that moment.
  const Platform::TextGrid& grid = run->platform->text_grid();
  auto agrees = [&](const char* moment) {
    for (int row = 1; row <= text_rows; ++row) {
      // Rows count from 1 while the cells lie in one array, so row 2 begins at index text_columns.
      std::string cells(grid.cells.begin() + (row - 1) * text_columns, grid.cells.begin() + row * text_columns);
      // A cell without text holds a zero byte, but its picture reads back as a blank; the two must
      // be made alike before comparing.
      std::replace(cells.begin(), cells.end(), '\0', ' ');
      EXPECT_EQ(cells, read_cells(pixels(), row, 1, text_columns, 15)) << moment << ", row " << row;
    }
  };
  con().locate_cursor(3, 10);
  con().print_text("-> Choose angle :");
  EXPECT_EQ(grid.row, 3);
  EXPECT_EQ(grid.first_row, 3);
  agrees("printed");
  con().locate_cursor(29, 75);
  con().print_text("0123456789");  // does not fit: goes to the last row whole
  EXPECT_EQ(grid.row, 30);
  EXPECT_EQ(grid.first_row, 30);
  agrees("wrapped");
  const uint64_t before = grid.version;
  con().print_newline();
  con().print_text("after the scroll");
  // Only growth is asked for, so the number of changes counted per print is left open.
  EXPECT_GT(grid.version, before);
  EXPECT_EQ(grid.row, 30);
  EXPECT_EQ(grid.first_row, 30);
  agrees("scrolled");
  con().locate_cursor(27, 1);
  // 80 characters fill row 27 and the other 5 go on row 28, so the first row and the last differ.
  con().print_text(std::string(85, 'w'));  // longer than a row: wraps
  EXPECT_EQ(grid.row, 28);
  EXPECT_EQ(grid.first_row, 27);
  con().locate_cursor(30, 1);
  con().print_text(std::string(85, 'v'));  // wraps off the last row: its start scrolls up with it
  EXPECT_EQ(grid.row, 30);
  // Row 30 takes 80 characters; the remaining 5 need a scroll, which lifts the beginning of the
  // text to row 29.
  EXPECT_EQ(grid.first_row, 29);
  agrees("wrapped and scrolled");
  con().clear_screen();
  EXPECT_EQ(std::count(grid.cells.begin(), grid.cells.end(), 0), text_rows * text_columns);
  agrees("cleared");
}

TEST_F(ScreenTest, LongTextStartsAtTheCursorAndWraps) {
  con().locate_cursor(1, 1);
  // 81 characters fit on no row, so moving the text would not help: it is cut after the 80th and b
  // opens row 2.
  con().print_text(std::string(80, 'a') + "b");
  EXPECT_EQ(read_cells(pixels(), 2, 1, 1, 15), "b");
  EXPECT_EQ(screen().cursor().row, 2);
  EXPECT_EQ(screen().cursor().column, 2);
}

TEST_F(ScreenTest, EmptyTextChangesNothing) {
  con().locate_cursor(30, 80);
  con().print_text("z");
  ASSERT_TRUE(screen().wrap_pending());
  // An empty text must not carry out the owed scroll, which would lift the z to row 29.
  con().print_text("");
  EXPECT_TRUE(screen().wrap_pending());
  EXPECT_EQ(read_cells(pixels(), 30, 80, 1, 15), "z");
}

TEST_F(ScreenTest, TextEndingOnTheLastCellOwesOneScroll) {
  con().locate_cursor(30, 1);
  con().print_text(std::string(80, 'q'));
  EXPECT_TRUE(screen().wrap_pending());
  EXPECT_EQ(read_cells(pixels(), 30, 1, 80, 15), std::string(80, 'q'));  // not scrolled yet
  con().print_newline();  // the owed scroll and its own
  // Two scrolls have lifted the text from row 30 to row 28 and left two blank rows below it.
  EXPECT_EQ(read_cells(pixels(), 28, 1, 80, 15), std::string(80, 'q'));
  EXPECT_EQ(read_cells(pixels(), 29, 1, 80, 15), std::string(80, ' '));
  EXPECT_EQ(read_cells(pixels(), 30, 1, 80, 15), std::string(80, ' '));
  EXPECT_EQ(screen().cursor().row, 30);
  EXPECT_EQ(screen().cursor().column, 1);
}

TEST_F(ScreenTest, LocateOrClearDropsTheOwedScroll) {
  con().locate_cursor(30, 80);
  con().print_text("z");
  con().locate_cursor(1, 1);
  con().print_text("a");
  // Had the scroll still been owed, printing the a would have moved the z away from row 30.
  EXPECT_EQ(read_cells(pixels(), 30, 80, 1, 15), "z");
  con().locate_cursor(30, 80);
  con().print_text("z");
  con().clear_screen();
  EXPECT_FALSE(screen().wrap_pending());
  EXPECT_EQ(lit().size(), 0u);
  EXPECT_EQ(screen().cursor().row, 1);
  EXPECT_EQ(screen().cursor().column, 1);
}

TEST_F(ScreenTest, ScrollMovesTextAndGraphicsAlike) {
  con().plot_point(100, 20, 9);  // row 2 of the grid
  con().locate_cursor(30, 1);
  con().print_newline();
  // One scroll is one text row of 16 pixels: 20 - 16 = 4.
  EXPECT_EQ(run->pixel(100, 4), 9);
  EXPECT_EQ(run->pixel(100, 20), 0);
}

TEST_F(ScreenTest, LocateOutsideTheGridIsError5) {
  for (auto [row, column] : {std::pair{31, 1}, {0, 1}, {1, 0}, {1, 81}}) {
    // The failure in the previous round ended its run, so each pair needs a new one.
    SetUp();
    // The init-captures copy the structured bindings under names a lambda may use; before C++20 it
    // could not capture the bindings themselves.
    expect_error_5([&, row = row, column = column] { con().locate_cursor(row, column); });
  }
}

TEST_F(ScreenTest, CoordinatesRoundHalvesToEven) {
  // 100.5 and 10.5 go down to 100 and 10, while 101.5 and 11.5 go up to 102 and 12. Adding a half
  // and cutting off would give 101 and 11 here.
  con().plot_point(100.5, 10.5, 1);
  EXPECT_EQ(run->pixel(100, 10), 1);
  con().plot_point(101.5, 11.5, 2);
  EXPECT_EQ(run->pixel(102, 12), 2);
  // -0.5 rounds to 0 and so still lands on the picture.
  con().plot_point(-0.5, 3.4999, 3);
  EXPECT_EQ(run->pixel(0, 3), 3);
  EXPECT_EQ(lit().size(), 3u);
}

TEST_F(ScreenTest, PointsOutsideAreDroppedButRemembered) {
  // Columns run from 0 to 639, so 640 is the first one outside.
  con().plot_point(640, 0, 5);
  EXPECT_EQ(screen().last_point(), (PixelPoint{640, 0}));
  con().plot_point(-1, 5, 5);
  EXPECT_EQ(screen().last_point(), (PixelPoint{-1, 5}));
  EXPECT_EQ(lit().size(), 0u);
}

TEST_F(ScreenTest, LinePixelSetsAndSymmetry) {
  struct Case {
    double x1, y1, x2, y2;
    Pixels want;
  };
  // Where a wide line passes exactly between two pixels, these cases take the y of its right-hand
  // end: (0,0)-(2,1) is at 0.5 when x = 1 and lights y = 1, and (300,240)-(298,241) is at 240.5
  // when x = 299 and lights y = 240. The second case is the first one reversed and must light the
  // same pixels.
  const Case cases[] = {
      {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {2, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}}},
      {300, 240, 298, 241, {{298, 241}, {299, 240}, {300, 240}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {7, 7, 7, 7, {{7, 7}}},
  };
  for (const Case& c : cases) {
    con().clear_screen();
    con().draw_line(c.x1, c.y1, c.x2, c.y2, 6);
    EXPECT_EQ(lit(), c.want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(ScreenTest, LinesHaveMaxOfDxDyPlusOnePixelsEitherWay) {
  const std::pair<int, int> ends[] = {{520, 240}, {300, 460}, {81, 221}, {519, 259}, {301, 20}, {80, 241}};
  for (auto [x, y] : ends) {
    con().clear_screen();
    con().draw_line(300, 240, x, y, 9);
    const Pixels forward = lit();
    con().clear_screen();
    con().draw_line(x, y, 300, 240, 9);
    EXPECT_EQ(lit(), forward);
    // One pixel for each step along the longer axis plus the starting one: for (519, 259) that is
    // max(219, 19) + 1 = 220.
    EXPECT_EQ(forward.size(), size_t(std::max(std::abs(x - 300), std::abs(y - 240)) + 1));
  }
}

TEST_F(ScreenTest, LinesAreClippedToTheScreen) {
  con().draw_line(-100, 240, 700, 240, 4);
  const Pixels row = lit();
  EXPECT_EQ(row.size(), 640u);
  // The set is ordered by x, so its first and last elements are the leftmost and rightmost pixels.
  EXPECT_EQ(row.begin()->first, 0);
  EXPECT_EQ(row.rbegin()->first, 639);
  // The end point is remembered as it was asked for, not as it was clipped.
  EXPECT_EQ(screen().last_point(), (PixelPoint{700, 240}));
  con().clear_screen();
  // The y range crosses the whole picture, but x stays between -50 and -10, so no pixel may
  // appear.
  con().draw_line(-50, -50, -10, 700, 4);  // wholly outside
  EXPECT_EQ(lit().size(), 0u);
}

TEST_F(ScreenTest, PendingFaultTurnsTheNextPairIntoTheCorner) {
  // The fault spoils just one coordinate pair, which then becomes (-32768, -32768); the point
  // falls outside and nothing is drawn.
  con().raise_fault(error_overflow);
  con().plot_point(10, 10, 7);
  EXPECT_EQ(lit().size(), 0u);
  EXPECT_EQ(screen().last_point(), (PixelPoint{-32768, -32768}));
  con().plot_point(10, 10, 7);  // consumed: the next one is drawn
  EXPECT_EQ(run->pixel(10, 10), 7);

  con().clear_screen();
  con().raise_fault(error_illegal_call);
  // A line reads two pairs and the fault takes only the first, so the second end stays good. The
  // line then comes in from the upper left and passes x = 300 near y = 42, well away from (300,
  // 240).
  con().draw_line(300, 240, 519, 259, 2);  // from the off-screen corner
  const Pixels line = lit();
  ASSERT_FALSE(line.empty());
  EXPECT_TRUE(line.count({519, 259}));
  EXPECT_FALSE(line.count({300, 240}));
  EXPECT_EQ(screen().last_point(), (PixelPoint{519, 259}));
}

TEST(ScreenModeless, DrawingBeforeTheModeIsError5) {
  // Both drawing calls are tried, each in its own run, because the first error ends the run.
  for (int which = 0; which < 2; ++which) {
    auto run = make_run("");
    testing::run_until_end(*run, [&](Console& con) {
      con.start();
      if (which == 0) con.plot_point(1, 1, 1);
      else con.draw_line(0, 0, 5, 5, 1);
    });
    EXPECT_EQ(run->status, 5);
    // The report must open the console output, unlike in expect_error_5, which accepts it
    // anywhere.
    EXPECT_EQ(run->console().rfind("\nError 5 at pgm-ctr: ", 0), 0u) << run->console();
  }
}

TEST(ScreenModeless, OnlyMode12IsSupported) {
  auto run = make_run("");
  testing::run_until_end(*run, [&](Console& con) {
    con.start();
    con.set_screen_mode(13);
  });
  EXPECT_EQ(run->status, 5);
}

}  // namespace
}  // namespace anglestep
