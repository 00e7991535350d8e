#include <cmath>

#include "program/program.h"

namespace anglestep {

namespace {

void dot_step(Console& con, ProgramState& s) {
  con.plot_point(s.point_x, s.point_y, s.erasing == 1 ? 0 : 11);
}

void radius_step(Console& con, ProgramState& s) {
  s.hue = s.hue + 1;
  double c = real_remainder(s.hue, 16);
  if (c == 0) c = 1;
  if (s.erasing == 1) c = 0;
  con.draw_line(s.centre_x, s.centre_y, s.point_x, s.point_y, c);
}

}  // namespace

void walk_pass(Console& con, const Edition& ed, ProgramState& s) {
  con.store(s.angle, static_cast<long double>(s.increment) + s.angle);
  circle_point(con, s, s.angle, s.point_x, s.point_y);
  if (s.style == 1) dot_step(con, s);
  else radius_step(con, s);
  s.key_text = con.poll_key();
  if (s.key_text == ed.space_key) {
    s.status_text = std::string(s.status_text == ed.status_blank ? ed.status_erasing : ed.status_blank);
    con.locate_cursor(1, 1);
    con.print_text(s.status_text);
    con.print_newline();
    s.erasing = std::fabs(s.erasing - 1);
  }
}

void circle_walk(Console& con, const Edition& ed, ProgramState& s) {
  while (s.key_text == ed.empty_text || s.key_text == ed.space_key) walk_pass(con, ed, s);
}

}  // namespace anglestep
