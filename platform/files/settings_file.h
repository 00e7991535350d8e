#pragma once
// The window's settings file on the disk: read at the start, written
// whole (beside, then renamed) each time the user changes a setting in the
// window. The headless mode, --no-config and the tests leave it alone.

#include <optional>
#include <string>

#include "platform/control/settings.h"

namespace anglestep {

struct Options;

// The settings in `path`: none set when there is no such file; nullopt
// when it cannot be read or is damaged, with `problem` saying why (without
// the path).
std::optional<WindowSettings> read_settings_file(const std::string& path, std::string& problem);

// Why `path` is no safe place for the settings, or nullopt: its folder and
// the one above must be the user's (the one above may be root's, or shared
// like /tmp with its sticky bit) and writable by no one else, and no link
// on the way may be another user's. Elsewhere anyone could plant a link
// that makes the window write a file of the user's wherever they like.
std::optional<std::string> settings_place_problem(const std::string& path);

// Writes `settings` to `path` whole (through write_output), making its
// missing folders first, private to the user as the XDG rules ask; false
// with the reason, also when the place is not safe (above). Only a regular file is written: a FIFO or a device
// there is refused.
bool write_settings_file(const std::string& path, const WindowSettings& settings, std::string& error);

// For a window run without --no-config: reads the file the environment
// names into `options` (the command line winning) and keeps its place for
// writing. An unsafe place is said in one line and the settings are
// neither read nor written. A damaged file is said in one line on standard error, after
// `name: `, and left alone for the run, neither used nor written over: it
// may be the user's own edit with a slip in it.
void use_saved_settings(Options& options, const std::string& name);

// Writes the window's settings when they changed, saying a failure once.
class SettingsKeeper {
 public:
  SettingsKeeper(std::string path, WindowSettings saved, std::string name)
      : path_(std::move(path)), settings_(std::move(saved)), name_(std::move(name)) {}
  const WindowSettings& settings() const { return settings_; }
  // The user changed a setting (`change` sets it): written at once when
  // that differs from the last. Only what the user changes in the window
  // is kept, not what the command line gave for one run.
  template <class Change>
  void change(Change change) {
    WindowSettings now = settings_;
    change(now);
    keep(now);
  }

  void keep(const WindowSettings& now);

 private:
  std::string path_;  // "" writes nothing
  WindowSettings settings_;
  std::string name_;
  bool failure_said_ = false;
};

}  // namespace anglestep
