#pragma once
// Writes what reached the program's keyboard as a key script, in the
// language key_script.h reads: each key as the program took it, the looks
// at the keyboard between keys as idles (the time between them in a
// comment), and the looks after the last key up to the end. Replayed
// headless, the program sees the same keys at the same looks, and so
// draws the same picture.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace anglestep {

class KeyRecorder {
 public:
  // `program` names the deliverable in the script's heading.
  explicit KeyRecorder(const std::string& program);

  // The program took `key` at look `looks` (the look that took it counted),
  // `cycles` timer input cycles after the start.
  void key(KeyStroke key, uint64_t looks, uint64_t cycles);
  // A break request came at look `looks`.
  void break_request(uint64_t looks, uint64_t cycles);
  // The run ended after `looks` looks: in the look numbered `looks` itself
  // when `in_look` (a quit noticed there), else after it. The whole script.
  std::string finish(uint64_t looks, uint64_t cycles, bool in_look);

 private:
  // The idle before an event at look `looks`, and the event's place.
  void gap_to(uint64_t looks, uint64_t cycles);
  void end_typing();

  std::string text_;
  std::string typing_;  // characters of a type step still open
  uint64_t last_looks_ = 0;
  uint64_t last_cycles_ = 0;
  bool any_ = false;
};

// How a keystroke is written in a key script: `type "..."` text for a
// character (escaped where the language needs), `key NAME` for a key that
// gives none; the character part of a typed text without its quotes.
// Empty for a keystroke no script step gives.
std::string script_text_for(KeyStroke key);
std::string script_key_for(KeyStroke key);

}  // namespace anglestep
