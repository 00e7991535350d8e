/*
 * Numbers each walk and builds its record in place of the last, and hands a walk's published
 * snapshot to progress_of() in the form it reads.
 */
#include "readout/walk_readout.h"

namespace anglestep {

const WalkRecord& WalkReadout::begin(const WalkStart& start) {
  // Destroys the former record, so nothing may go on using it after this call.
  record_.emplace(++walks_, start.typed, start.value, start.style, start.start_angle, start.radius);
  walking_ = true;
  return *record_;
}

WalkProgress progress_now(const WalkRecord& walk, const WalkSnapshot& snapshot, bool paused, std::uint32_t speed) {
  Snapshot now;
  now.steps = snapshot.steps;
  now.angle = snapshot.angle;
  now.paused = paused;
  now.speed = speed;
  return progress_of(walk, now);
}

}  // namespace anglestep
