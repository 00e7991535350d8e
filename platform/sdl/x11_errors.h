#pragma once
// On X11, a request about a window that is already gone (closed by the user
// a moment before) draws a protocol error, and Xlib's default answer to any
// error is to end the process at once with status 1, past the orderly end.
// This handler keeps such errors from ending the run, and a window that is
// gone (destroyed from outside) becomes a request to end it the orderly way.

#include <string>

namespace anglestep {

// Call before the video starts; without X11 support it does nothing. An
// error it lets pass is told once on standard error, after `name: `.
void keep_x_errors_from_ending_the_run(const std::string& name);
// Whether X said a window or its picture no longer exists.
bool x_window_lost();

}  // namespace anglestep
