#pragma once
// Two programs, each on a thread of its own over a platform of its own,
// taking turns by their clocks: the one behind runs, and hands over once it
// is ahead of the other by more than a lead. Only one runs at a time, so
// what both feed (one readout, one recording) needs no lock and comes out
// in the same order every run; each side's own run is as it would be alone.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/compare/sides.h"

namespace anglestep {

class TurnTaking {
 public:
  // `lead`: how far one side's clock may run ahead before the other's turn.
  explicit TurnTaking(uint64_t lead) : lead_(lead) {}

  // `side`'s clock reads `now`: returns once it may run on (at once while it
  // is not ahead, or the other has ended).
  void moved_on(Side side, uint64_t now);
  // Runs both programs, the left first; each side's status.
  std::array<int, 2> run(const std::function<int(Side)>& program);
  bool ended(Side side) const { return ended_[side_index(side)]; }

 private:
  void wait_for_turn(std::unique_lock<std::mutex>& lock, Side side);
  void end(Side side);

  const uint64_t lead_;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  Side turn_ = Side::left;
  uint64_t now_[2] = {0, 0};
  bool ended_[2] = {false, false};
};

}  // namespace anglestep
