/*
 * Runs the program over its own Console and turns a ProgramExit into the returned status, else 0.
 */
#include "apps/run_edition.h"

#include "console/console.h"
#include "program/program.h"

namespace anglestep {

int run_edition(Platform& platform, const Edition& edition) {
  Console con(platform);
  try {
    run_program(con, edition);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

}  // namespace anglestep
