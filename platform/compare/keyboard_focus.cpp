/*
 * Decides from plain values, with no state of its own, which side the keyboard serves and which
 * picture a press hit.
 */
#include "platform/compare/keyboard_focus.h"

#include <cstdlib>

namespace anglestep {

KeyboardSide move_keyboard(KeyboardSide now, bool to_left) {
  if (now == KeyboardSide::both) return to_left ? KeyboardSide::left : KeyboardSide::right;
  // Left with to_left, or right without it, is already at its end.
  if ((now == KeyboardSide::left) == to_left) return now;
  return KeyboardSide::both;
}

bool keyboard_reaches(KeyboardSide keyboard, Side side) {
  return keyboard == KeyboardSide::both || (keyboard == KeyboardSide::left) == (side == Side::left);
}

std::optional<Side> tapped(int down_x, int down_y, uint32_t down_ms, int up_x, int up_y, uint32_t up_ms,
                           bool moved_away) {
  // Unsigned subtraction survives a wrap of the millisecond count: down at 4294967290 and up at 10
  // gives 16.
  if (moved_away || up_ms - down_ms > tap_ms) return std::nullopt;
  if (std::abs(up_x - down_x) > tap_slack_px || std::abs(up_y - down_y) > tap_slack_px) return std::nullopt;
  if (down_x < 0 || down_y < 0 || down_x >= side_by_side_width || down_y >= screen_height) return std::nullopt;
  return down_x < screen_width ? Side::left : Side::right;
}

}  // namespace anglestep
