#pragma once
// What the user chose in the window, kept from one run to the next: the
// speed, the scale, full screen, fill and the readout strip, and whether
// the list of hotkeys was ever opened (then the hint naming its key is
// not needed again), one "key = value" a line. Pure (text in, text out), so that the format, the
// damaged files and the precedence of the command line are checked as a
// table; platform/files/settings_file reads and writes it. Both editions
// share the one file: it holds the window's settings, not a language.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace anglestep {

struct Options;

// Far longer than any file this program writes: anything past it is not ours.
constexpr size_t longest_settings_file = 64 * 1024;

// Each is unset until the user chose it.
struct WindowSettings {
  std::optional<uint32_t> speed;  // looks a second, 0 for max
  std::optional<int> scale;       // 1 to 16
  std::optional<bool> fullscreen;
  std::optional<bool> fill;
  std::optional<bool> readout_strip;
  std::optional<bool> hint;  // off once the user has opened the list of hotkeys
  bool operator==(const WindowSettings&) const = default;
};

// The file's text; nullopt for a damaged file (an unknown key, a bad
// value, a line that is no setting, a key twice, too long), with `problem`
// saying the line and what is wrong with it, in the edition's language and
// safe to print.
std::optional<WindowSettings> parse_settings(std::string_view text, std::string& problem);

// The file's text for `settings`: reads back to the same settings.
std::string format_settings(const WindowSettings& settings);

// Which of the settings the command line gave: those win.
struct GivenOnCommandLine {
  bool speed = false, scale = false, fullscreen = false, fill = false, readout_strip = false;
};

// The saved settings into `options`, but for what the command line gave
// (it gives no hint: that is only ever the file's).
void apply_settings(const WindowSettings& saved, const GivenOnCommandLine& given, Options& options);

// $XDG_CONFIG_HOME/anglestep/settings, else $HOME/.config/anglestep/settings
// (an empty or relative XDG_CONFIG_HOME is ignored, as the XDG rules say);
// "" when HOME is not set either.
std::string settings_path(const char* xdg_config_home, const char* home);

}  // namespace anglestep
