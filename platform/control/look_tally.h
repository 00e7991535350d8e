#pragma once
// Counts the program's looks at the keyboard. Most looks never leave
// Platform::look()'s inline test: it counts a batch down and calls the
// backend only when the batch is used up (or a key waits). The tally
// turns what is left of the countdown into looks done.

#include <cstdint>

namespace anglestep {

class LookTally {
 public:
  // `countdown` is the Platform's looks_before_service_.
  explicit LookTally(int64_t& countdown) : countdown_(countdown) {}

  // Takes the looks done since the last take or batch (a serviced look
  // counts itself) and adds them to the total.
  uint64_t take();
  // Looks done since then, not yet taken.
  uint64_t pending() const { return static_cast<uint64_t>(given_looks_ - countdown_); }
  // Lets `looks` looks (at least 1) pass before the next service.
  void allow(int64_t looks);
  uint64_t total() const { return total_looks_; }
  // The program begins again with its countdown reset: the batch it had
  // been given is not looks done.
  void begin_again() { given_looks_ = countdown_; }
  // The same, and the looks counted from its first again.
  void restart() {
    begin_again();
    total_looks_ = 0;
  }

 private:
  int64_t& countdown_;
  int64_t given_looks_ = 1;
  uint64_t total_looks_ = 0;
};

}  // namespace anglestep
