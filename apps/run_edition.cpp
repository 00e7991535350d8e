#include "apps/run_edition.h"

#include "console/console.h"
#include "program/program.h"

namespace anglestep {

int run_edition(Platform& platform, const Edition& edition) {
  for (;;) {
    {
      Console con(platform);
      try {
        run_program(con, edition);
        return 0;
      } catch (const ProgramExit& exit) {
        return exit.status;
      } catch (const ProgramRestart&) {
        // The console goes first: its player lets go of the timer.
      }
    }
    platform.begin_again();
  }
}

}  // namespace anglestep
