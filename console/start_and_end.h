#pragma once
// The start and the end of a run around the program: the start-up survey,
// the break request, the pending arithmetic fault, the failure report and
// the orderly end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace anglestep {

// Thrown by end_program and caught only in main(); deliberately not a
// std::exception, so that no handler in between can swallow it.
struct ProgramExit {
  int status;
};

// Run-time error numbers.
inline constexpr int error_illegal_call = 5;   // bad argument, music string or mode; invalid operation
inline constexpr int error_overflow = 6;
inline constexpr int error_out_of_memory = 7;
inline constexpr int error_division_by_zero = 11;

// What the start-up survey found.
struct StartupRecord {
  bool vga_class = false;         // a 640 x 480, 16-colour display can be had
  bool cga_snow_check = false;    // "CGASNOWCHK" was set: no VGA-class detection
  bool software_arithmetic = false;  // "87" said no
  bool hercules = false;          // "HERC" said yes (only meaningful in mode 7)
  bool enhanced_keyboard = true;  // "101KEY"; this platform always has the enhanced codes
};

// The value rule of an environment setting: the name followed by "=" or a
// blank, then Y/T (yes) or N/F (no) in either case. 1 yes, 0 no, -1 unset.
int environment_setting(const std::vector<std::string>& environment, std::string_view name);

class NotePlayer;
class Screen;

class Frame {
 public:
  explicit Frame(Platform& platform);

  // Survey the machine and run the start step.
  void start_up();
  const StartupRecord& startup() const { return startup_; }

  // Ends the run: waits for the notes, restores the start-up screen, exits.
  // With `promptly` (the window was closed, a signal came) queued notes are
  // dropped instead of played out.
  [[noreturn]] void end_program(bool promptly = false);
  // The failure report for error n raised at a program location (0: unknown).
  [[noreturn]] void raise_error(int n, int location);
  // Acts on a pending break request: flush the keys and end.
  void check_break();

  // Arithmetic faults never stop the program: the first one is remembered.
  void raise_fault(int n) {
    if (pending_fault_ == 0) pending_fault_ = n;
  }
  // Consumed by the next coordinate conversion.
  int take_pending_fault() {
    int f = pending_fault_;
    pending_fault_ = 0;
    return f;
  }
  int pending_fault() const { return pending_fault_; }
  // |theta| at and above which cosine and sine cannot reduce their argument.
  long double trig_limit() const { return trig_limit_; }

  Platform& platform() { return platform_; }
  void attach(Screen* screen, NotePlayer* player) {
    screen_ = screen;
    player_ = player;
  }
  // The exit status of a run that ends in the failure report.
  int failure_status() const { return failure_status_; }

 private:
  Platform& platform_;
  StartupRecord startup_;
  Screen* screen_ = nullptr;
  NotePlayer* player_ = nullptr;
  int pending_fault_ = 0;
  long double trig_limit_ = 0x1p63L;
  int failure_status_ = 0;
  bool ending_ = false;
};

}  // namespace anglestep
