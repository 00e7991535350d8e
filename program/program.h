#pragma once
// The demonstration: title screen and ring, prompt loop, circle walk.

#include "console/console.h"
#include "program/edition.h"
#include "program/state.h"

namespace anglestep {

// Runs the program from its first statement; it ends only through
// end_program (which unwinds with ProgramExit).
[[noreturn]] void run_program(Console& con, const Edition& ed);

// The stretches of the program, for tests that stop between them.
void show_title_and_ring(Console& con, const Edition& ed, ProgramState& s);
void wait_for_key(Console& con, const Edition& ed, ProgramState& s);
void prompt_pass(Console& con, const Edition& ed, ProgramState& s);
void circle_walk(Console& con, const Edition& ed, ProgramState& s);
// One pass of the walk: a step of the angle, a dot or a radius, a key poll.
void walk_pass(Console& con, const Edition& ed, ProgramState& s);

// The point of the circle at angle a degrees; after a fault the point keeps
// its previous value.
void circle_point(Console& con, const ProgramState& s, double a, double& x, double& y);
// a - b * trunc(a / b), exactly, with the sign of a.
double real_remainder(double a, double b);

}  // namespace anglestep
