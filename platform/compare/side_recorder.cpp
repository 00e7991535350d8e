/*
 * Builds the script text as keys come in, holding back ordinary characters in typing_ so that a
 * run of them becomes one type line. before() runs ahead of each recorded key and writes a wait or
 * side line where one is due, closing the open run first. A cycle count that goes backwards is
 * taken as no gap.
 */
#include "platform/compare/side_recorder.h"

#include <cstdio>

#include "platform/keys/key_recorder.h"

namespace anglestep {

namespace {

const char* side_line(KeyboardSide to) {
  switch (to) {
    case KeyboardSide::left: return "side left\n";
    case KeyboardSide::right: return "side right\n";
    case KeyboardSide::both: break;
  }
  return "side both\n";
}

}  // namespace

SideRecorder::SideRecorder(const std::string& program)
    // compare first: played again with --script alone, it is two programs again.
    : text_("# " + program + " --compare: the keys of both sides, with the time between them\ncompare\n") {}

void SideRecorder::end_typing() {
  if (typing_.empty()) return;
  text_ += "type \"" + typing_ + "\"\n";
  typing_.clear();
}

void SideRecorder::before(KeyboardSide to, uint64_t cycles, bool text) {
  const uint64_t gap = cycles > last_cycles_ ? cycles - last_cycles_ : 0;
  // To the nearest millisecond; below half of one is the same moment.
  const uint64_t ms = (gap * 1000 + timer_input_hz / 2) / timer_input_hz;
  if (ms > 0 || !addressed_ || to != to_ || !text) end_typing();
  if (ms > 0) {
    char wait[48];
    std::snprintf(wait, sizeof wait, "wait %llu.%03llu\n", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    text_ += wait;
    // Moved only when a wait is written, so short gaps add up: keys at 0.4 and 0.8 ms after the
    // last wait give none, then 0.001.
    last_cycles_ = cycles;
  }
  if (!addressed_ || to != to_) {
    text_ += side_line(to);
    to_ = to;
    addressed_ = true;
  }
}

void SideRecorder::key(KeyboardSide to, KeyStroke key, uint64_t cycles) {
  const std::string typed = script_text_for(key);
  const std::string named = script_key_for(key);
  // Left out ahead of before(), so the time it took stays in the next key's wait.
  if (typed.empty() && named.empty()) return;
  before(to, cycles, !typed.empty());
  if (!typed.empty()) {
    typing_ += typed;
  } else {
    text_ += "key " + named + "\n";
  }
}

void SideRecorder::break_request(KeyboardSide to, uint64_t cycles) {
  before(to, cycles, false);
  text_ += "key ctrl+break\n";
}

std::string SideRecorder::finish() {
  end_typing();
  return text_;
}

}  // namespace anglestep
