#include "platform/control/quit_signals.h"

#include <csignal>

namespace anglestep {
namespace {

volatile std::sig_atomic_t received = 0;
struct sigaction previous_int {};
struct sigaction previous_term {};
bool installed = false;

extern "C" void on_quit_signal(int sig) {
  if (received) {
    // Still not answered: the program is stuck somewhere, end it anyway.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  received = 1;
}

}  // namespace

void install_quit_signal_handlers() {
  if (installed) return;
  received = 0;
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_int);
  sigaction(SIGTERM, &action, &previous_term);
  installed = true;
}

void restore_quit_signal_handlers() {
  if (!installed) return;
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
  installed = false;
}

bool quit_signal_received() { return received != 0; }

}  // namespace anglestep
