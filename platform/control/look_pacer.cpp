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
constexpr int64_t max_batch = int64_t{1} << 20;
}  // namespace

LookPacer::LookPacer(uint32_t speed, uint64_t counter_frequency, uint64_t now)
    : speed_(speed), frequency_(counter_frequency) {
  set_speed(speed, now);
}

void LookPacer::set_speed(uint32_t speed, uint64_t now) {
  speed_ = speed;
  batch_ = speed_ == 0 ? 1024 : batch_cap();
  restart(now);
  last_resume_ = now;
}

void LookPacer::restart(uint64_t now) {
  epoch_ = now;
  looks_since_epoch_ = 0;
}

int64_t LookPacer::batch_cap() const {
  // About one service a millisecond at the full pace.
  return speed_ == 0 ? max_batch : std::max<int64_t>(1, speed_ / 1000);
}

uint64_t LookPacer::service(uint64_t looks, uint64_t now) {
  const uint64_t us = frequency_ / 1000000 ? frequency_ / 1000000 : 1;
  const uint64_t work = now > last_resume_ ? now - last_resume_ : 0;
  if (work > long_gap_us * us) restart(now);
  else looks_since_epoch_ += looks;

  if (work > long_work_us * us && batch_ > 1)
    batch_ = std::max<int64_t>(1, static_cast<int64_t>(static_cast<unsigned __int128>(batch_) * target_work_us * us / work));
  else if (work < short_work_us * us && batch_ < batch_cap()) batch_ = std::min(batch_ * 2, batch_cap());

  if (speed_ == 0) return 0;
  const uint64_t due =
      epoch_ + static_cast<uint64_t>(static_cast<unsigned __int128>(looks_since_epoch_) * frequency_ / speed_);
  if (due >= now + 1000 * us) return due;
  if (now > due + behind_limit_us * us) restart(now);
  return 0;
}

}  // namespace anglestep
