/*
 * Sizes the picture and a strip to its right as one canvas: a whole scale is chosen for the
 * window, the canvas is centred in the output, and the strip's place follows from the picture's
 * rectangle.
 */
#include "platform/sdl/window_geometry.h"

#include <algorithm>

#include "platform/platform.h"

namespace anglestep {

int choose_scale(int requested, int usable_width, int usable_height, int strip_width) {
  if (requested > 0) return requested;
  auto fits = [&](int s) {
    return (screen_width + strip_width) * s <= usable_width && screen_height * s <= usable_height;
  };
  if (fits(2)) return 2;
  // Not tested with fits: 1 is the floor even when the canvas is larger than the usable area.
  return 1;
}

PictureRect letterbox(int output_width, int output_height, int strip_width) {
  const int canvas_width = screen_width + strip_width;
  PictureRect r;
  int w = 0;  // the canvas's, picture and strip
  const int scale = std::min(output_width / canvas_width, output_height / screen_height);
  if (scale >= 1) {
    w = canvas_width * scale;
    r.h = screen_height * scale;
  } else if (output_width * screen_height <= output_height * canvas_width) {
    w = std::max(1, output_width);
    // Integer division could give 0 for a tiny output; at least one pixel is kept.
    r.h = std::max(1, output_width * screen_height / canvas_width);
  } else {
    r.h = std::max(1, output_height);
    w = std::max(1, output_height * canvas_width / screen_height);
  }
  r.w = std::max(1, w * screen_width / canvas_width);
  // Centred by the canvas's width, not r.w, which leaves the strip its room: output 1700 x 1000
  // with a strip of 160 gives scale 2, w 1600, r.w 1280, x 50.
  r.x = (output_width - w) / 2;
  r.y = (output_height - r.h) / 2;
  return r;
}

PictureRect strip_beside(const PictureRect& picture, int strip_width) {
  return {picture.x + picture.w, picture.y, strip_width * picture.w / screen_width, picture.h};
}

}  // namespace anglestep
