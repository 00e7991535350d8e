#include "platform/control/look_pacer.h"

#include <algorithm>

namespace anglestep {

namespace {
// Beyond these the program is taken to have stopped looking (or to be
// unable to keep the pace): counting starts again from now.
constexpr uint64_t long_gap_us = 20000;
constexpr uint64_t behind_limit_us = 5000;
// Services aim to come about a millisecond of work apart.
constexpr uint64_t short_work_us = 500;
constexpr uint64_t target_work_us = 1000;
constexpr uint64_t long_work_us = 2000;
constexpr int64_t max_batch_looks = int64_t{1} << 20;
}  // namespace

LookPacer::LookPacer(uint32_t speed, uint64_t counter_hz, uint64_t now)
    : looks_per_second_(speed), counter_hz_(counter_hz) {
  set_speed(speed, now);
}

void LookPacer::set_speed(uint32_t speed, uint64_t now) {
  looks_per_second_ = speed;
  batch_looks_ = looks_per_second_ == 0 ? 1024 : batch_cap_looks();
  restart(now);
  last_resume_ticks_ = now;
}

void LookPacer::restart(uint64_t now) {
  epoch_ticks_ = now;
  looks_since_epoch_ = 0;
}

int64_t LookPacer::batch_cap_looks() const {
  // About one service a granule (a millisecond) at the full pace.
  return looks_per_second_ == 0
             ? max_batch_looks
             : std::max<int64_t>(1, static_cast<int64_t>(uint64_t{looks_per_second_} * granularity_us_ / 1000000));
}

void LookPacer::set_granularity_us(uint64_t us) {
  us = std::max<uint64_t>(us, 1000);
  if (us == granularity_us_) return;
  granularity_us_ = us;
  if (looks_per_second_ != 0) batch_looks_ = std::min(batch_looks_, batch_cap_looks());
}

uint64_t LookPacer::service(uint64_t looks, uint64_t now) {
  const uint64_t counts_per_us = counter_hz_ / 1000000 ? counter_hz_ / 1000000 : 1;
  const uint64_t work_counts = now > last_resume_ticks_ ? now - last_resume_ticks_ : 0;
  if (work_counts > long_gap_us * counts_per_us) restart(now);
  else looks_since_epoch_ += looks;

  if (work_counts > long_work_us * counts_per_us && batch_looks_ > 1)
    batch_looks_ = std::max<int64_t>(
        1, static_cast<int64_t>(static_cast<unsigned __int128>(batch_looks_) * target_work_us * counts_per_us / work_counts));
  else if (work_counts < short_work_us * counts_per_us && batch_looks_ < batch_cap_looks())
    batch_looks_ = std::min(batch_looks_ * 2, batch_cap_looks());

  if (looks_per_second_ == 0) return 0;
  const uint64_t due_count =
      epoch_ticks_ + static_cast<uint64_t>(static_cast<unsigned __int128>(looks_since_epoch_) * counter_hz_ / looks_per_second_);
  if (due_count >= now + granularity_us_ * counts_per_us) return due_count;
  // A sleep of a long granule may end that much late without the pace lost.
  if (now > due_count + std::max(behind_limit_us, granularity_us_) * counts_per_us) restart(now);
  return 0;
}

}  // namespace anglestep
