#pragma once
// The one clock of two walks side by side in a window: a count of steps
// that moves on with real time at the one speed, stands still while held
// and moves by one for a single step. A walking side may take the steps the
// count gained since its walk began, and waits there for more; the one who
// presents waits until both walking sides have taken theirs, so that two
// walks begun together show the same step count at every present. Walks
// begun within half a second of each other count as begun together: the
// later one takes the earlier one's start and catches up at once, so that
// keys given to both (which each program takes at its own moment) start
// two walks in step however busy the machine. At the top speed ("max") the
// count moves on at each present by as many steps as the slower walk can
// take in most of a frame, measured on the batch before.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/compare/sides.h"

namespace anglestep {

class StepGate {
 public:
  // `speed`: steps a second, 0 for "max".
  explicit StepGate(uint32_t speed) : speed_(speed) {}

  void walk_began(Side side);
  void walk_ended(Side side);
  // A walking side has taken `steps` steps of its walk: how many more it
  // may take now. While none, it waits until the count moves on or
  // `woken()` holds (a key, a quit; checked under the gate's lock after each
  // wake()), and then returns 0.
  uint64_t steps_allowed(Side side, uint64_t steps, const std::function<bool()>& woken);
  // Something a waiting side should see came (call after making it true).
  void wake();
  // Keys were handed to `side` / it looked and found none: a side with keys
  // to take is not settled, so that keys given to both at once begin their
  // walks at the same count.
  void set_busy(Side side, bool busy);
  // Whether `side` has keys it was given still to take.
  bool busy(Side side) const;

  // The presenter: until every walking side has taken its steps, at most
  // `limit`, and has taken its keys, at most `busy_limit`; false when a
  // walk had not taken its steps by then.
  bool settle(std::chrono::milliseconds limit, std::chrono::milliseconds busy_limit);
  // Real time went by: the count moves on (not while held).
  void advance(std::chrono::nanoseconds elapsed);
  void hold(bool held);
  bool held() const;
  void single_step();
  void set_speed(uint32_t speed);
  // Steps the walk under way on `side` has taken, as it last told.
  uint64_t steps(Side side) const;
  bool walking(Side side) const;

 private:
  struct Walker {
    bool walking = false;
    bool waiting = false;  // at the gate with all its steps taken
    bool busy = false;     // keys to take
    uint64_t start = 0;    // the count its walk's steps are counted from
    uint64_t steps = 0;
    std::chrono::steady_clock::time_point began{};
  };
  // At the gate with every step taken (under the lock): one woken by a
  // count that moved on is still marked waiting until it runs, but has
  // steps to take.
  bool at_gate(const Walker& w) const { return w.waiting && w.start + w.steps >= count_; }
  static constexpr std::chrono::milliseconds together{500};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Walker walkers_[2];
  uint64_t count_ = 0;
  double fraction_ = 0;  // of a step, carried to the next advance
  bool held_ = false;
  uint32_t speed_;
  // The top speed's steps a present; when the count last moved on, and
  // whether and when every walk had taken its steps since.
  uint64_t max_batch_ = 1024;
  std::chrono::steady_clock::time_point advanced_at_{}, parked_at_{};
  bool parked_ = false;
  static constexpr uint64_t least_max_batch = 16, most_max_batch = uint64_t{1} << 24;
};

}  // namespace anglestep
