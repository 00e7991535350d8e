/*
 * Passes a single turn between two threads through one mutex and one condition variable. run()
 * starts both sides, each blocks until the turn is its own, moved_on() hands it over from inside a
 * running program, and end() gives it up for good.
 */
#include "platform/compare/turn_taking.h"

#include <exception>
#include <thread>

namespace anglestep {

void TurnTaking::wait_for_turn(std::unique_lock<std::mutex>& lock, Side side) {
  turn_changed_.wait(lock, [&] { return turn_ == side || ended_[side_index(other_side(side))]; });
}

void TurnTaking::moved_on(Side side, uint64_t now) {
  std::unique_lock<std::mutex> lock(mutex_);
  now_[side_index(side)] = now;
  const Side other = other_side(side);
  // With lead_ 10 and the other clock at 100, a reading of 110 keeps the turn and 111 gives it up.
  if (ended_[side_index(other)] || now <= now_[side_index(other)] + lead_) return;
  turn_ = other;
  turn_changed_.notify_all();
  wait_for_turn(lock, side);
}

void TurnTaking::end(Side side) {
  std::lock_guard<std::mutex> lock(mutex_);
  ended_[side_index(side)] = true;
  turn_ = other_side(side);
  turn_changed_.notify_all();
}

std::array<int, 2> TurnTaking::run(const std::function<int(Side)>& program) {
  std::array<int, 2> status{0, 0};
  std::exception_ptr failure[2];
  auto side_thread = [&](Side side) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wait_for_turn(lock, side);
    }
    try {
      status[side_index(side)] = program(side);
    } catch (...) {
      // Kept until after the join, so that end() still runs and the other side is not left
      // waiting.
      failure[side_index(side)] = std::current_exception();
    }
    end(side);
  };
  std::thread right(side_thread, Side::right);
  side_thread(Side::left);
  right.join();
  for (const std::exception_ptr& f : failure)
    if (f) std::rethrow_exception(f);
  return status;
}

}  // namespace anglestep
