/*
 * Turns the window's settings into text and back, and puts them into the options, all driven by
 * one table, `settings_rows`. parse_settings looks up each line's key there and lets the row read
 * the value; format_settings and apply_settings walk the same rows, so a row added to the table is
 * read, written and applied at once. A field left unset stays unset on each path: no line is
 * written for it and its option keeps what it held.
 */
#include "platform/control/settings.h"

#include <string>

#include "platform/command_line/command_line_texts.h"
#include "platform/command_line/options.h"
#include "platform/text/printable.h"

namespace anglestep {
namespace {

// A '\r' goes only from the end, so a file with CRLF line ends reads like one with LF. The result
// is a view into the caller's text, not a copy.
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
std::string switch_text(bool on) { return on ? "on" : "off"; }

std::optional<uint32_t> parse_speed_setting(std::string_view v) { return parse_speed(v); }
// Speed 0 goes out as the word, so the file never shows a bare 0.
std::string speed_text(uint32_t speed) { return speed == 0 ? std::string("max") : std::to_string(speed); }

std::optional<int> parse_scale(std::string_view v) {
  if (const auto n = parse_whole_number(v, 16)) return static_cast<int>(*n);
  return std::nullopt;
}
std::string scale_text(int scale) { return std::to_string(scale); }

// One setting: its key in the file, what its value takes, and how it is
// read, written and put into the options.
struct SettingRow {
  std::string_view key;
  const char* CommandLineTexts::*takes;
  bool (*read)(std::string_view value, WindowSettings& s);  // false: not a value it takes
  std::optional<std::string> (*text)(const WindowSettings& s);
  void (*apply)(const WindowSettings& s, const GivenOnCommandLine& given, Options& o);
};

// A row for the field `field` of the settings, read and written by `parse`
// and `format`, going into `option` unless the command line gave `given`
// (nullptr: no option gives it).
template <auto field, auto option, auto given, auto parse, auto format>
constexpr SettingRow setting(std::string_view key, const char* CommandLineTexts::*takes) {
  // The field takes the parse result even when that is empty, so a refused value leaves it unset
  // as well as returning false. The lambdas capture nothing, since field, option and functions are
  // template arguments; that is what lets them become plain function pointers in a constexpr
  // table.
  return {key, takes, [](std::string_view v, WindowSettings& s) { return (s.*field = parse(v)).has_value(); },
          [](const WindowSettings& s) -> std::optional<std::string> {
            if (!(s.*field)) return std::nullopt;
            return format(*(s.*field));
          },
          [](const WindowSettings& s, const GivenOnCommandLine& g, Options& o) {
            // For a row with no option `given` is a null member pointer, which must not be
            // followed; the test at compile time removes the access altogether.
            if constexpr (given != nullptr)
              if (g.*given) return;
            if (s.*field) o.*option = *(s.*field);
          }};
}

using G = GivenOnCommandLine;
using W = WindowSettings;
constexpr bool G::*no_option = nullptr;

// In the order the file is written.
constexpr SettingRow settings_rows[] = {
    setting<&W::speed, &Options::speed, &G::speed, parse_speed_setting, speed_text>(
        "speed", &CommandLineTexts::settings_speed_values),
    setting<&W::scale, &Options::scale, &G::scale, parse_scale, scale_text>(
        "scale", &CommandLineTexts::settings_scale_values),
    setting<&W::fullscreen, &Options::fullscreen, &G::fullscreen, parse_switch, switch_text>(
        "fullscreen", &CommandLineTexts::settings_switch_values),
    setting<&W::fill, &Options::fill, &G::fill, parse_switch, switch_text>(
        "fill", &CommandLineTexts::settings_switch_values),
    setting<&W::readout_strip, &Options::readout_strip, &G::readout_strip, parse_switch, switch_text>(
        "readout-strip", &CommandLineTexts::settings_switch_values),
    // The hint is only ever the file's.
    setting<&W::hint, &Options::hint, no_option, parse_switch, switch_text>(
        "hint", &CommandLineTexts::settings_switch_values),
};
// Also the size of `seen` in parse_settings, and the index that stands there for "no such key".
constexpr int known = sizeof settings_rows / sizeof settings_rows[0];

}  // namespace

// The first bad line ends the reading, and the settings gathered so far are dropped with it.
// `problem` is written only on failure; an empty text is valid and gives settings with nothing
// set.
std::optional<WindowSettings> parse_settings(std::string_view text, std::string& problem) {
  const CommandLineTexts& t = command_line_texts();
  if (text.size() > longest_settings_file) {
    problem = t.settings_too_long;
    return std::nullopt;
  }
  // An editor may start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  WindowSettings s;
  bool seen[known] = {};
  int number = 0;
  while (!text.empty()) {
    // The last line may lack its '\n': `end` is then npos, substr takes all that is left, and the
    // text is emptied, which ends the loop.
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines count too, so that the number in a message is the one an editor
    // shows.
    ++number;
    // Only a '#' at the start of a line makes a comment: in "speed = 5 # slow" the value is "5 #
    // slow".
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) {
      problem = fill(t.settings_line, {std::to_string(number), what});
      return std::nullopt;
    };
    const size_t eq = line.find('=');
    bool plain_text = true;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and fail the
    // test against 0x20.
    for (unsigned char c : line) plain_text = plain_text && (c >= 0x20 || c == '\t') && c != 0x7f;
    // Binary junk, or a line a person wrote without its '='.
    if (eq == std::string_view::npos || !plain_text) return fail(t.settings_not_setting);
    // The first '=' divides the line, and any later one belongs to the value. An empty key passes
    // here and is refused below as unknown.
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    int which = 0;
    while (which < known && settings_rows[which].key != key) ++which;
    // The key is still arbitrary text here, so it is quoted; past this line it equals a key of the
    // table and goes into messages as it is.
    if (which == known) return fail(fill(t.settings_unknown, {quoted_excerpt(key)}));
    if (seen[which]) return fail(fill(t.settings_twice, {key}));
    seen[which] = true;
    const SettingRow& row = settings_rows[which];
    if (!row.read(value, s)) return fail(fill(t.settings_bad_value, {key, quoted_excerpt(value), t.*row.takes}));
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
  // With speed 0 and fill false, and the rest unset, this adds "speed = max" and "fill = off".
  for (const SettingRow& row : settings_rows)
    if (const auto value = row.text(s)) text += std::string(row.key) + " = " + *value + "\n";
  return text;
}

void apply_settings(const WindowSettings& saved, const GivenOnCommandLine& given, Options& o) {
  for (const SettingRow& row : settings_rows) row.apply(saved, given, o);
}

std::string settings_path(const char* xdg_config_home, const char* home) {
  // An empty string fails here too, its first character being the terminator. HOME, below, need
  // only be non-empty.
  if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/anglestep/settings";
  if (home && *home) return std::string(home) + "/.config/anglestep/settings";
  return "";
}

}  // namespace anglestep
