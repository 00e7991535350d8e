#include "platform/control/settings.h"

#include <string>

#include "platform/command_line/command_line_texts.h"
#include "platform/command_line/options.h"
#include "platform/text/printable.h"

namespace anglestep {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<bool> parse_switch(std::string_view v) {
  if (v == "on") return true;
  if (v == "off") return false;
  return std::nullopt;
}

// In the order the file is written.
constexpr std::string_view keys[] = {"speed", "scale", "fullscreen", "fill", "readout-strip", "hint"};
constexpr int known = sizeof keys / sizeof keys[0];

std::string line_of(std::string_view key, const std::string& value) { return std::string(key) + " = " + value + "\n"; }
std::string switch_line(std::string_view key, bool on) { return line_of(key, on ? "on" : "off"); }

}  // namespace

std::optional<WindowSettings> parse_settings(std::string_view text, std::string& problem) {
  const CommandLineTexts& t = command_line_texts();
  if (text.size() > longest_settings_file) {
    problem = t.settings_too_long;
    return std::nullopt;
  }
  WindowSettings s;
  bool seen[known] = {};
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) {
      problem = fill(t.settings_line, {std::to_string(number), what});
      return std::nullopt;
    };
    const size_t eq = line.find('=');
    bool plain_text = true;
    for (unsigned char c : line) plain_text = plain_text && (c >= 0x20 || c == '\t') && c != 0x7f;
    // Binary junk, or a line a person wrote without its '='.
    if (eq == std::string_view::npos || !plain_text) return fail(t.settings_not_setting);
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    int which = 0;
    while (which < known && keys[which] != key) ++which;
    if (which == known) return fail(fill(t.settings_unknown, {quoted_excerpt(key)}));
    if (seen[which]) return fail(fill(t.settings_twice, {key}));
    seen[which] = true;
    auto bad = [&](const char* takes) { return fail(fill(t.settings_bad_value, {key, quoted_excerpt(value), takes})); };
    switch (which) {
      case 0:
        if (!(s.speed = parse_speed(value))) return bad(t.settings_speed_values);
        break;
      case 1:
        if (const auto n = parse_whole_number(value, 16)) s.scale = static_cast<int>(*n);
        else return bad(t.settings_scale_values);
        break;
      default: {
        std::optional<bool>& field = which == 2   ? s.fullscreen
                                     : which == 3 ? s.fill
                                     : which == 4 ? s.readout_strip
                                                  : s.hint;
        if (!(field = parse_switch(value))) return bad(t.settings_switch_values);
      }
    }
  }
  return s;
}

std::string format_settings(const WindowSettings& s) {
  // English in both editions: they share the file.
  std::string text =
      "# anglestep: what was chosen in the window, read at its next start.\n"
      "# speed = 1 to 1000000 or max, scale = 1 to 16, fullscreen / fill /\n"
      "# readout-strip = on or off; a line left out is the default.\n"
      "# hint = off: the list of keys (Ctrl+F1) was opened; no hint at the start.\n";
  if (s.speed) text += line_of("speed", *s.speed == 0 ? std::string("max") : std::to_string(*s.speed));
  if (s.scale) text += line_of("scale", std::to_string(*s.scale));
  if (s.fullscreen) text += switch_line("fullscreen", *s.fullscreen);
  if (s.fill) text += switch_line("fill", *s.fill);
  if (s.readout_strip) text += switch_line("readout-strip", *s.readout_strip);
  if (s.hint) text += switch_line("hint", *s.hint);
  return text;
}

void apply_settings(const WindowSettings& saved, const GivenOnCommandLine& given, Options& o) {
  if (saved.speed && !given.speed) o.speed = *saved.speed;
  if (saved.scale && !given.scale) o.scale = *saved.scale;
  if (saved.fullscreen && !given.fullscreen) o.fullscreen = *saved.fullscreen;
  if (saved.fill && !given.fill) o.fill = *saved.fill;
  if (saved.readout_strip && !given.readout_strip) o.readout_strip = *saved.readout_strip;
  if (saved.hint) o.hint = *saved.hint;
}

std::string settings_path(const char* xdg_config_home, const char* home) {
  if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/anglestep/settings";
  if (home && *home) return std::string(home) + "/.config/anglestep/settings";
  return "";
}

}  // namespace anglestep
