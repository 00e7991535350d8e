// The key-script parser: any text parses or names the line of its first
// error. A script is read line by line: every line that is not blank or a
// comment is one step, in order, and parses alone as it does in the script;
// the lines before the first error make a good script.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/key_script.h"

namespace {

using anglestep::ScriptError;
using anglestep::ScriptStep;

std::string_view script_of_the_failure;

[[noreturn]] void fail(const char* what, int line) {
  const std::string_view s = script_of_the_failure;
  std::fprintf(stderr, "parse_key_script property failed: %s (line %d)\n  script (%zu bytes): \"%.*s\"\n", what, line,
               s.size(), static_cast<int>(s.size() > 300 ? 300 : s.size()), s.data());
  std::abort();
}

// The lines as the script reader counts them: an editor's byte-order mark
// before the first line is none of it; a line ends in LF, CR LF or a lone
// CR; a final line end starts no line.
std::vector<std::string_view> lines_of(std::string_view text) {
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (text.substr(0, byte_order_mark.size()) == byte_order_mark) text.remove_prefix(byte_order_mark.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && text.substr(i + 1, 1) == "\n") ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One line parsed on its own, as the script's second line: a byte-order
// mark is skipped only before the first, so one that opens a later line
// stays part of it.
bool parse_alone(std::string_view line, std::vector<ScriptStep>& steps, ScriptError& error) {
  static anglestep::KeyScript held;
  if (!anglestep::parse_key_script("\n" + std::string(line), held, error)) return false;
  steps.assign(held.begin(), held.end());
  return true;
}

// The whole text parsed; the steps point into `held`.
bool parse_all(std::string_view text, anglestep::KeyScript& held, std::vector<ScriptStep>& steps, ScriptError& error) {
  if (!anglestep::parse_key_script(text, held, error)) return false;
  steps.assign(held.begin(), held.end());
  return true;
}

bool is_step_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  return first != std::string_view::npos && line[first] != '#';
}

bool same_step(const ScriptStep& a, const ScriptStep& b) {
  if (a.kind != b.kind || a.looks != b.looks || a.wait_cycles != b.wait_cycles || a.speed != b.speed ||
      a.typed != b.typed || a.text != b.text) {
    return false;
  }
  return true;
}

void check_step(const ScriptStep& step, std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  const std::string_view command = line.substr(first, line.find_first_of(" \t\r\v\f#", first) - first);
  using Kind = ScriptStep::Kind;
  const Kind kind = command == "idle"    ? Kind::idle
                    : command == "wait"  ? Kind::wait
                    : command == "shot"  ? Kind::shot
                    : command == "say"   ? Kind::say
                    : command == "next"  ? Kind::next
                    : command == "speed" ? Kind::speed
                    : command == "side"  ? Kind::side
                    : command == "compare" ? Kind::compare
                                         : Kind::keys;
  if (command != "type" && command != "key" && kind == Kind::keys) fail("an unknown command was taken", step.line);
  if (step.kind != kind) fail("the step is not of its command's kind", step.line);
  if (command == "key" && step.key_count() == 0) fail("a key step without keys", step.line);
  if (step.key_count() > line.size()) fail("more keys than characters", step.line);
  if (kind == Kind::say && step.text.size() > anglestep::max_say_characters) fail("a caption beyond its limit", step.line);
  if (step.speed > 1000000) fail("a speed beyond its limit", step.line);
  if (step.looks > 1000000000000ull) fail("idle beyond its limit", step.line);
  if (step.wait_cycles > 1000000000ull * anglestep::timer_input_hz) fail("wait beyond its limit", step.line);
  if (kind == Kind::shot && step.text.empty()) fail("a shot without a file name", step.line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  script_of_the_failure = text;
  const std::vector<std::string_view> lines = lines_of(text);

  anglestep::KeyScript held;
  std::vector<ScriptStep> steps;
  ScriptError error;
  if (!parse_all(text, held, steps, error)) {
    if (error.line < 1 || error.line > static_cast<int>(lines.size())) fail("the error names no line", error.line);
    if (error.message.empty()) fail("an error without a message", error.line);
    const std::string_view bad = lines[static_cast<std::size_t>(error.line) - 1];
    std::vector<ScriptStep> alone;
    ScriptError alone_error;
    // A compare after another step is the one fault of a line's place, not its text.
    const bool out_of_place = error.message == anglestep::command_line_texts().script_compare_first;
    if (!out_of_place && (parse_alone(bad, alone, alone_error) || alone_error.line != 2 ||
                          alone_error.message != error.message)) {
      fail("the failing line does not fail the same way alone", error.line);
    }
    const std::size_t good_length = static_cast<std::size_t>(bad.data() - text.data());
    anglestep::KeyScript before;
    if (!anglestep::parse_key_script(text.substr(0, good_length), before, alone_error)) {
      fail("the lines before the first error do not parse", alone_error.line);
    }
    return 0;
  }

  std::size_t next = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (!is_step_line(lines[n])) continue;
    if (next >= steps.size() || steps[next].line != static_cast<int>(n + 1)) {
      fail("the steps are not the script's step lines, in order", static_cast<int>(n + 1));
    }
    const ScriptStep& step = steps[next++];
    check_step(step, lines[n]);
    std::vector<ScriptStep> alone;
    ScriptError alone_error;
    if (!parse_alone(lines[n], alone, alone_error) || alone.size() != 1 || !same_step(alone[0], step)) {
      fail("a step line parses otherwise alone", step.line);
    }
  }
  if (next != steps.size()) fail("more steps than step lines", static_cast<int>(lines.size()));
  return 0;
}
