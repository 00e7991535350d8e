#pragma once
// The key script: one step a line, "#" starts a comment.
//   type "TEXT"      keystrokes for the characters of TEXT (escapes \" \\ \t
//                    \r \e \b \xHH)
//   key NAME ...     one keystroke per name, optionally shift+, ctrl+, alt+;
//                    ctrl+break is the break key
//   idle N           N looks at the keyboard see no key
//   wait SECONDS     looks see no key until that much virtual time passed
//   shot FILE.png    save the picture as it stands
//   side left|right|both  in a run of two programs side by side, which of
//                    them the keys and shots that follow are for
//   say "TEXT"       a caption for the class (TEXT as type takes it)
//   next             hold until the presenter goes on (headless: at once)
//   speed N|max      the pace from here on, as --speed takes it
//   compare          the first step only: the script is for two programs
//                    side by side (as --compare)
//
// A script is held whole in a compact form (a few bytes a step, a text as
// its bytes), so that it can be played again from the start and a long one
// costs about its own size.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace anglestep {

struct ScriptKey {
  KeyStroke stroke;
  bool is_break = false;  // ctrl+break: the break request, not a keystroke
};

// The programs of a run of two side by side that a step is for.
enum class ScriptSide : uint8_t { left = 1, right = 2, both = 3 };

// One step as the held script gives it back; its texts point into the script.
struct ScriptStep {
  enum class Kind : uint8_t { keys, idle, wait, shot, say, next, speed, side, compare };
  Kind kind = Kind::keys;
  bool typed = false;       // keys: `text` holds characters (type), not key pairs (key)
  int line = 0;
  std::string_view text;    // keys; say: the caption in code page 437; shot: the file name
  uint64_t looks = 0;       // idle
  uint64_t wait_cycles = 0; // wait, in timer input cycles
  uint32_t speed = 0;       // speed: looks a second, 0 for max
  ScriptSide side = ScriptSide::left;  // side

  size_t key_count() const { return typed ? text.size() : text.size() / 2; }
  ScriptKey key(size_t i) const;
};

// The longest caption a say step takes, in characters.
inline constexpr size_t max_say_characters = 120;

class KeyScript {
 public:
  class iterator {
   public:
    using value_type = ScriptStep;
    using difference_type = std::ptrdiff_t;
    using reference = const ScriptStep&;
    using pointer = const ScriptStep*;
    using iterator_category = std::input_iterator_tag;
    iterator() = default;
    iterator(const char* at, const char* end, int line) : at_(at), end_(end), line_(line) { decode(); }
    const ScriptStep& operator*() const { return step_; }
    const ScriptStep* operator->() const { return &step_; }
    iterator& operator++();
    bool operator==(const iterator& o) const { return at_ == o.at_; }
    bool operator!=(const iterator& o) const { return at_ != o.at_; }
    // Where the step after this one starts, for a player that keeps its place.
    size_t offset_in(const KeyScript& script) const { return static_cast<size_t>(at_ - script.bytes_.data()); }

   private:
    void decode();
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    const char* next_ = nullptr;
    int line_ = 0;
    ScriptStep step_;
  };

  iterator begin() const { return at(0, 0); }
  iterator end() const { return {bytes_.data() + bytes_.size(), bytes_.data() + bytes_.size(), 0}; }
  // The step at a byte offset an iterator gave, whose line before was `line`.
  iterator at(size_t offset, int line) const {
    return {bytes_.data() + offset, bytes_.data() + bytes_.size(), line};
  }
  bool empty() const { return bytes_.empty(); }
  // Whether any step is a next: such a script is played by a presenter.
  bool holds() const { return holds_; }
  // Whether any step is a say: such a script shows captions.
  bool captions() const { return captions_; }
  // Whether its first step is compare: it is played by two programs side by side.
  bool compares() const { return compares_; }
  // The memory the held form takes.
  size_t held_bytes() const { return bytes_.capacity(); }

  // Appends a step (its texts copied in).
  void add(const ScriptStep& step);

 private:
  friend class KeyScriptParser;
  std::string bytes_;
  int last_line_ = 0;
  bool holds_ = false;
  bool captions_ = false;
  bool compares_ = false;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads a script in pieces as they come, so that only the held form and
// the line under way are kept. Lines end in LF, CR LF or CR; a UTF-8
// byte-order mark at the start is skipped. Messages quote the script's text
// escaped and cut short.
class KeyScriptParser {
 public:
  // False at the first line in error (the error then stays).
  bool add(std::string_view piece);
  // The last line, which may end without a line end.
  bool finish();
  const ScriptError& error() const { return error_; }
  KeyScript take() { return std::move(script_); }

 private:
  bool line_done(std::string_view line);
  KeyScript script_;
  std::string partial_;
  bool after_cr_ = false;  // a LF right after it ends no second line
  int number_ = 0;
  bool failed_ = false;
  ScriptError error_;
};

// Parses a whole script; false with the first error's line and message, and
// `script` left as it was.
bool parse_key_script(std::string_view text, KeyScript& script, ScriptError& error);

// A script larger than this is refused rather than read.
inline constexpr uint64_t max_key_script_bytes = uint64_t{64} << 20;

// Reads and parses the script named on the command line, "-" for standard
// input. False with a message naming it: closed, a folder, too large,
// unreadable, or the line in error.
bool read_key_script(const std::string& name, KeyScript& script, std::string& error);

// How messages name a line of the script `name` (as given on the command
// line; "-" is standard input): "FILE, line N".
std::string key_script_place(const std::string& name, int line);

}  // namespace anglestep
