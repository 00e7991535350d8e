#include "platform/keys/key_script.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/bios_keys.h"
#include "platform/keys/key_script_form.h"
#include "platform/command_line/options.h"
#include "platform/text/cp437.h"
#include "platform/text/printable.h"

namespace anglestep {
namespace {

using namespace script_form;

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

// The text in double quotes that type and say take, into `out`.
bool parse_text_argument(std::string_view args, const char* needs, const char* quotes, std::string& out,
                         std::string& message) {
  args = trim(args);
  if (args.empty() || args.front() != '"') {
    message = args.empty() || args.front() == '#' ? needs : quotes;
    return false;
  }
  std::string_view rest;
  const size_t start = open_text(out);
  if (!parse_quoted(args, true, out, rest, message)) return false;
  close_text(out, start);
  return only_comment_left(rest, message);
}

bool parse_type(std::string_view args, std::string& out, std::string& message) {
  const CommandLineTexts& t = command_line_texts();
  return parse_text_argument(args, t.script_type_needs_text, t.script_type_quotes, out, message);
}

bool parse_say(std::string_view args, std::string& out, std::string& message) {
  const CommandLineTexts& t = command_line_texts();
  const size_t start = out.size() + 4;
  if (!parse_text_argument(args, t.script_say_needs_text, t.script_say_quotes, out, message)) return false;
  const size_t characters = out.size() - start;
  if (characters > max_say_characters) {
    message = fill(t.script_say_too_long, {std::to_string(max_say_characters), std::to_string(characters)});
    return false;
  }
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

// A named key is held as its two bytes; no keystroke is 0/0, so that pair
// stands for the break.
void put_key(std::string& out, const ScriptKey& key) {
  out.push_back(static_cast<char>(key.is_break ? 0 : key.stroke.character));
  out.push_back(static_cast<char>(key.is_break ? 0 : key.stroke.scan));
}

bool parse_key(std::string_view args, std::string& out, std::string& message) {
  args = before_comment(args);
  if (args.empty()) {
    message = command_line_texts().script_key_needs_name;
    return false;
  }
  const size_t start = open_text(out);
  size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && is_blank(args[i])) ++i;
    size_t end = i;
    while (end < args.size() && !is_blank(args[end])) ++end;
    if (end > i) {
      ScriptKey key;
      if (!parse_key_name(args.substr(i, end - i), key, message)) return false;
      put_key(out, key);
    }
    i = end;
  }
  close_text(out, start);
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

bool parse_idle(std::string_view args, std::string& out, std::string& message) {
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
  put_number(out, looks);
  return true;
}

bool parse_wait(std::string_view args, std::string& out, std::string& message) {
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
  put_number(out, cycles);
  return true;
}

bool parse_shot(std::string_view args, std::string& out, std::string& message) {
  args = trim(args);
  const size_t start = open_text(out);
  if (!args.empty() && args.front() == '"') {
    // Quotes let a name hold "#" or end in blanks.
    std::string_view rest;
    if (!parse_quoted(args, false, out, rest, message)) return false;
    if (!only_comment_left(rest, message)) return false;
  } else {
    out.append(before_comment(args));
  }
  if (out.size() == start) {
    message = command_line_texts().script_shot_needs_name;
    return false;
  }
  close_text(out, start);
  return true;
}

bool parse_next(std::string_view args, std::string& /*out*/, std::string& message) {
  const std::string_view rest = before_comment(args);
  if (rest.empty()) return true;
  message = fill(command_line_texts().script_next_alone, {quoted(rest)});
  return false;
}

bool parse_compare(std::string_view args, std::string& /*out*/, std::string& message) {
  const std::string_view rest = before_comment(args);
  if (rest.empty()) return true;
  message = fill(command_line_texts().script_compare_alone, {quoted(rest)});
  return false;
}

bool parse_speed_step(std::string_view args, std::string& out, std::string& message) {
  std::string_view arg;
  const CommandLineTexts& t = command_line_texts();
  if (!single_argument(args, t.script_speed_needs, t.script_speed_only, arg, message)) return false;
  const std::optional<uint32_t> speed = parse_speed(arg);
  if (!speed) {
    message = fill(t.script_speed_range, {quoted(arg)});
    return false;
  }
  put_number(out, *speed);
  return true;
}

bool parse_side_step(std::string_view args, std::string& out, std::string& message) {
  std::string_view arg;
  const CommandLineTexts& t = command_line_texts();
  if (!single_argument(args, t.script_side_values, t.script_side_values, arg, message)) return false;
  const ScriptSide side = arg == "left"    ? ScriptSide::left
                          : arg == "right" ? ScriptSide::right
                          : arg == "both"  ? ScriptSide::both
                                           : ScriptSide{};
  if (side == ScriptSide{}) {
    message = t.script_side_values;
    return false;
  }
  put_number(out, static_cast<uint64_t>(side));
  return true;
}

struct Command {
  std::string_view name;
  ScriptStep::Kind kind;
  bool typed;
  bool (*parse)(std::string_view args, std::string& out, std::string& message);
};

constexpr Command commands[] = {
    {"type", ScriptStep::Kind::keys, true, parse_type},   {"key", ScriptStep::Kind::keys, false, parse_key},
    {"idle", ScriptStep::Kind::idle, false, parse_idle},  {"wait", ScriptStep::Kind::wait, false, parse_wait},
    {"shot", ScriptStep::Kind::shot, false, parse_shot},  {"say", ScriptStep::Kind::say, false, parse_say},
    {"next", ScriptStep::Kind::next, false, parse_next},  {"speed", ScriptStep::Kind::speed, false, parse_speed_step},
    {"side", ScriptStep::Kind::side, false, parse_side_step}, {"compare", ScriptStep::Kind::compare, false, parse_compare},
};

// The command a line starts with, or null for a blank or comment line
// (with `message` empty) or an unknown command (with it said).
const Command* command_of(std::string_view& line, std::string& message) {
  line = trim(line);
  if (line.empty() || line.front() == '#') return nullptr;
  size_t end = 0;
  while (end < line.size() && !is_blank(line[end]) && line[end] != '#') ++end;
  const std::string_view command = line.substr(0, end);
  line.remove_prefix(end);
  for (const Command& known : commands)
    if (known.name == command) return &known;
  message = fill(command_line_texts().script_unknown_command, {quoted(command)});
  return nullptr;
}

}  // namespace

bool KeyScriptParser::line_done(std::string_view line) {
  ++number_;
  // An editor's byte-order mark is no command.
  if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  std::string message;
  const Command* command = command_of(line, message);
  if (command == nullptr) {
    if (message.empty()) return true;
    error_ = {number_, message};
    return false;
  }
  // Whether the run is one program or two is decided before it starts.
  if (command->kind == ScriptStep::Kind::compare && !script_.bytes_.empty()) {
    error_ = {number_, command_line_texts().script_compare_first};
    return false;
  }
  std::string& out = script_.bytes_;
  // A long line is held at once, rather than in doublings of the whole.
  out.reserve(out.size() + line.size() + 16);
  out.push_back(static_cast<char>(static_cast<uint8_t>(command->kind) | (command->typed ? typed_flag : 0)));
  put_number(out, static_cast<uint64_t>(number_ - script_.last_line_));
  if (!command->parse(line, out, message)) {
    error_ = {number_, message};
    return false;
  }
  script_.last_line_ = number_;
  if (command->kind == ScriptStep::Kind::next) script_.holds_ = true;
  if (command->kind == ScriptStep::Kind::say) script_.captions_ = true;
  if (command->kind == ScriptStep::Kind::compare) script_.compares_ = true;
  return true;
}

bool KeyScriptParser::add(std::string_view piece) {
  if (failed_) return false;
  if (after_cr_ && !piece.empty()) {
    after_cr_ = false;
    if (piece.front() == '\n') piece.remove_prefix(1);
  }
  while (!piece.empty()) {
    // Lines end in LF, CR LF or a lone CR, whatever system wrote the file.
    const size_t end = piece.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      partial_.append(piece);
      return true;
    }
    bool ok;
    if (partial_.empty()) {
      ok = line_done(piece.substr(0, end));
    } else {
      partial_.append(piece.substr(0, end));
      ok = line_done(partial_);
      std::string().swap(partial_);
    }
    if (!ok) {
      failed_ = true;
      return false;
    }
    size_t next = end + 1;
    if (piece[end] == '\r') {
      if (next == piece.size()) after_cr_ = true;
      else if (piece[next] == '\n') ++next;
    }
    piece.remove_prefix(next);
  }
  return true;
}

bool KeyScriptParser::finish() {
  if (failed_) return false;
  if (partial_.empty()) return true;
  const bool ok = line_done(partial_);
  std::string().swap(partial_);
  failed_ = !ok;
  return ok;
}

bool parse_key_script(std::string_view text, KeyScript& script, ScriptError& error) {
  KeyScriptParser parser;
  if (!parser.add(text) || !parser.finish()) {
    error = parser.error();
    return false;
  }
  script = parser.take();
  return true;
}

}  // namespace anglestep
