#pragma once
// Where the 640 x 480 picture goes: the window's starting scale and the
// letterboxed rectangle inside whatever size the window has.

namespace anglestep {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The window shows the 640 x 480 picture and, when it is on, a strip of
// `strip_width` pixels beside it on the right (at the picture's scale), and
// a band of `band_height` picture rows below it (for what the window tells:
// captions, notices), at the same scale.

// The window manager's frame round a window's inside, in pixels; the
// window with its frame is what must fit the usable area.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const WindowFrame&) const = default;
};

// The largest whole scale whose window fits the usable area (at least 1).
int largest_scale_that_fits(int usable_width, int usable_height, int strip_width = 0, int band_height = 0);

// `requested` (--scale, 0 when not given; else 2) as far as the window,
// picture, strip and band, fits the usable area: a window larger than the
// screen helps nobody.
int choose_scale(int requested, int usable_width, int usable_height, int strip_width = 0, int band_height = 0);

// The strip's columns and the window's whole scale while the strip is on,
// on a usable area of that size, for a window that would be at `wanted`
// without it: the largest scale up to `wanted` that leaves room for at
// least three quarters of the `widest` strip, the strip as wide as fits;
// at scale 1, a strip narrowed to the room left beside the picture (never
// below `narrowest` columns).
struct StripFit {
  int columns = 0;
  int scale = 1;
  bool operator==(const StripFit&) const = default;
};
StripFit fit_strip(int usable_width, int usable_height, int wanted, int widest, int narrowest, int band_height = 0);

// Where a window's inside of `size` pixels along one axis goes, its frame
// taking `before` and `after` pixels on either side, on a usable stretch
// from `from` of `room` pixels: `centred` puts the window and frame in the
// middle; `kept_on` moves an inside at `at` no further than it must to
// have them on the stretch (a window too large keeps its top left on it).
int centred(int from, int room, int size, int before, int after);
int kept_on(int at, int from, int room, int size, int before, int after);

// Where the picture goes: the largest whole multiple of the picture and
// strip that fits the output, centred with black bars; an output smaller
// than that gets both shrunk to fit, keeping their shape. With `fill`, as
// large as the output allows at any scale, still keeping their shape (a
// circle stays a circle): the bars only on two sides.
// With a band of `band_height` picture rows below it (a lesson's captions),
// the picture sits at the band's top and the band is left free under it.
PictureRect letterbox(int output_width, int output_height, int strip_width = 0, bool fill = false,
                      int band_height = 0);

// The whole multiple of the picture's pixels a layer drawn in the window
// (its text) takes, so that it is as sharp as the picture: the picture's
// scale rounded down, at least 1.
int whole_scale(const PictureRect& picture);

// Where a layer of w x h output pixels goes in an output of that size,
// beside `picture`: in the bar above (top) or below (bottom) the picture
// when the bar is high enough, else just inside the picture's edge; or
// in the picture's middle. Centred across; never left of the output.
// bottom_right: on the picture's bottom right corner, outside the ring and
// right of the centred notices. at_point: centred on a pixel of the picture.
enum class Placement { top, bottom, middle, bottom_right, at_point };
PictureRect place_layer(const PictureRect& picture, int output_width, int output_height, int w, int h,
                        Placement where);

// A layer of w x h output pixels centred on picture pixel x, y.
PictureRect place_at_point(const PictureRect& picture, int x, int y, int w, int h);

// Where the strip goes, right of the picture: at the picture's whole scale,
// so that its text is drawn at whole multiples of the font.
PictureRect strip_beside(const PictureRect& picture, int strip_width);

}  // namespace anglestep
