#pragma once
// A pointer pressed on the picture: a tap (released within 300 ms without
// moving) or a hold (longer), and where it is while held. Times in
// milliseconds on any steady clock. Pure: the window carries it out, and a
// table of events and times is its test.

#include <cstdint>

namespace anglestep {

class PointerHold {
 public:
  static constexpr uint64_t tap_ms = 300;

  void down(uint64_t now, int x, int y) {
    pressed_ = true, moved_ = false, since_ = now, x_ = x, y_ = y;
  }
  void move(int x, int y) {
    if (!pressed_) return;
    moved_ = moved_ || x != x_ || y != y_;
    x_ = x, y_ = y;
  }
  // Let go: true when that made a tap.
  bool up(uint64_t now) {
    const bool tap = pressed_ && !moved_ && now - since_ < tap_ms;
    pressed_ = false;
    return tap;
  }
  // Held: pressed for tap_ms or more, or moved while pressed.
  bool held(uint64_t now) const { return pressed_ && (moved_ || now - since_ >= tap_ms); }
  // When a press becomes a hold by itself; 0 when it will not.
  uint64_t hold_from() const { return pressed_ && !moved_ ? since_ + tap_ms : 0; }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  bool pressed_ = false, moved_ = false;
  uint64_t since_ = 0;
  int x_ = 0, y_ = 0;
};

}  // namespace anglestep
