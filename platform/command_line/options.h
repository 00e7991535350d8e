#pragma once
// The command line of both deliverables. It belongs to the platform layer:
// the program's own logic reads no command line.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control/settings.h"

namespace anglestep {

class KeyScript;

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string shot;            // --shot FILE.png: the picture at the end of the run
  std::string script;          // --script FILE or -: keys fed to the keyboard
  std::string lesson;          // --lesson NAME: a shipped lesson is the key script
  bool list_lessons = false;   // --lessons
  std::string_view lesson_text;  // that lesson's script, set by the app
  // The lesson's or --script's steps, read once by the app (a script that
  // begins with compare makes the run two programs side by side).
  std::shared_ptr<const KeyScript> run_script;
  std::string notes;           // --notes FILE: the note log (headless)
  std::string audio;           // --audio FILE.wav: the speaker's output (headless)
  std::string readout;         // --readout FILE: each walk as JSON Lines (headless)
  bool readout_strip = false;  // --readout-strip: the window opens with the readout beside the picture
  std::string language = "en";  // the edition's ("en", "nl"), set by the app: the readout's words
  int scale = 0;               // --scale N; 0 picks the largest that fits (2 by default)
  bool fullscreen = false;
  bool fill = false;           // --fill: the picture as large as the output allows, not in whole multiples
  // The window opens with a hint naming the key that lists the hotkeys;
  // off once the settings file says the list was opened.
  bool hint = true;
  uint32_t speed = 2000;       // keyboard looks per second; 0 means "max"
  // --clock HH:MM:SS[.fraction]: headless start time, in timer input cycles since midnight
  uint64_t clock_cycles = 12ull * 3600 * 1193180;
  bool raw_speaker = false;    // --speaker raw: the plain square wave, no cone filter
  // --ready-fd N: "ready" is written there once the run is set to go (for
  // whoever started it and waits to signal or watch it); -1 for none.
  int ready_fd = -1;
  // --gif FILE: the run as an animated GIF, frames --gif-fps a second of
  // the run's time, or at --speed max one every --gif-steps looks.
  std::string gif;
  int gif_fps = 25;
  uint64_t gif_steps = 100;
  bool gif_steps_given = false;
  bool gif_once = false;       // --gif-once: plays once instead of looping
  std::string record_keys;     // --record-keys FILE: what reached the keyboard, as a key script
  bool quiet = false;          // --quiet: no progress line on the terminal
  bool no_config = false;      // --no-config: the settings file is neither read nor written
  // --compare: two programs side by side; --compare-with names the right
  // one's edition ("" for the app's own).
  bool compare = false;
  std::string compare_with;
  std::string script_right;    // --script-right FILE: the right side's keys (headless)
  std::string shot_left;       // --shot-left / --shot-right FILE.png: one side's picture
  std::string shot_right;
  GivenOnCommandLine given;    // the window's settings the command line gave
  // Where the window keeps what the user chooses in it ("" nowhere), and
  // what the file held at the start.
  std::string settings_file;
  WindowSettings saved;
};

struct CommandLineTexts;

// Which backends an option is for: a window-only option does not go with
// --headless, a headless-only output not without it; the page takes those
// it is for from its address.
enum OptionBackends : unsigned { option_for_window = 1, option_for_headless = 2, option_for_page = 4 };

enum class OptionKind {
  flag,   // no value
  file,   // a file name, not empty
  value,  // a value its setter checks
};

// One option of the command line: an option is one row of option_table().
struct OptionRow {
  std::string_view name;   // "--scale"
  std::string_view alias;  // "-h", or empty
  OptionKind kind;
  unsigned backends;  // OptionBackends
  const char* CommandLineTexts::*help;  // its lines in --help
  // Takes the value (nullptr for a flag, or a value missing at the end of
  // the command line); what to say when it is no good.
  std::optional<std::string> (*set)(const std::string* value, Options& options);
};

// Every option, in the order --help lists them.
std::span<const OptionRow> option_table();
// The row of "--name" (or an alias), or nullptr.
const OptionRow* find_option(std::string_view name);

// Parses argv. On a bad option returns the message to print on standard
// error (the caller adds the usage hint and exits 2).
std::optional<std::string> parse_options(int argc, char** argv, Options& options);
// What two programs side by side cannot do that the options ask (parse_options
// asks it too; the app again when the script makes the run two).
std::optional<std::string> compare_problem(const Options& options);

// What the command line asks that will not happen as written, one line
// each (the run goes on).
std::vector<std::string> option_warnings(const Options& options);

// Says "ready" on --ready-fd and closes it.
void say_ready(const Options& options);

// A whole number from 1 to `limit`, in decimal digits only.
std::optional<uint64_t> parse_whole_number(std::string_view text, uint64_t limit);
// --speed's value: 1 to max_speed_equivalent, or "max" (0).
std::optional<uint32_t> parse_speed(std::string_view text);

// The --help text.
std::string usage_text(const std::string& program);

// "HH:MM:SS[.fraction]" to timer input cycles since midnight.
std::optional<uint64_t> parse_clock(const std::string& text);

// Looks per second that "--speed max" stands for where a number is needed.
inline constexpr uint32_t max_speed_equivalent = 1000000;

}  // namespace anglestep
