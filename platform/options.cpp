/*
 * Turns the command line into an Options, or into a message about the first mistake found, and
 * holds the help text and the ready signal. parse_options() walks the arguments once, leaving
 * numbers to parse_count() and the time of day to parse_clock(); what depends on the whole line,
 * such as window options beside --headless, is judged after the loop. On an error the Options
 * keeps what was set before it. say_ready() later uses the descriptor that --ready-fd stored
 * there.
 */
#include "platform/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/printable.h"

namespace anglestep {

// Gives the time since midnight in timer input cycles, or nothing when the text has another form
// or a field is out of range. 12:00:00 gives 43200 * 1193180 = 51545376000.
std::optional<uint64_t> parse_clock(const std::string& text) {
  // HH:MM:SS[.fraction]
  unsigned h = 0, m = 0, s = 0;
  size_t i = 0;
  // Reads exactly two digits at i and steps past them, so "9:05:00" is refused: its second
  // character is no digit. The length is tested before either character is read, and the casts
  // keep negative char values away from isdigit.
  auto field = [&](unsigned& out, unsigned limit) {
    if (i + 2 > text.size() || !std::isdigit((unsigned char)text[i]) ||
        !std::isdigit((unsigned char)text[i + 1]))
      return false;
    out = (text[i] - '0') * 10 + (text[i + 1] - '0');
    i += 2;
    return out < limit;
  };
  // The order matters, since each field and each text[i++] moves i on for the next test: for
  // 12:00:00 it stands at 2, 3, 5, 6 and finally 8.
  if (!field(h, 24) || i >= text.size() || text[i++] != ':' || !field(m, 60) ||
      i >= text.size() || text[i++] != ':' || !field(s, 60))
    return std::nullopt;
  long double fraction = 0;
  if (i < text.size()) {
    // Whatever follows the seconds must be a point with at least one digit after it; "12:00:00."
    // is refused.
    if (text[i++] != '.' || i == text.size()) return std::nullopt;
    long double scale = 0.1L;
    // Each digit counts a tenth of the one before: .25 adds 2 * 0.1 and 5 * 0.01, which comes to
    // 298295 cycles.
    for (; i < text.size(); ++i) {
      if (!std::isdigit((unsigned char)text[i])) return std::nullopt;
      fraction += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  // The widened hour makes the whole sum 64-bit; a time late in the day has far more cycles than
  // 32 bits hold.
  const uint64_t whole = (uint64_t(h) * 3600 + m * 60 + s) * 1193180ull;
  // The cast cuts off, so the added half rounds to the nearest cycle: .0000005 is about 0.6 of a
  // cycle and counts as 1.
  return whole + static_cast<uint64_t>(fraction * 1193180.0L + 0.5L);
}

namespace {

// Accepts plain decimal digits for a number from 1 to `limit`; a sign, a blank or zero fails,
// while leading zeros pass. `out` is written only on success.
bool parse_count(std::string_view text, uint64_t limit, uint64_t& out) {
  // Twelve digits stay below 10^12, so the sum in the loop cannot overflow before it is compared
  // with the limit.
  if (text.empty() || text.size() > 12) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (!std::isdigit((unsigned char)c)) return false;
    v = v * 10 + (c - '0');
  }
  if (v == 0 || v > limit) return false;
  out = v;
  return true;
}

}  // namespace

// Returns the message to show, or nothing when all went well. An option given twice keeps its last
// value.
std::optional<std::string> parse_options(int argc, char** argv, Options& o) {
  // Window options seen so far, by name. They are compared with --headless after the loop, so it
  // does not matter which comes first.
  std::vector<std::string> window_only;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    bool has_value = false;
    if (arg.substr(0, 2) == "--") {
      // Only the first '=' splits, so --script=a=b names the file "a=b". A single-dash argument is
      // not split, and -h=1 ends as an unknown option.
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        value = std::string(arg.substr(eq + 1));
        arg = arg.substr(0, eq);
        has_value = true;
      }
    }
    // Fetches the option's value: the part after '=' if there was one, even when empty, else the
    // next argument. Raising i here makes the outer loop pass over that argument. It is taken
    // whatever it looks like, which lets "--script -" name standard input.
    auto need = [&](std::string& out) -> bool {
      if (has_value) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // A new option without a value belongs in this list as well as in the chain below; left out of
    // it, the option would silently accept "=value".
    const bool is_flag = arg == "--help" || arg == "-h" || arg == "--version" || arg == "--headless" ||
                         arg == "--fullscreen" || arg == "--gif-once" || arg == "--quiet" ||
                         arg == "--readout-strip";
    // "--headless=no" must not turn the headless mode on.
    if (is_flag && has_value) return std::string(arg) + " takes no value";
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--readout-strip") {
      o.readout_strip = true;
      window_only.push_back("--readout-strip");
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
      window_only.push_back("--fullscreen");
    } else if (arg == "--ready-fd") {
      uint64_t n = 0;
      // Numbers 0 to 2 are the standard streams, and say_ready() closes the descriptor it is
      // given.
      if (!need(v) || !parse_count(v, 1u << 20, n) || n < 3)
        return "--ready-fd takes a descriptor number from 3 up";
      // Asked now, before the run opens anything: a number that is free here could later belong to
      // one of the run's own files, and the ready line would land in it.
      if (::fcntl(static_cast<int>(n), F_GETFD) < 0) return "--ready-fd " + v + ": no such open descriptor";
      o.ready_fd = static_cast<int>(n);
    } else if (arg == "--shot" || arg == "--script" || arg == "--notes" || arg == "--audio" || arg == "--gif" ||
               arg == "--record-keys" || arg == "--readout") {
      // The choice below ends in record_keys for whatever is not named before it, so an option
      // added to the condition above needs its own arm there.
      if (!need(v) || v.empty()) return std::string(arg) + " needs a file name";
      (arg == "--shot"      ? o.shot
       : arg == "--script"  ? o.script
       : arg == "--notes"   ? o.notes
       : arg == "--audio"   ? o.audio
       : arg == "--gif"     ? o.gif
       : arg == "--readout" ? o.readout
                            : o.record_keys) = v;
    } else if (arg == "--gif-fps") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, 50, n)) return "--gif-fps takes a whole number of frames a second from 1 to 50";
      o.gif_fps = static_cast<int>(n);
    } else if (arg == "--gif-steps") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, max_speed_equivalent, n))
        return "--gif-steps takes a whole number of walk steps from 1 to 1000000";
      o.gif_steps = n;
    } else if (arg == "--gif-once") {
      o.gif_once = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--scale") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, 16, n)) return "--scale takes a whole number from 1 to 16";
      o.scale = static_cast<int>(n);
      window_only.push_back("--scale");
    } else if (arg == "--speed") {
      uint64_t n = 0;
      if (!need(v)) return "--speed takes a number of looks per second, or max";
      // Speed 0 stands for max. It cannot be typed as a number, because parse_count() refuses
      // zero.
      if (v == "max") o.speed = 0;
      else if (parse_count(v, max_speed_equivalent, n)) o.speed = static_cast<uint32_t>(n);
      else return "--speed takes a whole number from 1 to 1000000, or max";
    } else if (arg == "--clock") {
      if (!need(v)) return "--clock takes a time of day, HH:MM:SS[.fraction]";
      auto c = parse_clock(v);
      if (!c) return "--clock takes a time of day, HH:MM:SS[.fraction]: '" + v + "'";
      o.clock_cycles = *c;
    } else if (arg == "--speaker") {
      if (!need(v) || (v != "raw" && v != "cone")) return "--speaker takes raw or cone";
      // The test above left just the two words, so anything but raw here is cone.
      o.raw_speaker = v == "raw";
    } else {
      // Bare words come here too, as there are no positional arguments. A "=value" part is already
      // cut off, so --foo=1 is reported as --foo.
      return "unknown option " + quoted_excerpt(arg);
    }
  }
  // Added here because the branch that stores the file name is shared with options that headless
  // runs accept.
  if (!o.record_keys.empty()) window_only.push_back("--record-keys");
  if (o.headless && !window_only.empty()) {
    // With --scale 2 --fullscreen --headless the message begins "--scale and --fullscreen".
    // Repeats of the first name are left out, so --scale given twice is named once.
    std::string named = window_only.front();
    for (size_t k = 1; k < window_only.size(); ++k)
      if (window_only[k] != window_only[0]) named += " and " + window_only[k];
    return named + " (for the window) does not go with --headless";
  }
  // The window has no such outputs: better a word now than a file missing later.
  if (!o.headless && !o.help && !o.version &&
      (!o.shot.empty() || !o.notes.empty() || !o.audio.empty() || !o.readout.empty()))
    return "--shot, --notes, --audio and --readout go with --headless (in the window, Ctrl+F5 saves the "
           "picture)";
  return std::nullopt;
}

