#pragma once
// SIGINT, SIGTERM and SIGHUP ask the run to end in order: the handlers only
// count and remember the first signal; the backend looks at it when it pumps
// events or services a look, the program ends, every output is written, and
// the status tells the signal (128 + its number). A second signal during
// that orderly end is ignored, so that `timeout`'s pair (one to the child,
// one to its group) cannot cut the outputs short; a third ends the process
// the default way, for a run that is stuck. SIGPIPE is ignored meanwhile, so
// that a closed pipe is a failed write the run reports, not a silent death.
//
// Guards nest: main() holds one from its first line, so that no signal
// finds the default action while files are checked or opened, and each
// backend holds one for its lifetime. Only the outermost installs and
// restores.

namespace anglestep {

class QuitSignalGuard {
 public:
  QuitSignalGuard();
  ~QuitSignalGuard();
  QuitSignalGuard(const QuitSignalGuard&) = delete;
  QuitSignalGuard& operator=(const QuitSignalGuard&) = delete;

  // The number of the first quit signal since the outermost guard was
  // installed, or 0.
  static int received();
  // How a run the signal ended reports it: 128 + the signal's number, or
  // `status` when no signal came.
  static int exit_status(int status);
};

// Whether a quit signal came (for the backends' pumps).
inline bool quit_signal_received() { return QuitSignalGuard::received() != 0; }

}  // namespace anglestep
