#pragma once
// The key script of a headless run: one step a line, "#" starts a comment.
//   type "TEXT"      keystrokes for the characters of TEXT (escapes \" \\ \t
//                    \r \e \b \xHH)
//   key NAME ...     one keystroke per name, optionally shift+, ctrl+, alt+;
//                    ctrl+break is the break key
//   idle N           N looks at the keyboard see no key
//   wait SECONDS     looks see no key until that much virtual time passed
//   shot FILE.png    save the picture as it stands
//   side left|right|both  in a run of two programs side by side, which of
//                    them the keys and shots that follow are for

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace anglestep {

struct ScriptKey {
  KeyStroke stroke;
  bool is_break = false;  // ctrl+break: the break request, not a keystroke
};

// The programs of a run of two side by side that a step is for.
enum class ScriptSide : uint8_t { left = 1, right = 2, both = 3 };

struct ScriptStep {
  enum class Kind { keys, idle, wait, shot, side };
  Kind kind = Kind::keys;
  int line = 0;
  std::vector<ScriptKey> keys;  // keys (type and key)
  uint64_t looks = 0;           // idle
  uint64_t wait_cycles = 0;     // wait, in timer input cycles
  std::string file;             // shot
  ScriptSide side = ScriptSide::left;  // side
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; false with the first error's line and message.
// Lines end in LF, CR LF or CR; a UTF-8 byte-order mark at the start is
// skipped. Messages quote the script's text escaped and cut short.
bool parse_key_script(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error);

// A script larger than this is refused rather than read.
inline constexpr uint64_t max_key_script_bytes = uint64_t{64} << 20;

// Reads the script named on the command line, "-" for standard input.
// False with a message naming it: closed, a folder, too large, unreadable.
bool read_key_script(const std::string& name, std::string& text, std::string& error);

// How messages name a line of the script `name` (as given on the command
// line; "-" is standard input): "FILE, line N".
std::string key_script_place(const std::string& name, int line);

}  // namespace anglestep
