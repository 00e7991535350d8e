#pragma once
#include "program/edition.h"

namespace anglestep {
// Parses the command line, builds the backend, runs the program, and
// returns the exit status.
int run_app(int argc, char** argv, const Edition& edition, const char* name);
}  // namespace anglestep
