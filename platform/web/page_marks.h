#pragma once
// What the page lays over the picture for the back of the room: the halo
// round the newest point, the step count in large type and the magnifier,
// drawn by the window's own pieces into a picture-sized layer of colour
// indices. The layer is a canvas of its own over the picture, so a saved
// picture or a recording (both read the picture's canvas) never has it.

#include <cstdint>
#include <vector>

namespace anglestep {

struct PageMarks {
  static constexpr uint8_t clear = 0xFF;  // the picture shows through
  bool halo_and_count = false;
  uint64_t steps = 0;
  int point_x = 0, point_y = 0;  // the newest point, picture pixels
  // The magnifier round the newest point, or round where a pointer is held
  // (held_x/y, which wins).
  bool magnifier = false;
  bool held = false;
  int held_x = 0, held_y = 0;
  bool operator==(const PageMarks&) const = default;
};

// The 640 x 480 layer for `marks` over `picture` (the program's indices);
// all clear when nothing is shown.
std::vector<uint8_t> page_marks_layer(const uint8_t* picture, const PageMarks& marks);

}  // namespace anglestep
