#pragma once
// The console services as the program sees them: one object over a Platform.
// Operations that can fail take the program's call site as their error
// location (a defaulted __builtin_LINE(), so every call site has its number).

#include <cmath>
#include <string>
#include <string_view>

#include "console/arithmetic.h"
#include "console/start_and_end.h"
#include "console/key_text.h"
#include "console/keyboard.h"
#include "console/note_player.h"
#include "console/screen.h"
#include "platform/platform.h"

namespace anglestep {

// Colours arrive as reals; only the low 4 bits of the rounded value count.
inline int colour_argument(double colour) {
  if (!(std::fabs(colour) < 1e18)) return 0;
  return static_cast<int>(std::llrint(colour) & 15);
}

class Console {
 public:
  explicit Console(Platform& platform);

  // The start step: survey (once) and a clean state for the program.
  void start() { frame_.start_up(); }

  // ---- screen ----
  void set_screen_mode(int mode, int at = __builtin_LINE()) { screen_.set_screen_mode(mode, at); }
  void clear_screen() { screen_.clear_screen(); }
  void set_text_color(double colour) { screen_.set_text_color(colour_argument(colour)); }
  void locate_cursor(int row, int column, int at = __builtin_LINE()) {
    screen_.locate_cursor(row, column, at);
  }
  void print_text(std::string_view text) { screen_.print_text(text); }
  void print_newline() { screen_.print_newline(); }
  void plot_point(double x, double y, double colour, int at = __builtin_LINE()) {
    screen_.plot_point(x, y, colour_argument(colour), at);
  }
  void draw_line(double x1, double y1, double x2, double y2, double colour,
                 int at = __builtin_LINE()) {
    screen_.draw_line(static_cast<float>(x1), static_cast<float>(y1), x2, y2,
                      colour_argument(colour), at);
  }

  // ---- keyboard and clock ----
  double input_number(std::string_view prompt) { return keyboard_.input_number(prompt); }
  std::string input_text(std::string_view prompt) { return keyboard_.input_text(prompt); }
  KeyText poll_key() { return keyboard_.poll_key(); }
  template <class BeforeService>
  KeyText poll_key(BeforeService&& before_service) {
    return keyboard_.poll_key(before_service);
  }
  WalkSnapshot& walk_snapshot() { return platform_.walk_snapshot(); }
  // The walk tells the platform it begins (after its first snapshot) and
  // ends (after its last); the typed answer is the last number prompt's.
  void walk_begins(double value, double style, double start_angle, double radius) {
    // The program's `style`: 1 is dots, anything else radii.
    platform_.walk_began(
        {keyboard_.number_line(), value, style == 1 ? WalkStyle::dots : WalkStyle::radii, start_angle, radius});
  }
  void walk_ends() { platform_.walk_ended(); }
  double clock_seconds() { return keyboard_.clock_seconds(); }

  // ---- sound ----
  void play_notes(std::string_view music, int at = __builtin_LINE()) {
    player_.play_notes(music, at);
  }

  // ---- numbers ----
  void print_using(std::string_view format, double value, int at = __builtin_LINE());

  // ---- frame ----
  [[noreturn]] void end_program() { frame_.end_program(); }
  void store(double& variable, long double value) { store_real(frame_, variable, value); }
  void raise_fault(int n) { frame_.raise_fault(n); }
  long double trig_limit() const { return frame_.trig_limit(); }

  Frame& frame() { return frame_; }
  Screen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  NotePlayer& player() { return player_; }
  Platform& platform() { return platform_; }

 private:
  Platform& platform_;
  Frame frame_;
  Screen screen_;
  Keyboard keyboard_;
  NotePlayer player_;
};

}  // namespace anglestep
