#include "platform/record/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include "platform/command_line/command_line_texts.h"

namespace anglestep {

std::string progress_text(double done_seconds, double total_seconds, size_t frames, bool recording) {
  const CommandLineTexts& t = command_line_texts();
  std::string s = total_seconds > 0 && done_seconds <= total_seconds
                      ? fill(t.progress_of, {one_decimal(done_seconds), one_decimal(total_seconds)})
                      : fill(t.progress, {one_decimal(done_seconds)});
  if (recording) s += ", " + frame_count(frames);
  return s;
}

double script_seconds(const std::vector<ScriptStep>& steps, uint64_t speed) {
  uint64_t looks = 0;
  double waits = 0;
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::keys: looks += step.keys.size(); break;
      case ScriptStep::Kind::idle: looks += step.looks; break;
      case ScriptStep::Kind::wait: waits += static_cast<double>(step.wait_cycles) / 1193180.0; break;
      default: break;
    }
  }
  return speed ? static_cast<double>(looks) / static_cast<double>(speed) + waits : waits;
}

bool ProgressLine::wanted() { return ::isatty(STDERR_FILENO) == 1; }

ProgressLine::ProgressLine(double total_seconds)
    : total_(total_seconds), start_(std::chrono::steady_clock::now()), next_(start_ + std::chrono::seconds(1)) {}

void ProgressLine::update(double done_seconds, size_t frames, bool recording) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + std::chrono::milliseconds(250);
  // Back to the start of the line, the text, the rest of the line cleared.
  std::fprintf(stderr, "\r%s\033[K", progress_text(done_seconds, total_, frames, recording).c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace anglestep
