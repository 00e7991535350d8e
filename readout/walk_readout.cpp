/*
 * Numbers the walks and holds the latest one's record, which outlives end().
 */
#include "readout/walk_readout.h"

namespace anglestep {

const WalkRecord& WalkReadout::begin(const WalkStart& start) {
  // Replaces the previous record, so a pointer kept from an earlier walk no longer describes it.
  record_.emplace(++walks_, start.typed, start.value, start.style, start.start_angle, start.radius);
  walking_ = true;
  return *record_;
}

Snapshot snapshot_of(const WalkSnapshot& walk, double style, bool paused, std::uint32_t speed) {
  Snapshot s;
  s.steps = walk.steps;
  s.angle = walk.angle;
  s.style = style;
  s.paused = paused;
  s.speed = speed;
  return s;
}

}  // namespace anglestep
