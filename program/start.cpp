/*
 * Sets up the circle and the graphics screen, draws the title page with its ring of dots, then
 * hands over to the key wait and the endless prompt loop. The geometry is set first because
 * circle_point reads it from the state.
 */
#include <cmath>

#include "program/program.h"

namespace anglestep {

void show_title_and_ring(Console& con, const Edition& ed, ProgramState& s) {
  s.pi_value = 4 * std::atan(1.0);
  s.radius = 220;
  s.angle = 0;
  s.centre_x = 300;
  s.centre_y = 240;
  con.set_screen_mode(12);

  con.locate_cursor(6, 1);
  con.set_text_color(11);
  for (std::string_view line : {ed.title_1, ed.title_2, ed.title_3}) {
    con.print_text(line);
    con.print_newline();
  }

  con.locate_cursor(12, 1);
  con.set_text_color(7);
  for (std::string_view line : {ed.help_1, ed.help_2, ed.help_3, ed.help_4, ed.help_5, ed.help_6,
                                ed.help_7, ed.help_8, ed.help_9}) {
    con.print_text(line);
    con.print_newline();
  }

  con.set_text_color(14);
  con.locate_cursor(24, 27);
  con.print_text(ed.credits_line);
  con.print_newline();

  s.hue = 0;
  for (s.angle = 0; s.angle <= 360; s.angle = s.angle + 5) {
    // From 0 the colours run 10, 13, 9, 12, 15, 11, 14 and then repeat, staying within 9 to 15.
    s.hue = real_remainder(s.hue + 1, 7) + 9;
    double x = 0, y = 0;
    circle_point(con, s, s.angle, x, y);
    con.plot_point(x, y, s.hue);
  }
}

void run_program(Console& con, const Edition& ed, ProgramState& s) {
  con.start();
  show_title_and_ring(con, ed, s);
  wait_for_key(con, ed, s);
  // Only the exception from end_program leaves this loop.
  for (;;) prompt_pass(con, ed, s);
}

void run_program(Console& con, const Edition& ed) {
  ProgramState s;
  run_program(con, ed, s);
}

}  // namespace anglestep
