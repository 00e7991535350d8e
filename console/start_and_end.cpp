/*
 * Surveys the environment settings at the start and brings the run to its end by throwing
 * ProgramExit. A break request goes through check_break to end_program; a run-time error goes
 * through raise_error, which writes its report and then joins the same path. failure_status_
 * carries the error number into the thrown status and is 0 until an error is reported.
 */
#include "console/start_and_end.h"

#include <cmath>
#include <string>

#include "console/note_player.h"
#include "console/screen.h"

namespace anglestep {

// The first entry with this name decides, even when its value is neither yes nor no: "VGA=1" gives
// -1.
int environment_setting(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() < name.size() + 2 || entry.compare(0, name.size(), name) != 0) continue;
    char separator = entry[name.size()];
    if (separator != '=' && separator != ' ') continue;
    switch (entry[name.size() + 1]) {
      case 'Y': case 'y': case 'T': case 't': return 1;
      case 'N': case 'n': case 'F': case 'f': return 0;
      default: return -1;
    }
  }
  return -1;
}

Frame::Frame(Platform& platform) : platform_(platform) {}

void Frame::start_up() {
  const std::vector<std::string> env = platform_.environment();
  startup_ = StartupRecord{};
  startup_.software_arithmetic = environment_setting(env, "87") == 0;
  // The software route reduces cosine and sine arguments up to 2^64 radians.
  trig_limit_ = startup_.software_arithmetic ? 0x1p64L : 0x1p63L;
  startup_.hercules = environment_setting(env, "HERC") == 1;
  startup_.cga_snow_check = environment_setting(env, "CGASNOWCHK") != -1;
  startup_.enhanced_keyboard = environment_setting(env, "101KEY") != 0;
  if (startup_.cga_snow_check) {
    startup_.vga_class = false;  // no EGA or VGA detection is made
  } else {
    startup_.vga_class = environment_setting(env, "VGA") == 1 || platform_.display_available();
  }
  // The start step.
  check_break();
  pending_fault_ = 0;
}

void Frame::check_break() {
  if (!platform_.take_break_request()) return;
  platform_.flush_keys();
  end_program();
}

void Frame::end_program(bool promptly) {
  // A call that comes back here while the end is under way leaves at once, without stopping the
  // notes a second time.
  if (ending_) throw ProgramExit{failure_status_};
  ending_ = true;
  if (player_) {
    if (promptly) player_->discard();
    else player_->shut_down();
  }
  if (screen_) screen_->restore_startup_screen();
  throw ProgramExit{failure_status_};
}

void Frame::raise_error(int n, int location) {
  // A fault remembered earlier takes the place of n: with 11 pending, a call for error 5 reports
  // 11.
  if (pending_fault_ != 0) n = take_pending_fault();
  if (screen_) screen_->restore_startup_screen();
  if (player_) player_->drain();
  std::string report = "\nError " + std::to_string(n);
  if (location != 0) report += " at pgm-ctr: " + std::to_string(location);
  platform_.write_console(report);
  // A failure must not look like success to whoever started the run.
  failure_status_ = n;
  end_program();
}

}  // namespace anglestep
