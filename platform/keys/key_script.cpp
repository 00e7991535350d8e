#include "platform/keys/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "platform/command_line/command_line_texts.h"
#include "platform/control/quit_signals.h"
#include "platform/keys/bios_keys.h"
#include "platform/text/cp437.h"
#include "platform/text/printable.h"

namespace anglestep {
namespace {

constexpr uint64_t max_idle_looks = 1000000000000ull;
// Keeps virtual time far from wrapping however many waits a script holds.
constexpr uint64_t max_wait_seconds = 1000000000ull;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The part of s before a "#" comment, trimmed.
std::string_view before_comment(std::string_view s) { return trim(s.substr(0, s.find('#'))); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Script text in a message: escaped, and short even when the line is not.
std::string quoted(std::string_view s) { return quoted_excerpt(s); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What follows a closed string or a file name in quotes: blanks and perhaps
// a comment, nothing else.
bool only_comment_left(std::string_view rest, std::string& message) {
  rest = before_comment(rest);
  if (rest.empty()) return true;
  message = fill(command_line_texts().script_after_quote, {quoted(rest)});
  return false;
}

// The text of a double-quoted string at the start of s (its opening quote
// included); `rest` is what follows the closing quote. Typed text takes all
// the escapes and becomes code page 437 bytes; otherwise only \" and \\ are
// escapes and the bytes stay as they are.
bool parse_quoted(std::string_view s, bool typed_text, std::string& bytes, std::string_view& rest,
                  std::string& message) {
  size_t i = 1;
  while (true) {
    if (i >= s.size()) {
      message = command_line_texts().script_no_closing_quote;
      return false;
    }
    const char c = s[i];
    if (c == '"') break;
    if (c == '\\') {
      if (i + 1 >= s.size()) {
        message = command_line_texts().script_no_closing_quote;
        return false;
      }
      const char e = s[i + 1];
      i += 2;
      if (e == '"' || e == '\\') {
        bytes.push_back(e);
        continue;
      }
      if (typed_text) {
        if (e == 't') { bytes.push_back('\t'); continue; }
        if (e == 'r') { bytes.push_back('\r'); continue; }
        if (e == 'e') { bytes.push_back('\x1B'); continue; }
        if (e == 'b') { bytes.push_back('\b'); continue; }
        if (e == 'x') {
          const int high = i < s.size() ? hex_value(s[i]) : -1;
          const int low = i + 1 < s.size() ? hex_value(s[i + 1]) : -1;
          if (high < 0 || low < 0) {
            message = command_line_texts().script_hex_digits;
            return false;
          }
          bytes.push_back(static_cast<char>(high * 16 + low));
          i += 2;
          continue;
        }
      }
      message = fill(command_line_texts().script_unknown_escape, {quoted(std::string("\\") + e)});
      return false;
    }
    // Anything else stands for itself. In typed text, UTF-8 beyond ASCII
    // is the code page 437 character it names; a file name is kept as bytes.
    const auto lead = static_cast<unsigned char>(c);
    if (lead < 0x80 || !typed_text) {
      bytes.push_back(c);
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    size_t end = i + 1;
    while (end < s.size() && end < i + length && (static_cast<unsigned char>(s[end]) & 0xC0u) == 0x80u) ++end;
    // A whole sequence of the length its lead byte promises, decoding to one
    // character (a bad lead or an overlong form decodes to nothing).
    const std::u32string decoded = end == i + length ? decode_utf8(s.substr(i, length)) : std::u32string();
    if (decoded.size() != 1) {
      message = command_line_texts().script_not_utf8;
      return false;
    }
    const std::optional<uint8_t> byte = cp437_from_unicode(decoded[0]);
    if (!byte) {
      message = fill(command_line_texts().script_not_cp437, {quoted(s.substr(i, end - i))});
      return false;
    }
    bytes.push_back(static_cast<char>(*byte));
    i = end;
  }
  rest = s.substr(i + 1);
  return true;
}

bool parse_type(std::string_view args, ScriptStep& step, std::string& message) {
  args = trim(args);
  if (args.empty() || args.front() != '"') {
    message = args.empty() || args.front() == '#' ? command_line_texts().script_type_needs_text
                                                  : command_line_texts().script_type_quotes;
    return false;
  }
  std::string bytes;
  std::string_view rest;
  if (!parse_quoted(args, true, bytes, rest, message)) return false;
  if (!only_comment_left(rest, message)) return false;
  for (char c : bytes) step.keys.push_back({bios_keystroke_for_character(static_cast<uint8_t>(c)), false});
  return true;
}

bool parse_key_name(std::string_view token, ScriptKey& key, std::string& message) {
  const std::string name = lower(token);
  std::string_view rest = name;
  KeyModifiers mods;
  while (true) {
    if (rest.substr(0, 6) == "shift+") {
      mods.shift = true;
      rest.remove_prefix(6);
    } else if (rest.substr(0, 5) == "ctrl+") {
      mods.ctrl = true;
      rest.remove_prefix(5);
    } else if (rest.substr(0, 4) == "alt+") {
      mods.alt = true;
      rest.remove_prefix(4);
    } else {
      break;
    }
  }
  if (rest.empty()) {
    message = fill(command_line_texts().script_no_key_after_modifiers, {quoted(token)});
    return false;
  }
  if (rest == "break") {
    // The keyboard handler takes Break only with Ctrl alone; anything else
    // would reach the BIOS, which has no keystroke for it.
    if (!mods.ctrl || mods.shift || mods.alt) {
      message = fill(command_line_texts().script_break_only_ctrl, {quoted(token)});
      return false;
    }
    key.is_break = true;
    return true;
  }
  if (!bios_keystroke(rest, {})) {
    message = fill(command_line_texts().script_unknown_key, {quoted(token)});
    return false;
  }
  const std::optional<KeyStroke> stroke = bios_keystroke(rest, mods);
  if (!stroke) {
    message = fill(command_line_texts().script_no_keystroke, {quoted(token)});
    return false;
  }
  key.stroke = *stroke;
  return true;
}

bool parse_key(std::string_view args, ScriptStep& step, std::string& message) {
  args = before_comment(args);
  if (args.empty()) {
    message = command_line_texts().script_key_needs_name;
    return false;
  }
  size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && is_blank(args[i])) ++i;
    size_t end = i;
    while (end < args.size() && !is_blank(args[end])) ++end;
    if (end > i) {
      ScriptKey key;
      if (!parse_key_name(args.substr(i, end - i), key, message)) return false;
      step.keys.push_back(key);
    }
    i = end;
  }
  return true;
}

// The single argument of a command, or the error for none (`needs`) or
// more than one (`only`).
bool single_argument(std::string_view args, const char* needs, const char* only, std::string_view& arg,
                     std::string& message) {
  arg = before_comment(args);
  if (arg.empty()) {
    message = needs;
    return false;
  }
  for (char c : arg)
    if (is_blank(c)) {
      message = only;
      return false;
    }
  return true;
}

bool parse_idle(std::string_view args, ScriptStep& step, std::string& message) {
  std::string_view arg;
  const CommandLineTexts& t = command_line_texts();
  if (!single_argument(args, t.script_idle_needs, t.script_idle_only, arg, message)) return false;
  uint64_t looks = 0;
  for (char c : arg) {
    if (c < '0' || c > '9') {
      message = fill(t.script_idle_whole, {quoted(arg)});
      return false;
    }
    looks = looks * 10 + static_cast<uint64_t>(c - '0');
    if (looks > max_idle_looks) {
      message = t.script_idle_limit;
      return false;
    }
  }
  step.looks = looks;
  return true;
}

bool parse_wait(std::string_view args, ScriptStep& step, std::string& message) {
  std::string_view arg;
  const CommandLineTexts& t = command_line_texts();
  if (!single_argument(args, t.script_wait_needs, t.script_wait_only, arg, message)) return false;
  const size_t point = arg.find('.');
  const std::string_view whole = arg.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : arg.substr(point + 1);
  bool digits_only = !(whole.empty() && fraction.empty());
  for (char c : whole) digits_only = digits_only && c >= '0' && c <= '9';
  for (char c : fraction) digits_only = digits_only && c >= '0' && c <= '9';
  if (!digits_only) {
    message = fill(t.script_wait_number, {quoted(arg)});
    return false;
  }
  uint64_t seconds = 0;
  for (char c : whole) {
    seconds = seconds * 10 + static_cast<uint64_t>(c - '0');
    if (seconds > max_wait_seconds) {
      message = t.script_wait_limit;
      return false;
    }
  }
  // The fraction times the input clock, exactly: long multiplication from
  // the last digit; the carry out is the whole cycles, the first digit left
  // decides the rounding (halves go up).
  uint64_t carry = 0;
  uint64_t first_digit = 0;
  for (size_t k = fraction.size(); k-- > 0;) {
    const uint64_t v = static_cast<uint64_t>(fraction[k] - '0') * timer_input_hz + carry;
    first_digit = v % 10;
    carry = v / 10;
  }
  const uint64_t cycles = seconds * timer_input_hz + carry + (first_digit >= 5 ? 1 : 0);
  if (seconds == max_wait_seconds && cycles > seconds * timer_input_hz) {
    message = t.script_wait_limit;
    return false;
  }
  step.wait_cycles = cycles;
  return true;
}

bool parse_shot(std::string_view args, ScriptStep& step, std::string& message) {
  args = trim(args);
  if (!args.empty() && args.front() == '"') {
    // Quotes let a name hold "#" or end in blanks.
    std::string name;
    std::string_view rest;
    if (!parse_quoted(args, false, name, rest, message)) return false;
    if (!only_comment_left(rest, message)) return false;
    step.file = name;
  } else {
    step.file = std::string(before_comment(args));
  }
  if (step.file.empty()) {
    message = command_line_texts().script_shot_needs_name;
    return false;
  }
  return true;
}

bool parse_side(std::string_view args, ScriptStep& step, std::string& message) {
  std::string_view arg;
  const CommandLineTexts& t = command_line_texts();
  if (!single_argument(args, t.script_side_values, t.script_side_values, arg, message)) return false;
  if (arg == "left") step.side = ScriptSide::left;
  else if (arg == "right") step.side = ScriptSide::right;
  else if (arg == "both") step.side = ScriptSide::both;
  else {
    message = t.script_side_values;
    return false;
  }
  return true;
}

struct Command {
  std::string_view name;
  ScriptStep::Kind kind;
  bool (*parse)(std::string_view args, ScriptStep& step, std::string& message);
};

constexpr Command commands[] = {
    {"type", ScriptStep::Kind::keys, parse_type}, {"key", ScriptStep::Kind::keys, parse_key},
    {"idle", ScriptStep::Kind::idle, parse_idle}, {"wait", ScriptStep::Kind::wait, parse_wait},
    {"shot", ScriptStep::Kind::shot, parse_shot}, {"side", ScriptStep::Kind::side, parse_side},
};

bool parse_line(std::string_view line, ScriptStep& step, bool& is_step, std::string& message) {
  line = trim(line);
  is_step = false;
  if (line.empty() || line.front() == '#') return true;
  size_t end = 0;
  while (end < line.size() && !is_blank(line[end]) && line[end] != '#') ++end;
  const std::string_view command = line.substr(0, end);
  is_step = true;
  for (const Command& known : commands) {
    if (known.name != command) continue;
    step.kind = known.kind;
    return known.parse(line.substr(end), step, message);
  }
  message = fill(command_line_texts().script_unknown_command, {quoted(command)});
  return false;
}

}  // namespace

bool parse_key_script(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error) {
  std::vector<ScriptStep> parsed;
  int number = 0;
  size_t start = 0;
  // An editor's byte-order mark is no command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start < text.size()) {
    // Lines end in LF, CR LF or a lone CR, whatever system wrote the file.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const size_t next = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    ++number;
    ScriptStep step;
    step.line = number;
    bool is_step = false;
    std::string message;
    if (!parse_line(text.substr(start, end - start), step, is_step, message)) {
      error = {number, message};
      return false;
    }
    if (is_step) parsed.push_back(std::move(step));
    start = next;
  }
  steps = std::move(parsed);
  return true;
}

std::string key_script_place(const std::string& name, int line) {
  const CommandLineTexts& t = command_line_texts();
  const std::string script = name.empty() ? t.script_unnamed : name == "-" ? t.script_stdin : printable_path(name);
  return fill(t.script_place, {script, std::to_string(line)});
}

bool read_key_script(const std::string& name, std::string& text, std::string& error) {
  const CommandLineTexts& t = command_line_texts();
  const std::string named = name == "-" ? t.script_named_stdin : fill(t.script_named, {printable_path(name)});
  const bool from_stdin = name == "-";
  const int fd = from_stdin ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = fill(t.script_cannot_read, {named, from_stdin ? t.script_closed : std::strerror(errno)});
    return false;
  }
  auto refuse = [&](const std::string& why) {
    if (!from_stdin) ::close(fd);
    error = fill(t.script_cannot_read, {named, why});
    return false;
  };
  if (from_stdin && (::fcntl(0, F_GETFL) & O_ACCMODE) == O_WRONLY) return refuse(t.script_closed);
  if (S_ISDIR(st.st_mode)) return refuse(t.is_folder);
  const std::string too_large = fill(t.script_too_large, {std::to_string(max_key_script_bytes >> 20)});
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > max_key_script_bytes) return refuse(too_large);
  // A pipe may keep the run waiting for its writer: a quit signal must still
  // end it. The signals are held but while ppoll() waits, so that one cannot
  // slip in between the look at the flag and the wait.
  sigset_t quit_set, before;
  sigemptyset(&quit_set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quit_set, sig);
  sigprocmask(SIG_BLOCK, &quit_set, &before);
  // A device or a pipe tells no size: read no more than the limit and one byte.
  std::string read;
  std::string why;
  char chunk[1 << 16];
  while (why.empty()) {
    if (quit_signal_received()) {
      why = t.script_interrupted;
      break;
    }
    pollfd p{fd, POLLIN, 0};
    if (::ppoll(&p, 1, nullptr, &before) < 0) {
      if (errno != EINTR) why = std::strerror(errno);
      continue;
    }
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    read.append(chunk, static_cast<size_t>(n));
    if (read.size() > max_key_script_bytes) why = too_large;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!why.empty()) return refuse(why);
  if (!from_stdin) ::close(fd);
  text = std::move(read);
  return true;
}

}  // namespace anglestep
