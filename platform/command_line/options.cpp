/*
 * Turns the command line into an Options through one table, whose rows hold an option's name,
 * kind, backends and a setter that checks and stores its value. parse_options walks argv, finds
 * the row, lets its kind decide whether a value is wanted, and stops at the first problem, so
 * Options may then be partly filled. Rules that join several options wait until the loop is done,
 * because options may come in any order. The same table gives --help its lines, and the number and
 * clock parsers below serve the setters.
 */
#include "platform/command_line/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/printable.h"

namespace anglestep {

// Whole seconds and the fraction are turned into cycles apart, so that only the fraction goes
// through floating point. "00:00:01.5" gives 1193180 + 596590 = 1789770.
std::optional<uint64_t> parse_clock(const std::string& text) {
  // HH:MM:SS[.fraction]
  unsigned h = 0, m = 0, s = 0;
  size_t i = 0;
  // Reads exactly two digits at i and moves i past them, so "9:05:00" is refused. The limit itself
  // is out of range: hour 23 passes, 24 does not.
  auto field = [&](unsigned& out, unsigned limit) {
    if (i + 2 > text.size() || !std::isdigit((unsigned char)text[i]) ||
        !std::isdigit((unsigned char)text[i + 1]))
      return false;
    out = (text[i] - '0') * 10 + (text[i + 1] - '0');
    i += 2;
    return out < limit;
  };
  // The order matters: each field moves i to its colon, and the length is checked before text[i++]
  // reads and skips it.
  if (!field(h, 24) || i >= text.size() || text[i++] != ':' || !field(m, 60) ||
      i >= text.size() || text[i++] != ':' || !field(s, 60))
    return std::nullopt;
  long double fraction = 0;
  if (i < text.size()) {
    // After the seconds only a point may follow, with at least one digit behind it: "12:00:00." is
    // refused.
    if (text[i++] != '.' || i == text.size()) return std::nullopt;
    long double scale = 0.1L;
    for (; i < text.size(); ++i) {
      if (!std::isdigit((unsigned char)text[i])) return std::nullopt;
      fraction += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  const uint64_t whole = (uint64_t(h) * 3600 + m * 60 + s) * 1193180ull;
  // Adding a half before the cast rounds to the nearest cycle, where the cast alone would cut
  // down.
  return whole + static_cast<uint64_t>(fraction * 1193180.0L + 0.5L);
}

// Twelve digits at most keep v far below the 64-bit limit, so the sum cannot overflow before it is
// compared. Leading zeros count towards the twelve: "007" is 7, but thirteen characters are
// refused whatever their value. Signs and spaces fail as non-digits, and 0 is refused too.
std::optional<uint64_t> parse_whole_number(std::string_view text, uint64_t limit) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    if (!std::isdigit((unsigned char)c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v == 0 || v > limit) return std::nullopt;
  return v;
}

// 0 can stand for "max" because a typed "0" is refused by parse_whole_number. The limit of 1000000
// makes the cast to 32 bits lossless.
std::optional<uint32_t> parse_speed(std::string_view text) {
  if (text == "max") return 0;
  const auto n = parse_whole_number(text, max_speed_equivalent);
  if (!n) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

namespace {

using Problem = std::optional<std::string>;

// On failure `out` keeps what it held.
bool parse_count(std::string_view text, uint64_t limit, uint64_t& out) {
  const auto n = parse_whole_number(text, limit);
  if (n) out = *n;
  return n.has_value();
}

// A whole number from 1 to `limit` into `out`, or `range` said.
template <typename T>
Problem count_into(const std::string* v, uint64_t limit, T& out, const char* range) {
  // The number is checked at full width before it is narrowed to T, so the field changes only when
  // the value is in range; each limit passed in must fit T.
  uint64_t n = 0;
  if (!v || !parse_count(*v, limit, n)) return std::string(range);
  out = static_cast<T>(n);
  return std::nullopt;
}

constexpr unsigned window = option_for_window, headless = option_for_headless, page = option_for_page;

// One row an option, in the order --help lists them. A flag's setter gets
// no value; a file's, a name that is not empty.
constexpr OptionRow option_rows[] = {
    {"--help", "-h", OptionKind::flag, window | headless, &CommandLineTexts::option_help,
     [](const std::string*, Options& o) -> Problem { o.help = true; return std::nullopt; }},
    {"--version", "", OptionKind::flag, window | headless, &CommandLineTexts::option_version,
     [](const std::string*, Options& o) -> Problem { o.version = true; return std::nullopt; }},
    {"--scale", "", OptionKind::value, window, &CommandLineTexts::option_scale,
     [](const std::string* v, Options& o) -> Problem {
       o.given.scale = true;
       return count_into(v, 16, o.scale, command_line_texts().scale_range);
     }},
    {"--fullscreen", "", OptionKind::flag, window, &CommandLineTexts::option_fullscreen,
     [](const std::string*, Options& o) -> Problem { o.fullscreen = o.given.fullscreen = true; return std::nullopt; }},
    {"--fill", "", OptionKind::flag, window, &CommandLineTexts::option_fill,
     [](const std::string*, Options& o) -> Problem { o.fill = o.given.fill = true; return std::nullopt; }},
    {"--readout-strip", "", OptionKind::flag, window, &CommandLineTexts::option_readout_strip,
     [](const std::string*, Options& o) -> Problem {
       o.readout_strip = o.given.readout_strip = true;
       return std::nullopt;
     }},
    {"--no-config", "", OptionKind::flag, window | headless, &CommandLineTexts::option_no_config,
     [](const std::string*, Options& o) -> Problem { o.no_config = true; return std::nullopt; }},
    {"--speed", "", OptionKind::value, window | headless | page, &CommandLineTexts::option_speed,
     [](const std::string* v, Options& o) -> Problem {
       const CommandLineTexts& t = command_line_texts();
       if (!v) return std::string(t.speed_missing);
       const auto speed = parse_speed(*v);
       if (!speed) return std::string(t.speed_range);
       o.speed = *speed;
       // Set only once the value has passed, and kept apart from speed itself, since a typed 2000
       // equals the default.
       o.given.speed = true;
       return std::nullopt;
     }},
    {"--speaker", "", OptionKind::value, window | headless | page, &CommandLineTexts::option_speaker,
     [](const std::string* v, Options& o) -> Problem {
       if (!v || (*v != "raw" && *v != "cone")) return std::string(command_line_texts().speaker_values);
       // "cone" stores false, so the last --speaker on the line wins.
       o.raw_speaker = *v == "raw";
       return std::nullopt;
     }},
    {"--script", "", OptionKind::file, window | headless, &CommandLineTexts::option_script,
     [](const std::string* v, Options& o) -> Problem { o.script = *v; return std::nullopt; }},
    {"--lessons", "", OptionKind::flag, window | headless, &CommandLineTexts::option_lessons,
     [](const std::string*, Options& o) -> Problem { o.list_lessons = true; return std::nullopt; }},
    {"--lesson", "", OptionKind::value, window | headless, &CommandLineTexts::option_lesson,
     [](const std::string* v, Options& o) -> Problem {
       // A value row lets an empty string through to its setter, unlike a file row, so "--lesson="
       // has to be caught here; an empty lesson later means none was given.
       if (!v || v->empty()) return std::string(command_line_texts().lesson_needs_name);
       o.lesson = *v;
       return std::nullopt;
     }},
    {"--headless", "", OptionKind::flag, headless, &CommandLineTexts::option_headless,
     [](const std::string*, Options& o) -> Problem { o.headless = true; return std::nullopt; }},
    {"--shot", "", OptionKind::file, headless, &CommandLineTexts::option_shot,
     [](const std::string* v, Options& o) -> Problem { o.shot = *v; return std::nullopt; }},
    {"--notes", "", OptionKind::file, headless, &CommandLineTexts::option_notes,
     [](const std::string* v, Options& o) -> Problem { o.notes = *v; return std::nullopt; }},
    {"--audio", "", OptionKind::file, headless, &CommandLineTexts::option_audio,
     [](const std::string* v, Options& o) -> Problem { o.audio = *v; return std::nullopt; }},
    {"--readout", "", OptionKind::file, headless, &CommandLineTexts::option_readout,
     [](const std::string* v, Options& o) -> Problem { o.readout = *v; return std::nullopt; }},
    // The window keeps the real time of day: the clock is the headless
    // run's, and the window lets it be.
    {"--clock", "", OptionKind::value, headless | window, &CommandLineTexts::option_clock,
     [](const std::string* v, Options& o) -> Problem {
       const CommandLineTexts& t = command_line_texts();
       if (!v) return std::string(t.clock_missing);
       const auto c = parse_clock(*v);
       if (!c) return fill(t.clock_bad, {*v});
       o.clock_cycles = *c;
       return std::nullopt;
     }},
    {"--ready-fd", "", OptionKind::value, window | headless, &CommandLineTexts::option_ready_fd,
     [](const std::string* v, Options& o) -> Problem {
       const CommandLineTexts& t = command_line_texts();
       uint64_t n = 0;
       // parse_count refuses 0 and the last test refuses 1 and 2, which keeps the standard streams
       // out. The upper limit makes the casts to int lossless.
       if (!v || !parse_count(*v, 1u << 20, n) || n < 3) return std::string(t.ready_fd_number);
       // F_GETFD only asks about the descriptor and fails when it is not open, so a wrong number
       // is reported before the run starts, not when say_ready writes.
       if (::fcntl(static_cast<int>(n), F_GETFD) < 0) return fill(t.ready_fd_closed, {*v});
       o.ready_fd = static_cast<int>(n);
       return std::nullopt;
     }},
    {"--gif", "", OptionKind::file, window | headless, &CommandLineTexts::option_gif,
     [](const std::string* v, Options& o) -> Problem { o.gif = *v; return std::nullopt; }},
    {"--gif-fps", "", OptionKind::value, window | headless, &CommandLineTexts::option_gif_fps,
     [](const std::string* v, Options& o) -> Problem {
       return count_into(v, 50, o.gif_fps, command_line_texts().gif_fps_range);
     }},
    {"--gif-steps", "", OptionKind::value, window | headless, &CommandLineTexts::option_gif_steps,
     [](const std::string* v, Options& o) -> Problem {
       // Remembered for option_warnings, which could not tell a typed 100 from the default.
       o.gif_steps_given = true;
       return count_into(v, max_speed_equivalent, o.gif_steps, command_line_texts().gif_steps_range);
     }},
    {"--gif-once", "", OptionKind::flag, window | headless, &CommandLineTexts::option_gif_once,
     [](const std::string*, Options& o) -> Problem { o.gif_once = true; return std::nullopt; }},
    {"--record-keys", "", OptionKind::file, window, &CommandLineTexts::option_record_keys,
     [](const std::string* v, Options& o) -> Problem { o.record_keys = *v; return std::nullopt; }},
    {"--quiet", "", OptionKind::flag, window | headless, &CommandLineTexts::option_quiet,
     [](const std::string*, Options& o) -> Problem { o.quiet = true; return std::nullopt; }},
    // Two programs side by side; an option naming a side means two.
    {"--compare", "", OptionKind::flag, window | headless, &CommandLineTexts::option_compare,
     [](const std::string*, Options& o) -> Problem { o.compare = true; return std::nullopt; }},
    {"--compare-with", "", OptionKind::value, window | headless, &CommandLineTexts::option_compare_with,
     [](const std::string* v, Options& o) -> Problem {
       if (!v || (*v != "nl" && *v != "en")) return std::string(command_line_texts().compare_with_values);
       o.compare = true;
       o.compare_with = *v;
       return std::nullopt;
     }},
    {"--script-right", "", OptionKind::file, headless, &CommandLineTexts::option_script_right,
     [](const std::string* v, Options& o) -> Problem { o.script_right = *v; o.compare = true; return std::nullopt; }},
    {"--shot-left", "", OptionKind::file, headless, &CommandLineTexts::option_shot_left,
     [](const std::string* v, Options& o) -> Problem { o.shot_left = *v; o.compare = true; return std::nullopt; }},
    {"--shot-right", "", OptionKind::file, headless, &CommandLineTexts::option_shot_right,
     [](const std::string* v, Options& o) -> Problem { o.shot_right = *v; o.compare = true; return std::nullopt; }},
};

// Names match in full, with no shortened forms. Without the test for an empty alias, an empty
// argument would match --version, the first row that has none.
const OptionRow* row_named(std::string_view arg) {
  for (const OptionRow& row : option_rows)
    if (row.name == arg || (!row.alias.empty() && row.alias == arg)) return &row;
  return nullptr;
}

}  // namespace

std::span<const OptionRow> option_table() { return option_rows; }

const OptionRow* find_option(std::string_view name) { return row_named(name); }

std::optional<std::string> parse_options(int argc, char** argv, Options& o) {
  const CommandLineTexts& t = command_line_texts();
  // The window's options given, each once, in the order given.
  std::vector<std::string_view> window_only;
  bool headless_output = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    bool has_value = false;
    // Only the first '=' splits, so "--gif=a=b.gif" names the file "a=b.gif". A short form is left
    // whole: "-h=1" is an unknown option.
    if (arg.substr(0, 2) == "--") {
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        // The value is taken before arg is cut; afterwards eq + 1 would lie beyond its end and
        // substr would throw.
        value = std::string(arg.substr(eq + 1));
        arg = arg.substr(0, eq);
        has_value = true;
      }
    }
    const OptionRow* row = row_named(arg);
    if (!row) return fill(t.unknown_option, {quoted_excerpt(arg)});
    if (row->kind == OptionKind::flag) {
      // "--headless=no" must not turn the headless mode on.
      if (has_value) return fill(t.takes_no_value, {arg});
    } else if (!has_value && i + 1 < argc) {
      // The next argument is taken whatever it looks like: "--script -" works, and "--shot
      // --quiet" names a file "--quiet". At the end of the line has_value stays false and the
      // setter gets nullptr.
      value = argv[++i];
      has_value = true;
    }
    // File setters dereference their value unchecked, so this test has to come before the call.
    if (row->kind == OptionKind::file && (!has_value || value.empty())) return fill(t.needs_file_name, {arg});
    if (auto problem = row->set(has_value ? &value : nullptr, o)) return problem;
    // Collected, not refused at once, because --headless may still follow.
    if (!(row->backends & option_for_headless) &&
        std::find(window_only.begin(), window_only.end(), row->name) == window_only.end())
      window_only.push_back(row->name);
    if (!(row->backends & option_for_window)) headless_output = headless_output || row->kind == OptionKind::file;
  }
  if (!o.lesson.empty() && !o.script.empty()) return t.lesson_or_script;
  if (o.headless && !window_only.empty()) {
    std::string named(window_only.front());
    // Two options become the first name, and_word and the second, and the whole goes in as a
    // single %1.
    for (size_t k = 1; k < window_only.size(); ++k) named += t.and_word + std::string(window_only[k]);
    return fill(t.window_only, {named});
  }
  // The window has no such outputs: better a word now than a file missing later.
  if (!o.headless && !o.help && !o.version && !o.script_right.empty()) return t.script_right_window;
  // --script-right is a headless-only file too, so its own message has to be tried before this
  // general one.
  if (!o.headless && !o.help && !o.version && headless_output) return t.headless_only;
  return compare_problem(o);
}

// Rests on o.compare, however it was set: "--headless --shot-left a.png --audio b.wav" is refused
// though --compare was not typed.
std::optional<std::string> compare_problem(const Options& o) {
  if (o.compare && (!o.audio.empty() || !o.notes.empty())) return std::string(command_line_texts().compare_no_sound);
  return std::nullopt;
}

// Speed is 0 only for "max", where the GIF counts looks; at a numbered speed a given --gif-steps
// has no effect and earns the warning.
std::vector<std::string> option_warnings(const Options& o) {
  std::vector<std::string> warnings;
  // Not refused: a script may go to full speed part way.
  if (o.gif_steps_given && o.speed != 0) warnings.push_back(command_line_texts().gif_steps_unused);
  return warnings;
}

// An interrupted write is tried again; another error ends the loop and the descriptor is closed
// all the same. Call it once: ready_fd keeps its number after the close, and that number may by
// then belong to another file.
void say_ready(const Options& options) {
  if (options.ready_fd < 0) return;
  // Whoever waits may have gone; that is no reason to stop the run.
  while (::write(options.ready_fd, "ready\n", 6) < 0 && errno == EINTR) {
  }
  ::close(options.ready_fd);
}

std::string usage_text(const std::string& program) {
  const CommandLineTexts& t = command_line_texts();
  std::string text = t.usage;
  // row.help points to a member, so the same row picks its lines from whichever edition's table is
  // linked.
  for (const OptionRow& row : option_rows) text += t.*row.help;
  // Filled after joining, so %1 stands for the program's name in the option lines as well.
  return fill(text + t.usage_end, {program});
}

}  // namespace anglestep
