#pragma once
// The demonstration: title screen and ring, prompt loop, circle walk.

#include <cmath>

#include "console/console.h"
#include "program/edition.h"
#include "program/state.h"

namespace anglestep {

// Runs the program from its first statement; it ends only through
// end_program (which unwinds with ProgramExit).
[[noreturn]] void run_program(Console& con, const Edition& ed);
// The same over a state the caller holds, so that a test can read it after
// the end.
[[noreturn]] void run_program(Console& con, const Edition& ed, ProgramState& s);

// The stretches of the program, for tests that stop between them.
void show_title_and_ring(Console& con, const Edition& ed, ProgramState& s);
void wait_for_key(Console& con, const Edition& ed, ProgramState& s);
void prompt_pass(Console& con, const Edition& ed, ProgramState& s);
void circle_walk(Console& con, const Edition& ed, ProgramState& s);
// One pass of the walk: a step of the angle, a dot or a radius, a key poll.
void walk_pass(Console& con, const Edition& ed, ProgramState& s);

// The point of the circle at angle a degrees; after a fault the point keeps
// its previous value. Inline: once per walk step.
inline void circle_point(Console& con, const ProgramState& s, double a, double& x, double& y) {
  // theta keeps its 64-bit significand: the product first, then the division.
  const long double theta = static_cast<long double>(s.pi_value) * a / 180;
  if (!(std::fabs(theta) < con.trig_limit())) [[unlikely]] {
    // The cosine cannot reduce its argument: an invalid operation, and the
    // computation stores nothing.
    con.raise_fault(error_illegal_call);
    return;
  }
  const double t = static_cast<double>(theta);
  x = s.centre_x + s.radius * std::cos(t);
  y = s.centre_y + s.radius * std::sin(t);
}

// a - b * trunc(a / b), exactly, with the sign of a.
inline double real_remainder(double a, double b) { return std::fmod(a, b); }

}  // namespace anglestep
