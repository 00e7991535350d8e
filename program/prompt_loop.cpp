/*
 * Waits at a blinking prompt for the first key, then runs one round of questions and the walk they
 * set up. Answers pass to circle_walk through ProgramState, so they must be stored before it is
 * called.
 */
#include "program/program.h"

namespace anglestep {

void wait_for_key(Console& con, const Edition& ed, ProgramState& s) {
  con.play_notes(ed.jingle_music);
  s.hue = 11;
  s.key_text = KeyText();
  while (s.key_text == ed.empty_text) {
    con.set_text_color(s.hue);
    con.locate_cursor(27, 28);
    con.print_text(ed.key_prompt);
    con.print_newline();
    s.blink_start = con.clock_seconds();
    for (;;) {
      // Started at 86399.75 and read at 0.25, the elapsed time is 0.25 + 0.25 = 0.5, which ends
      // the wait.
      const double now = con.clock_seconds();
      // The clock falls back to 0 at midnight; a reading below the start
      // means the day turned, so count the time since then as well.
      const double elapsed = now >= s.blink_start ? now - s.blink_start
                                                  : now + (86400.0 - s.blink_start);
      if (elapsed >= 0.5) break;
    }
    s.hue = s.hue == 11 ? 5 : 11;
    s.key_text = con.poll_key();
  }
  s.key_text = KeyText();
  con.clear_screen();
}

void prompt_pass(Console& con, const Edition& ed, ProgramState& s) {
  con.play_notes(ed.beep_music);
  con.set_text_color(3);
  con.locate_cursor(1, 1);
  s.increment = con.input_number(ed.angle_prompt);
  // Zero is the way out: end_program unwinds by exception, so nothing below runs.
  if (s.increment == 0) {
    con.play_notes(ed.beep_music);
    con.end_program();
  }
  con.locate_cursor(1, 1);
  con.print_text(ed.prompt_eraser);
  con.print_newline();
  con.locate_cursor(1, 1);
  s.style_answer = con.input_text(ed.style_prompt);
  s.style = s.style_answer == ed.dots_answer ? 1 : 2;
  // The key that ended the previous walk is still here; left in place, it would stop circle_walk
  // before its first pass.
  s.key_text = KeyText();
  s.status_text = std::string(ed.status_blank);
  con.clear_screen();
  s.erasing = 0;
  con.locate_cursor(1, 65);
  con.print_using(ed.increment_format, s.increment);
  con.print_newline();
  if (ed.restart_walk_at_zero) s.angle = -s.increment;
  circle_walk(con, ed, s);
}

}  // namespace anglestep
