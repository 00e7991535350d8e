/*
 * Measures finished looks as the drop in a shared countdown.
 */
#include "platform/control/look_tally.h"

namespace anglestep {

uint64_t LookTally::take() {
  const uint64_t looks = pending();
  given_looks_ = countdown_;
  total_looks_ += looks;
  return looks;
}

void LookTally::allow(int64_t looks) {
  // Settles the old batch before its countdown is overwritten.
  take();
  given_looks_ = countdown_ = looks < 1 ? 1 : looks;
}

}  // namespace anglestep
