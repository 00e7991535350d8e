#pragma once
#include "program/edition.h"

namespace anglestep {
// Parses the command line, builds the backend, runs the program, and
// returns the exit status. `language` ("en", "nl") is the edition's, for
// the words the backend shows beside the picture.
int run_app(int argc, char** argv, const Edition& edition, const char* name, const char* language);
}  // namespace anglestep
