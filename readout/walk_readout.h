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

// Where `walk` stands at the walk's published snapshot, with what only the
// backend knows (whether it holds the program, its speed): the one call
// each backend makes for the strip, the page's panel and the end record.
WalkProgress progress_now(const WalkRecord& walk, const WalkSnapshot& snapshot, bool paused, std::uint32_t speed);

}  // namespace anglestep
