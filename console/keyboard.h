#pragma once
// Prompted line input, key polling and the time-of-day clock.

#include <string>
#include <string_view>

#include "console/start_and_end.h"
#include "console/key_text.h"
#include "console/screen.h"
#include "platform/platform.h"

namespace anglestep {

// Seconds per time-of-day tick, 65536 / 1,193,180.
inline constexpr long double seconds_per_clock_tick = 0.05492549321979919L;
inline constexpr size_t answer_capacity = 255;

class Keyboard {
 public:
  Keyboard(Frame& frame, Screen& screen, Platform& platform);

  double input_number(std::string_view prompt);
  std::string input_text(std::string_view prompt);
  KeyText poll_key() {
    return poll_key([] {});
  }
  // With before_service() called ahead of any look beyond the inline case.
  template <class BeforeService>
  KeyText poll_key(BeforeService&& before_service) {
    KeyStroke k;
    if (!platform_.look(k, before_service)) [[likely]]
      return KeyText();
    return take(k);
  }
  // poll_key() for a loop that keeps the look countdown in its locals
  // (Platform::take_countdown); true with the key when one was taken.
  template <class BeforeService>
  bool poll_key(Platform::LookCountdown& countdown, KeyText& key, BeforeService&& before_service) {
    KeyStroke k;
    if (!platform_.look(k, countdown, before_service)) [[likely]]
      return false;
    key = take(k);
    return true;
  }
  double clock_seconds();

  // The answer line of the most recent prompt, and of the most recent
  // number prompt.
  const std::string& answer_line() const { return answer_line_; }
  const std::string& number_line() const { return number_line_; }

 private:
  KeyText take(KeyStroke k);
  void edit_line(std::string_view prompt);
  KeyStroke wait_key();

  Frame& frame_;
  Screen& screen_;
  Platform& platform_;
  std::string answer_line_;
  std::string number_line_;
};

// The tick count as seconds since midnight, formed with a 64-bit significand.
double clock_seconds_of(uint32_t clock_ticks);

}  // namespace anglestep
