/*
 * Replaces the process's handling of the quit signals and SIGPIPE while at least one guard lives,
 * and puts the saved handling back when the last one goes. Handler and readers meet in
 * first_signal, which keeps its value until the next outermost guard clears it.
 */
#include "platform/control/quit_signals.h"

#include <csignal>

namespace anglestep {
namespace {

constexpr int quit_signals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t first_signal = 0;
volatile std::sig_atomic_t signal_count = 0;
struct sigaction previous[3] {};
struct sigaction previous_pipe {};
int depth = 0;

extern "C" void on_quit_signal(int sig) {
  if (signal_count < 3) signal_count = signal_count + 1;
  if (first_signal == 0) first_signal = sig;
  if (signal_count >= 3) {
    // Asked three times: the orderly end is stuck, end now.
    std::signal(sig, SIG_DFL);
    // The signal is blocked inside its own handler, so this one stays pending and takes its
    // default action on return.
    std::raise(sig);
  }
}

}  // namespace

QuitSignalGuard::QuitSignalGuard() {
  if (depth++ > 0) return;
  // Cleared before the handlers go in, so a signal arriving during the installation still counts.
  first_signal = 0;
  signal_count = 0;
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  // Every quit signal is held while the handler runs, so the count is exact.
  for (int sig : quit_signals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(quit_signals[i], &action, &previous[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_pipe);
}

QuitSignalGuard::~QuitSignalGuard() {
  if (--depth > 0) return;
  for (int i = 0; i < 3; ++i) sigaction(quit_signals[i], &previous[i], nullptr);
  sigaction(SIGPIPE, &previous_pipe, nullptr);
}

int QuitSignalGuard::received() { return first_signal; }

// SIGINT, number 2, gives 130.
int QuitSignalGuard::exit_status(int status) { return first_signal != 0 ? 128 + first_signal : status; }

}  // namespace anglestep
