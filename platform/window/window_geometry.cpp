/*
 * Whole-number arithmetic that picks the window's scale and places rectangles in the output. Sizes
 * are worked out for a canvas, the picture widened by the strip and heightened by the band.
 * letterbox() fits that canvas but returns the picture's part alone, and the layer and strip
 * functions start from that rectangle, so it has to be settled first. No state is kept between
 * calls.
 */
#include "platform/window/window_geometry.h"

#include <algorithm>

#include "platform/platform.h"

namespace anglestep {

// The tighter axis decides: 1920 x 1080 without strip or band gives min(3, 2) = 2.
int largest_scale_that_fits(int usable_width, int usable_height, int strip_width, int band_height) {
  return std::max(1, std::min(usable_width / (screen_width + strip_width), usable_height / (screen_height + band_height)));
}

int choose_scale(int requested, int usable_width, int usable_height, int strip_width, int band_height) {
  const int fits = largest_scale_that_fits(usable_width, usable_height, strip_width, band_height);
  return std::min(requested > 0 ? requested : 2, fits);
}

StripFit fit_strip(int usable_width, int usable_height, int wanted, int widest, int narrowest, int band_height) {
  // Above scale 1 a strip may lose a few columns to keep the scale; at
  // scale 1 it narrows as far as it must.
  const int enough = widest * 3 / 4;
  // The strip counts as 0 wide here, because the loop tests its room at each scale.
  for (int scale = std::min(std::max(wanted, 1), largest_scale_that_fits(usable_width, usable_height, 0, band_height));
       scale > 1; --scale) {
    // A column takes 8 picture pixels, and two columns' width is held back. At 1920 wide and scale
    // 2 that is (960 - 640) / 8 - 2 = 38 columns: enough for a `widest` of 40 (30 needed), not for
    // 60 (45 needed).
    const int columns = std::min(widest, (usable_width / scale - screen_width) / 8 - 2);
    if (columns >= enough) return {columns, scale};
  }
  // Needs narrowest <= widest. Without room the count goes negative and `narrowest` is returned,
  // though it does not fit.
  return {std::clamp((usable_width - screen_width) / 8 - 2, narrowest, widest), 1};
}

int centred(int from, int room, int size, int before, int after) {
  return from + before + std::max(0, room - (before + size + after)) / 2;
}

// The lower bound is applied last, so it wins when both cannot hold.
int kept_on(int at, int from, int room, int size, int before, int after) {
  return std::max(from + before, std::min(at, from + room - size - after));
}

PictureRect letterbox(int output_width, int output_height, int strip_width, bool fill, int band_height) {
  const int canvas_width = screen_width + strip_width;
  const int canvas_height = screen_height + band_height;
  PictureRect r;
  int w = 0;  // the canvas's, picture and strip
  int h = 0;  // the canvas's, picture and band
  const int scale = std::min(output_width / canvas_width, output_height / canvas_height);
  if (scale >= 1 && !fill) {
    w = canvas_width * scale;
    h = canvas_height * scale;
  } else if (output_width * canvas_height <= output_height * canvas_width) {
    w = std::max(1, output_width);
    h = std::max(1, output_width * canvas_height / canvas_width);
  } else {
    h = std::max(1, output_height);
    w = std::max(1, output_height * canvas_width / canvas_height);
  }
  // The picture's share of the canvas: 1920 x 1080 with a band of 60 rows gives scale 2 and h =
  // 1080, of which the picture takes 1080 * 480 / 540 = 960.
  r.h = std::max(1, h * screen_height / canvas_height);
  r.w = std::max(1, w * screen_width / canvas_width);
  // Centred by the canvas's size, so strip and band count as part of what is centred.
  r.x = (output_width - w) / 2;
  r.y = (output_height - h) / 2;
  return r;
}

int whole_scale(const PictureRect& picture) { return std::max(1, picture.h / screen_height); }

PictureRect place_layer(const PictureRect& picture, int output_width, int output_height, int w, int h,
                        Placement where) {
  PictureRect r{picture.x + (picture.w - w) / 2, 0, w, h};
  const int below = picture.y + picture.h;
  switch (where) {
    case Placement::top: r.y = picture.y >= h ? (picture.y - h) / 2 : picture.y; break;
    case Placement::bottom:
      // With 80 pixels free below a picture ending at 1000, a layer 40 high goes to 1020; one 100
      // high goes to 900, over the picture.
      r.y = output_height - below >= h ? below + (output_height - below - h) / 2 : below - h;
      break;
    case Placement::middle: r.y = picture.y + (picture.h - h) / 2; break;
    case Placement::bottom_right:
      r.x = picture.x + picture.w - w;
      r.y = below - h;
      break;
    case Placement::at_point: break;  // see place_at_point
  }
  // Wider than the picture: across the output instead.
  if (w > picture.w) r.x = (output_width - w) / 2;
  // Done last, so a layer too large for the output keeps its top left in view.
  r.x = std::max(0, r.x);
  r.y = std::max(0, r.y);
  return r;
}

PictureRect place_at_point(const PictureRect& picture, int x, int y, int w, int h) {
  // The middle of picture pixel x, y in the output.
  const int cx = picture.x + static_cast<int>((2 * static_cast<long long>(x) + 1) * picture.w / (2 * screen_width));
  // Doubling and adding 1 aims at the pixel's middle without fractions: at twice the size, row 10
  // gives 21 * 960 / 960 = 21.
  const int cy = picture.y + static_cast<int>((2 * static_cast<long long>(y) + 1) * picture.h / (2 * screen_height));
  return {cx - w / 2, cy - h / 2, w, h};
}

PictureRect strip_beside(const PictureRect& picture, int strip_width) {
  // Shrunk below 1x (a desktop smaller than the picture), both alike.
  if (picture.h < screen_height) return {picture.x + picture.w, picture.y, strip_width * picture.w / screen_width, picture.h};
  // Rounded down, so the strip can end above the picture's bottom: a height of 1200 gives scale 2
  // and a strip 960 high.
  const int scale = whole_scale(picture);
  return {picture.x + picture.w, picture.y, strip_width * scale, screen_height * scale};
}

}  // namespace anglestep
