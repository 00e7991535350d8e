#pragma once
// Where the 640 x 480 picture goes: the window's starting scale and the
// letterboxed rectangle inside whatever size the window has.

namespace anglestep {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// `requested` (--scale) when given; else 2 when 1280 x 960 fits the usable
// area, and 1 (the largest whole scale below 2) when it does not.
int choose_scale(int requested, int usable_width, int usable_height);

// The largest whole multiple of 640 x 480 that fits the output, centred
// with black bars; an output smaller than 640 x 480 gets the picture shrunk
// to fit, keeping its shape.
PictureRect letterbox(int output_width, int output_height);

}  // namespace anglestep
