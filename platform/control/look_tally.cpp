#include "platform/control/look_tally.h"

namespace anglestep {

uint64_t LookTally::take() {
  const uint64_t looks = pending();
  given_ = countdown_;
  total_ += looks;
  return looks;
}

void LookTally::allow(int64_t looks) {
  take();
  given_ = countdown_ = looks < 1 ? 1 : looks;
}

}  // namespace anglestep
