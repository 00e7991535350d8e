/*
 * Packs each step's pixel into one 64-bit value per walk and compares the two lists index by
 * index, resuming where the last comparison stopped. A walk beginning on one side clears that
 * side's list alone and restarts the comparison from step 1. SharedApartWatch puts one mutex
 * around this and keeps the result for repeated reading.
 */
#include "platform/compare/apart_watch.h"

#include <algorithm>

namespace anglestep {

void ApartWatch::walk_began(Side side) {
  Walk& walk = walks_[side_index(side)];
  walk.walked = true;
  walk.broken = false;
  walk.pixels.clear();
  compared_ = 0;
  told_ = false;
  apart_.reset();
}

void ApartWatch::step(Side side, uint64_t steps, int32_t x, int32_t y) {
  Walk& walk = walks_[side_index(side)];
  if (!walk.walked || walk.broken || steps <= walk.pixels.size()) return;
  // A gap breaks the walk: after steps 1 and 2, a 4 would sit at index 2 and be compared as step
  // 3.
  if (steps != walk.pixels.size() + 1 || walk.pixels.size() >= kept_steps) {
    walk.broken = true;
    return;
  }
  // Going through uint32_t keeps a negative y from sign-extending over x's half.
  walk.pixels.push_back(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
  compare();
}

void ApartWatch::compare() {
  if (told_ || !walks_[0].walked || !walks_[1].walked) return;
  const size_t both = std::min(walks_[0].pixels.size(), walks_[1].pixels.size());
  for (; compared_ < both; ++compared_) {
    if (walks_[0].pixels[compared_] == walks_[1].pixels[compared_]) continue;
    told_ = true;
    apart_ = compared_ + 1;
    return;
  }
}

std::optional<uint64_t> ApartWatch::take_apart() {
  std::optional<uint64_t> apart = apart_;
  apart_.reset();
  return apart;
}

void SharedApartWatch::walk_began(Side side) {
  std::lock_guard<std::mutex> lock(mutex_);
  watch_.walk_began(side);
  apart_.reset();
}

bool SharedApartWatch::hand_over(Side side, const std::vector<Point>& points) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Point& p : points) watch_.step(side, p.steps, p.x, p.y);
  if (const auto step = watch_.take_apart()) apart_ = step;
  return watch_.wants_points(side);
}

std::optional<uint64_t> SharedApartWatch::apart() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return apart_;
}

}  // namespace anglestep
