#pragma once
// Keeps the looks at the keyboard to at most `speed` a second of real time.
// Looks come in batches, so that the clock is read and events are pumped
// about once a millisecond rather than at every look; the pacer sleeps only
// when the looks run a millisecond or more ahead, and after a long gap (a
// prompt, a wait, a pause) it starts counting afresh, so the walk never
// bursts to catch up. Times are in performance-counter units.

#include <cstdint>

namespace anglestep {

class LookPacer {
 public:
  LookPacer(uint32_t speed, uint64_t counter_hz, uint64_t now);

  // The speed is in looks a second; 0 means "max": never sleeps.
  void set_speed(uint32_t speed, uint64_t now);
  uint32_t speed() const { return looks_per_second_; }

  // Looks to let pass before the next service.
  int64_t batch() const { return batch_looks_; }

  // How far ahead the looks may run before the pacer sleeps, and so how
  // long its sleeps are (one to two granules; 1 ms unless set): a backend
  // that can show nothing finer, or sees nothing change, wakes less often
  // for the same pace, its looks coming in longer bursts.
  void set_granularity_us(uint64_t us);

  // A service at `now`, `looks` looks after the previous one. Returns the
  // counter value to sleep until, or 0 when the looks are not ahead.
  uint64_t service(uint64_t looks, uint64_t now);
  // The service (and any sleep) ended at `now`: the program runs again.
  void resumed(uint64_t now) { last_resume_ticks_ = now; }

 private:
  void restart(uint64_t now);
  int64_t batch_cap_looks() const;

  uint32_t looks_per_second_;
  uint64_t counter_hz_;
  uint64_t epoch_ticks_ = 0;  // counter value the looks are counted from
  uint64_t looks_since_epoch_ = 0;
  uint64_t last_resume_ticks_ = 0;  // counter value
  int64_t batch_looks_ = 1;
  uint64_t granularity_us_ = 1000;
};

}  // namespace anglestep
