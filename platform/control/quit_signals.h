#pragma once
// SIGINT and SIGTERM ask the program to end. The handlers only set a flag;
// the backend looks at it when it pumps events or services a look. A second signal
// while the first is still unanswered ends the process the default way.
// One backend installs them at a time.

namespace anglestep {

void install_quit_signal_handlers();
void restore_quit_signal_handlers();
// Whether a signal came since the handlers were installed.
bool quit_signal_received();

}  // namespace anglestep
