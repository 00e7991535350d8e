#pragma once
// What reached the keyboards of two programs side by side, as one key
// script: `side` lines where the addressee changes, the keys as typed, and
// the time between them as waits (the two count their looks apart, so the
// one clock they share is the script's). Played with --compare --headless
// it types the same keys to the same sides.

#include <cstdint>
#include <string>

#include "platform/compare/keyboard_focus.h"
#include "platform/platform.h"

namespace anglestep {

class SideRecorder {
 public:
  // `program` names the deliverable in the script's heading.
  explicit SideRecorder(const std::string& program);

  // A keystroke (or the break) went to `to`, `cycles` timer input cycles
  // after the start.
  void key(KeyboardSide to, KeyStroke key, uint64_t cycles);
  void break_request(KeyboardSide to, uint64_t cycles);
  // The whole script.
  std::string finish();

 private:
  void before(KeyboardSide to, uint64_t cycles, bool text);
  void end_typing();

  std::string text_;
  std::string typing_;
  bool addressed_ = false;
  KeyboardSide to_ = KeyboardSide::left;
  uint64_t last_cycles_ = 0;
};

}  // namespace anglestep
