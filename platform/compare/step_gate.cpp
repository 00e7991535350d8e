/*
 * Lends steps to two walking threads from a shared count_, which a presenting thread moves on.
 * Walkers call steps_allowed(), which blocks when nothing is left; advance() or single_step()
 * raises count_ and wakes them, and settle() blocks until they have caught up. One mutex guards
 * the state and one condition variable serves both kinds of waiter, hence notify_all(). count_
 * never goes down, and each walk measures itself from its own start.
 */
#include "platform/compare/step_gate.h"

#include "platform/command_line/options.h"

#include <algorithm>

namespace anglestep {

void StepGate::walk_began(Side side) {
  std::lock_guard<std::mutex> lock(mutex_);
  Walker& w = walkers_[side_index(side)];
  // Keys may have been handed over before the walk began, so their mark outlives the reset.
  const bool busy = w.busy;
  w = Walker{};
  w.busy = busy;
  w.walking = true;
  w.began = std::chrono::steady_clock::now();
  w.start = count_;
  const Walker& other = walkers_[side_index(other_side(side))];
  // With the left begun at count 100 and the right 0.3 s later at 130, the right starts from 100
  // too and may take 30 steps at once.
  if (other.walking && w.began - other.began <= together) w.start = other.start;
  changed_.notify_all();
}

void StepGate::walk_ended(Side side) {
  std::lock_guard<std::mutex> lock(mutex_);
  walkers_[side_index(side)].walking = false;
  walkers_[side_index(side)].waiting = false;
  changed_.notify_all();
}

uint64_t StepGate::steps_allowed(Side side, uint64_t steps, const std::function<bool()>& woken) {
  std::unique_lock<std::mutex> lock(mutex_);
  Walker& w = walkers_[side_index(side)];
  w.steps = steps;
  // Compared before subtracting, as unsigned values would wrap: count 130 and start 100 give 5
  // after 25 steps and 0 after 31.
  const auto allowed = [&] { return count_ - w.start > w.steps ? count_ - w.start - w.steps : 0; };
  if (const uint64_t n = allowed()) return n;
  w.waiting = true;
  if (!parked_) {
    bool all = true;
    for (const Walker& other : walkers_) all = all && (!other.walking || at_gate(other));
    if (all) {
      // The first moment since the last advance at which every walk is at the gate; advance()
      // measures the batch's duration by it.
      parked_ = true;
      parked_at_ = std::chrono::steady_clock::now();
    }
  }
  changed_.notify_all();
  changed_.wait(lock, [&] { return allowed() > 0 || woken() || !w.walking; });
  w.waiting = false;
  return allowed();
}

void StepGate::set_busy(Side side, bool busy) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (walkers_[side_index(side)].busy == busy) return;
  walkers_[side_index(side)].busy = busy;
  changed_.notify_all();
}

bool StepGate::busy(Side side) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return walkers_[side_index(side)].busy;
}

void StepGate::wake() {
  // The lock matters: a waiter checks woken() under it, so a flag set before this call cannot slip
  // in between its check and its sleep.
  std::lock_guard<std::mutex> lock(mutex_);
  changed_.notify_all();
}

bool StepGate::settle(std::chrono::milliseconds limit, std::chrono::milliseconds busy_limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto walks_held = [&](bool with_keys) {
    for (const Walker& w : walkers_)
      if ((with_keys && w.busy) || (w.walking && !at_gate(w))) return false;
    return true;
  };
  // Keys are taken at once by a program that looks for them; one that does
  // not (a tune playing) keeps the window waiting no longer than a moment.
  changed_.wait_for(lock, busy_limit, [&] { return walks_held(true); });
  return changed_.wait_for(lock, limit, [&] { return walks_held(false); });
}

void StepGate::advance(std::chrono::nanoseconds elapsed) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (held_) return;
  if (speed_ == 0) {
    // The next batch as many steps as the slower walk took the last one in
    // three quarters of a frame; half of it when it has not taken it yet.
    const auto now = std::chrono::steady_clock::now();
    bool someone_walks = false;
    for (const Walker& w : walkers_) someone_walks = someone_walks || w.walking;
    if (someone_walks) {
      const double took = std::chrono::duration<double>(parked_at_ - advanced_at_).count();
      const double frame = std::chrono::duration<double>(elapsed).count();
      double next = double(max_batch_) / 2;
      // A batch of 1024 taken in 4 ms of a 16 ms frame gives 1024 * 0.75 * 16 / 4 = 3072; growth
      // stops at four times the last batch.
      if (parked_ && took > 0) next = std::min(double(max_batch_) * 4, double(max_batch_) * 0.75 * frame / took);
      max_batch_ = static_cast<uint64_t>(std::clamp(next, double(least_max_batch), double(most_max_batch)));
    }
    advanced_at_ = now;
    parked_ = false;
    // A batch beyond where the slower walk stands: no debt piles up.
    uint64_t slowest = count_;
    for (const Walker& w : walkers_)
      if (w.walking) slowest = std::min(slowest, w.start + w.steps);
    count_ = std::max(count_, slowest + max_batch_);
    changed_.notify_all();
    return;
  }
  const double per_second = speed_ == 0 ? double(max_speed_equivalent) : double(speed_);
  const double steps = per_second * std::chrono::duration<double>(elapsed).count() + fraction_;
  const auto whole = static_cast<uint64_t>(steps);
  // At 100 steps a second, 16 ms is 1.6 steps: one is counted and 0.6 carried, so the next 16 ms
  // make 2.2.
  fraction_ = steps - double(whole);
  count_ += whole;
  if (whole) changed_.notify_all();
}

void StepGate::hold(bool held) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = held;
  fraction_ = 0;
}

bool StepGate::held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

void StepGate::single_step() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Works while held too, as held_ stops only advance().
  ++count_;
  changed_.notify_all();
}

void StepGate::set_speed(uint32_t speed) {
  std::lock_guard<std::mutex> lock(mutex_);
  speed_ = speed;
}

uint64_t StepGate::steps(Side side) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return walkers_[side_index(side)].steps;
}

bool StepGate::walking(Side side) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return walkers_[side_index(side)].walking;
}

}  // namespace anglestep
