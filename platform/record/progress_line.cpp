/*
 * Builds the progress text and redraws it in place on standard error. update() asks due() first,
 * so the text is made only when the interval has run out. show() remembers that a line stands
 * there, and clear() wipes it. script_seconds() adds up the time a key script asks for.
 */
#include "platform/record/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include "platform/command_line/command_line_texts.h"

namespace anglestep {

std::string progress_text(double done_seconds, double total_seconds, size_t frames, bool recording) {
  const CommandLineTexts& t = command_line_texts();
  // A run that outlasts its total, say 46 s of 45 s, drops back to the done time alone.
  std::string s = total_seconds > 0 && done_seconds <= total_seconds
                      ? fill(t.progress_of, {one_decimal(done_seconds), one_decimal(total_seconds)})
                      : fill(t.progress, {one_decimal(done_seconds)});
  if (recording) s += ", " + frame_count(frames);
  return s;
}

std::string progress_text(const std::array<double, 2>& done_seconds, const std::array<double, 2>& total_seconds,
                          size_t frames, bool recording) {
  // Each side is made without frames, since the one count is added at the end.
  std::string s = fill(command_line_texts().progress_sides, {progress_text(done_seconds[0], total_seconds[0], 0, false),
                                                             progress_text(done_seconds[1], total_seconds[1], 0, false)});
  if (recording) s += ", " + frame_count(frames);
  return s;
}

double script_seconds(const KeyScript& script, uint64_t speed) {
  double seconds = 0;
  for (const ScriptStep& step : script) {
    // Worked out anew for each step because a speed step changes it: at speed 10, 20 idle looks
    // add 2 s; at speed 0, looks add nothing.
    const double look = speed ? 1.0 / static_cast<double>(speed) : 0.0;
    switch (step.kind) {
      case ScriptStep::Kind::keys: seconds += static_cast<double>(step.key_count()) * look; break;
      case ScriptStep::Kind::idle: seconds += static_cast<double>(step.looks) * look; break;
      case ScriptStep::Kind::wait: seconds += static_cast<double>(step.wait_cycles) / 1193180.0; break;
      case ScriptStep::Kind::speed: speed = step.speed; break;
      default: break;
    }
  }
  return seconds;
}

bool ProgressLine::wanted() { return ::isatty(STDERR_FILENO) == 1; }

ProgressLine::ProgressLine(double total_seconds)
    : total_(total_seconds), start_(std::chrono::steady_clock::now()), next_(start_ + std::chrono::seconds(1)) {}

void ProgressLine::update(double done_seconds, size_t frames, bool recording) {
  if (due()) show(progress_text(done_seconds, total_, frames, recording));
}

bool ProgressLine::due() {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return false;
  // Counted from now, not from the missed moment, so a late check brings one redraw and no burst.
  next_ = now + std::chrono::milliseconds(250);
  return true;
}

void ProgressLine::show(const std::string& text) {
  // Back to the start of the line, the text, the rest of the line cleared.
  std::fprintf(stderr, "\r%s\033[K", text.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::clear() {
  // A run that never showed a line gets no escape codes.
  if (!shown_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace anglestep
