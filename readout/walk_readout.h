#pragma once
// The walks of one run as a backend follows them: a record when a walk
// begins (numbered from 1), read against the walk's published snapshot
// whenever it is shown or written, closed when the walk ends.

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "readout/readout.h"

namespace anglestep {

class WalkReadout {
 public:
  const WalkRecord& begin(const WalkStart& start);
  void end() { walking_ = false; }
  // The walk under way, or null between walks.
  const WalkRecord* current() const { return walking_ ? &*record_ : nullptr; }
  // The walk under way or the one that ended last; null before the first.
  const WalkRecord* last() const { return record_ ? &*record_ : nullptr; }
  std::uint64_t walks() const { return walks_; }

 private:
  std::uint64_t walks_ = 0;
  std::optional<WalkRecord> record_;
  bool walking_ = false;
};

// The readout's view of a snapshot, with what only the backend knows.
Snapshot snapshot_of(const WalkSnapshot& walk, double style, bool paused, std::uint32_t speed);

}  // namespace anglestep
