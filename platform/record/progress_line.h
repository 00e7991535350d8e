#pragma once
// The line a long headless run with an output keeps up to date on a
// terminal: the run's time done, out of the time its key script takes when
// that can be told, and the recording's frames so far. On standard error,
// only when that is a terminal, rewritten in place a few times a second,
// and only once the run has lasted a second, so that short runs stay quiet.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"

namespace anglestep {

// "12.3 s of 45.0 s, 310 frames": `total` 0 or less when unknown, frames
// only when recording.
std::string progress_text(double done_seconds, double total_seconds, size_t frames, bool recording);
// Two programs side by side: "left 12.3 s of 45.0 s, right 3.0 s of 10.0 s,
// 310 frames".
std::string progress_text(const std::array<double, 2>& done_seconds, const std::array<double, 2>& total_seconds,
                          size_t frames, bool recording);

// The run time a key script asks for, at `speed` looks a second: its idles
// and keys as looks, its waits as time (the program's own waits, such as
// its notes, come on top), or 0 with no script.
double script_seconds(const KeyScript& script, uint64_t speed);

class ProgressLine {
 public:
  // Whether standard error is a terminal.
  static bool wanted();
  // How many services to let pass between looks at the real clock.
  static constexpr uint32_t services_between_checks = 64;

  explicit ProgressLine(double total_seconds);
  // Shows the line if a quarter of a second has passed since it last did.
  void update(double done_seconds, size_t frames, bool recording);
  // The same for a line made elsewhere, made only when due.
  template <class Text>
  void update_with(Text&& text) {
    if (due()) show(text());
  }
  // Takes the line away again.
  void clear();

 private:
  bool due();
  void show(const std::string& text);
  double total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_;
  bool shown_ = false;
};

}  // namespace anglestep
