/*
 * Reads keys from the platform, either as single polls or as an edited answer line, and converts
 * the clock count to seconds. Both prompts run edit_line(), which echoes to the screen while it
 * builds answer_line_, and then hand that line to a reader. Waiting and taking a key both go
 * through Frame::check_break(), which may end the run by throwing.
 */
#include "console/keyboard.h"

#include "console/number_reader.h"
#include "console/text_reader.h"

namespace anglestep {

namespace {
constexpr uint8_t key_enter = 13;
constexpr uint8_t key_backspace = 8;
constexpr uint8_t key_escape = 27;
constexpr uint8_t scan_left = 0x4B;
}  // namespace

double clock_seconds_of(uint32_t clock_ticks) {
  // The tick length is the real 0.05492549321979919; the product is formed
  // with a 64-bit significand and rounded once when returned.
  constexpr double tick_seconds = 0.05492549321979919;
  return static_cast<double>(static_cast<long double>(clock_ticks) * static_cast<long double>(tick_seconds));
}

Keyboard::Keyboard(Frame& frame, Screen& screen, Platform& platform)
    : frame_(frame), screen_(screen), platform_(platform) {}

KeyText Keyboard::take(KeyStroke k) {
  // A break pending now discards this key along with the rest of the buffer.
  frame_.check_break();
  return k.character != 0 ? KeyText::character(k.character) : KeyText::extended(k.scan);
}

double Keyboard::clock_seconds() { return clock_seconds_of(platform_.clock_ticks()); }

KeyStroke Keyboard::wait_key() {
  for (;;) {
    // Checked on each pass, so a break that arrives during the wait is acted on before another key
    // is looked at.
    frame_.check_break();
    KeyStroke k;
    if (platform_.look_while_typing(k)) return k;
    platform_.wait_for_input();
  }
}

void Keyboard::edit_line(std::string_view prompt) {
  screen_.put_text(prompt);
  answer_line_.clear();
  auto rub_out = [this] {
    // A character leaves the answer only if the cursor could move back, which keeps the line and
    // the screen in step.
    if (answer_line_.empty() || !screen_.cursor_back()) return;
    answer_line_.pop_back();
    screen_.blank_cell();
  };
  for (;;) {
    screen_.invert_cell();
    const KeyStroke k = wait_key();
    // Second half of the pair around the wait: the cell is inverted again before any edit moves
    // the cursor.
    screen_.invert_cell();
    if (k.character == key_enter) break;
    if (k.character == key_backspace || (k.character == 0 && k.scan == scan_left)) {
      rub_out();
    } else if (k.character == key_escape) {
      // The count is fixed beforehand, so the loop ends even if rub_out() refuses to go further.
      for (size_t n = answer_line_.size(); n > 0; --n) rub_out();
    } else if (answer_line_.size() < answer_capacity) {
      answer_line_.push_back(static_cast<char>(k.character));
      screen_.put_char(k.character);
    }
  }
  screen_.print_newline();
}

double Keyboard::input_number(std::string_view prompt) {
  edit_line(prompt);
  number_line_ = answer_line_;
  const NumberReading reading = read_number(answer_line_);
  // The fault is only remembered; the reading's value is still returned.
  if (reading.fault != 0) frame_.raise_fault(reading.fault);
  return reading.value;
}

std::string Keyboard::input_text(std::string_view prompt) {
  edit_line(prompt);
  return read_text(answer_line_);
}

}  // namespace anglestep