// Call it once at most: the descriptor is closed at the end, but the Options is const and still
// holds its number, which another file may get afterwards.
void say_ready(const Options& options) {
  // Negative means that no descriptor was asked for.
  if (options.ready_fd < 0) return;
  // Whoever waits may have gone; that is no reason to stop the run.
  while (::write(options.ready_fd, "ready\n", 6) < 0 && errno == EINTR) {
  }
  ::close(options.ready_fd);
}

// The raw string keeps backslashes and line breaks as they stand, and a closing parenthesis
// directly followed by a double quote would end it. Ranges such as 1 to 50 for --gif-fps are
// written out here, in the error message and in the parse_count() call, so a change must reach all
// three.
std::string usage_text(const std::string& program) {
  return "Usage: " + program + R"( [OPTION]...
A point walks around a circle in steps of the angle you type: a rational
step closes into a finite figure, an irrational one never repeats.

At the prompts: type the angular increment in degrees (0 ends the program),
then '.' for dots or anything else for radii. While the walk runs, SPACE
toggles between drawing and erasing; any other key asks for a new increment.

Options:
  --help              show this text and exit
  --version           show the version and exit
  --scale N           window scale, a whole number (default: 2, or the
                      largest that fits the desktop)
  --fullscreen        start in desktop full screen
  --readout-strip     start with the readout beside the picture (Ctrl+F6)
  --speed N|max       keyboard looks per second, one per walk step
                      (default 2000); max never waits
  --speaker raw|cone  the plain square wave, or (default) through a filter
                      like a small speaker cone
  --script FILE       feed the keyboard from a key script (- for standard
                      input); in a window the real keyboard takes over after it
  --headless          no window, no sound device: virtual time, and the run
                      ends when the script is used up
  --shot FILE.png     headless: save the picture as it stands at the end
                      (- for standard output, as for --notes and --audio)
  --notes FILE        headless: log every note as it starts, and every return
                      of the note player ("note T DIVISOR SOUNDED SILENT",
                      "return T"; T in player ticks of 2048 / 1193180 s)
  --audio FILE.wav    headless: the speaker's output, 48 kHz 16-bit mono
  --readout FILE      headless: each walk as JSON Lines, a "walk" record when
                      it begins (the typed angle as an exact fraction of a
                      turn) and an "end" record when it ends (steps, angle,
                      near returns, the gaps between its points)
  --clock HH:MM:SS[.f]  headless: the time of day at the start (12:00:00)
  --ready-fd N        write "ready" to the open descriptor N once the run is
                      set to go, then close it (for scripts that signal it)
  --gif FILE.gif      the run as an animated GIF, as the screen showed it
  --gif-fps N         its frames a second of the run's time, 1 to 50 (25)
  --gif-steps N       at --speed max, a frame every N walk steps (100)
  --gif-once          the GIF plays once instead of looping
  --record-keys FILE  window: write what reached the keyboard, with the
                      looks between keys, as a key script that --headless
                      --script FILE replays to the same picture
  --quiet             no progress line on the terminal during a headless run
Every output is written whole or not at all: beside its name, then moved
into place; a device, a FIFO or - (standard output) is written when due.

Keys in the window (they never reach the program):
  Alt+Enter           toggle full screen
  Ctrl+F5             save the picture as a PNG in the current folder
  Ctrl+F6             show, hide the readout beside the picture: why the
                      figure closes (the typed angle as a fraction of a
                      turn), the steps, the near returns and the gaps
  Ctrl+F7             start, stop recording a GIF in the current folder
  Ctrl+F11, Ctrl+F12  halve, double the speed (1 to 1000000; from max,
                      Ctrl+F11 gives 500000)
  Ctrl+Break          stop the program (Ctrl+Scroll Lock does the same)
  Pause               hold the program until the next key

Key script, one step a line ('#' starts a comment):
  type "TEXT"         the characters as keystrokes; escapes \" \\ \t
                      \r (Enter) \e (Esc) \b (Backspace) \xHH
  key NAME ...        one keystroke per name: a-z 0-9 space enter esc
                      backspace tab left right up down home end pgup pgdn
                      insert delete f1-f12 and - = [ ] ; ' ` \ , . /, each
                      optionally with shift+, ctrl+ or alt+; ctrl+break
                      is the break key
  idle N              N looks at the keyboard see no key
  wait SECONDS        looks see no key until that much virtual time passed
  shot FILE.png       save the picture as it stands

Environment: 87=N (software arithmetic), CGASNOWCHK=Y (no 640 x 480 display:
the run ends with error 5), VGA=Y, HERC, 101KEY.
Exit status: 0, or the error number after a run-time error report, 2 for
a bad option, key script or output file, or a failed write, and 128 + the
signal's number after SIGINT (130), SIGTERM (143) or SIGHUP (129).
)";
}

}  // namespace anglestep
