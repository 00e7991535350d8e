#pragma once
// The program of one edition on a platform, from start to end, for every
// app: the run ends when the program ends it (end_program unwinds here).

#include "platform/platform.h"
#include "program/edition.h"

namespace anglestep {

// Runs the program and returns its exit status.
int run_edition(Platform& platform, const Edition& edition);

}  // namespace anglestep
