#include "platform/sdl/window_geometry.h"

#include <algorithm>

#include "platform/platform.h"

namespace anglestep {

int choose_scale(int requested, int usable_width, int usable_height) {
  if (requested > 0) return requested;
  auto fits = [&](int s) { return screen_width * s <= usable_width && screen_height * s <= usable_height; };
  if (fits(2)) return 2;
  return 1;
}

PictureRect letterbox(int output_width, int output_height) {
  PictureRect r;
  const int scale = std::min(output_width / screen_width, output_height / screen_height);
  if (scale >= 1) {
    r.w = screen_width * scale;
    r.h = screen_height * scale;
  } else if (output_width * screen_height <= output_height * screen_width) {
    r.w = std::max(1, output_width);
    r.h = std::max(1, output_width * screen_height / screen_width);
  } else {
    r.h = std::max(1, output_height);
    r.w = std::max(1, output_height * screen_width / screen_height);
  }
  r.x = (output_width - r.w) / 2;
  r.y = (output_height - r.h) / 2;
  return r;
}

}  // namespace anglestep
