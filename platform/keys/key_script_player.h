#pragma once
// Plays a key script into a backend: keys and break requests into its
// keyboard, shots of its picture, captions and speeds; idles counted in
// looks at the keyboard and waits in timer input cycles, on whatever clock
// the backend runs (virtual headless, real in a window). A next holds for
// the presenter where the backend has one, and the looks each hold lasted
// are kept, so that the script can be played again from its start up to
// an earlier hold and give the same picture there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/options.h"
#include "platform/keys/key_script.h"
#include "platform/platform.h"

namespace anglestep {

// What the script does to the backend.
class KeyScriptTarget {
 public:
  // False when the keyboard has no room: the rest comes once it has.
  virtual bool script_key(KeyStroke key) = 0;
  virtual void script_break() = 0;
  virtual void script_shot(const std::string& file, int line) = 0;
  // A caption for the class, in code page 437 (empty: none any more).
  virtual void script_say(std::string_view /*caption*/) {}
  // The pace from here on: looks a second, 0 for max.
  virtual void script_speed(uint32_t /*speed*/) {}
  // Whether a next waits for a presenter; headless goes on at once.
  virtual bool script_presented() const { return false; }

 protected:
  ~KeyScriptTarget() = default;
};

class KeyScriptPlayer {
 public:
  KeyScriptPlayer() = default;
  explicit KeyScriptPlayer(KeyScript script) : script_(std::move(script)) {}

  // Which program of two side by side this player types for, and which the
  // script's steps are for until its first `side` line. Keys and shots for
  // the other are passed over; idles and waits hold both. A shot for both
  // is the left one's. A single run plays the left side.
  void play_for(ScriptSide plays, ScriptSide first) {
    plays_ = plays;
    first_ = addressed_ = first;
  }

  // The side the steps at hand are for (a player for both routes them).
  ScriptSide addressed() const { return addressed_; }

  enum class State {
    typed,     // a step typed keys or a break: the program looks next
    holding,   // an idle, a wait or a presenter's hold holds the script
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
  bool steps_left() const { return offset_ < script_.end().offset_in(script_); }

  const KeyScript& script() const { return script_; }
  // A next holds for the presenter.
  bool held() const { return held_; }
  // The presenter goes on at look `looks`: false when no hold waits.
  bool go_on(uint64_t looks);
  // How many holds have been reached, and the looks each one that ended lasted.
  size_t holds_reached() const { return holds_reached_; }
  const std::vector<uint64_t>& hold_looks() const { return hold_looks_; }
  // Plays again from the start, each hold before hold number `stop_at`
  // (counted from 0) lasting the looks it lasted; that one holds again.
  void restart(size_t stop_at);
  // Where a presenter going back goes: the hold before the one waiting, or
  // the last one passed; none at or before the first.
  std::optional<size_t> hold_before() const {
    const size_t passed = held_ ? holds_reached_ - 1 : holds_reached_;
    if (passed == 0) return std::nullopt;
    return passed - 1;
  }

 private:
  bool for_me(bool shot) const {
    if (shot && addressed_ == ScriptSide::both) return plays_ == ScriptSide::left;
    return (static_cast<unsigned>(addressed_) & static_cast<unsigned>(plays_)) != 0;
  }

  ScriptSide plays_ = ScriptSide::left;
  ScriptSide addressed_ = ScriptSide::left;
  ScriptSide first_ = ScriptSide::left;
  KeyScript script_;
  size_t offset_ = 0;     // where the next step starts in the held script
  int line_ = 0;          // the line of the step before it
  size_t key_index_ = 0;  // keys of the step under way already typed
  uint64_t idle_until_looks_ = 0;
  uint64_t wait_until_cycles_ = 0;
  bool held_ = false;
  uint64_t held_since_ = 0;
  size_t holds_reached_ = 0;
  size_t replay_holds_ = 0;  // holds that replay their looks before one holds again
  std::vector<uint64_t> hold_looks_;
};

// The run's key script: as the app read it (options.run_script), else the
// lesson's (options.lesson_text), or the one --script names. Throws std::runtime_error naming the file or lesson and line.
KeyScript load_run_script(const Options& options);
// The key script that `source` names ("-" for standard input; none when
// empty), read and parsed. Throws std::runtime_error naming the file and line.
KeyScript load_key_script(const std::string& source);
// The same for a script given as text; `source` names it in the message
// as the command line gave it ("-", or empty for none).
KeyScript parse_key_script_or_throw(std::string_view text, const std::string& source);

}  // namespace anglestep
