#pragma once
// Plays a parsed key script into a backend: keys and break requests into
// its keyboard, shots of its picture; idles counted in looks at the
// keyboard and waits in timer input cycles, on whatever clock the backend
// runs (virtual headless, real in a window).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"
#include "platform/platform.h"

namespace anglestep {

// What the script does to the backend.
class KeyScriptTarget {
 public:
  virtual void script_key(KeyStroke key) = 0;
  virtual void script_break() = 0;
  virtual void script_shot(const std::string& file, int line) = 0;

 protected:
  ~KeyScriptTarget() = default;
};

class KeyScriptPlayer {
 public:
  KeyScriptPlayer() = default;
  explicit KeyScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Which program of two side by side this player types for, and which the
  // script's steps are for until its first `side` line. Keys and shots for
  // the other are passed over; idles and waits hold both. A shot for both
  // is the left one's. A single run plays the left side.
  void play_for(ScriptSide plays, ScriptSide first) {
    plays_ = plays;
    addressed_ = first;
  }

  enum class State {
    typed,     // a step typed keys or a break: the program looks next
    holding,   // an idle or a wait holds the script
    finished,  // every step was taken
  };
  // Takes the steps due at look `looks` and cycle `now_cycles`, up to the
  // first that types something. Call it while no typed key waits.
  State feed(uint64_t looks, uint64_t now_cycles, KeyScriptTarget& target);

  // Looks of the idle being held still to come, at look `looks` (0: none).
  uint64_t idle_looks_left(uint64_t looks) const { return looks < idle_until_looks_ ? idle_until_looks_ - looks : 0; }
  // Whether a wait holds at `now_cycles`, and the cycle it ends at.
  bool waiting(uint64_t now_cycles) const { return now_cycles < wait_until_cycles_; }
  uint64_t wait_until_cycles() const { return wait_until_cycles_; }
  bool steps_left() const { return next_step_ < steps_.size(); }

 private:
  bool for_me(bool shot) const {
    if (shot && addressed_ == ScriptSide::both) return plays_ == ScriptSide::left;
    return (static_cast<unsigned>(addressed_) & static_cast<unsigned>(plays_)) != 0;
  }

  std::vector<ScriptStep> steps_;
  size_t next_step_ = 0;
  ScriptSide plays_ = ScriptSide::left;
  ScriptSide addressed_ = ScriptSide::left;
  uint64_t idle_until_looks_ = 0;
  uint64_t wait_until_cycles_ = 0;
};

// The key script that `options.script` names ("-" for standard input; none
// when empty), read (see read_key_script) and parsed. Throws
// std::runtime_error naming the file and line.
std::vector<ScriptStep> load_key_script(const std::string& source);
// The same for a script given as text; `source` names it in the message
// as the command line gave it ("-", or empty for none).
std::vector<ScriptStep> parse_key_script_or_throw(std::string_view text, const std::string& source);

}  // namespace anglestep
