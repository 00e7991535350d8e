#pragma once
// When two walks side by side first part: the points of each walk's steps,
// kept from its start, compared step for step with the other's; the first
// step whose points land on different pixels is told once for the pair. A
// new walk on either side starts a new pair (against the other's walk as it
// has gone since its start). No clock: the sides may run at their own pace.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/compare/sides.h"

namespace anglestep {

class ApartWatch {
 public:
  // A walk begins on `side` (a new pair).
  void walk_began(Side side);
  // The point of `side`'s walk after `steps` steps, already rounded to its
  // pixel. A step told twice counts once; one missed ends the side's part.
  void step(Side side, uint64_t steps, int32_t x, int32_t y);
  // The step at which the pair parted, once, when it has.
  std::optional<uint64_t> take_apart();
  // Whether the points of `side`'s walk are still wanted: it walked, none
  // was missed or beyond those kept, and the pair has not parted yet.
  bool wants_points(Side side) const {
    const Walk& walk = walks_[side_index(side)];
    return walk.walked && !walk.broken && !told_ && walk.pixels.size() < kept_steps;
  }

  // Steps kept per walk; a pair still together beyond them is not followed.
  static constexpr size_t kept_steps = size_t{1} << 20;

 private:
  struct Walk {
    bool walked = false;
    bool broken = false;  // a step was missed: nothing more to compare
    std::vector<uint64_t> pixels;
  };
  void compare();

  Walk walks_[2];
  size_t compared_ = 0;  // steps of the pair found on the same pixel
  bool told_ = false;
  std::optional<uint64_t> apart_;
};

// The same for two sides on threads of their own (the window): each hands
// over its points a batch at a time, and the step the pair parted at stays
// to be shown until either side begins a new walk.
class SharedApartWatch {
 public:
  struct Point {
    uint64_t steps;
    int32_t x, y;
  };
  void walk_began(Side side);
  // `side`'s points since it last handed some over; whether it should go
  // on keeping them.
  bool hand_over(Side side, const std::vector<Point>& points);
  std::optional<uint64_t> apart() const;

 private:
  mutable std::mutex mutex_;
  ApartWatch watch_;
  std::optional<uint64_t> apart_;
};

}  // namespace anglestep
