/*
 * Builds the layer of marks over the picture as colour indices, starting all clear and copying
 * each panel in through one clipping helper. Panels go in one after another, so a later one covers
 * an earlier one wherever its pixels are not clear. The picture itself is only read.
 */
#include "platform/web/page_marks.h"

#include <string>

#include "platform/control/notice_panel.h"
#include "platform/platform.h"
#include "platform/window/window_geometry.h"

namespace anglestep {
namespace {

// `pixels` (w x h, clear where 0xFF) into the layer at r, cut at its edges.
void lay(std::vector<uint8_t>& layer, const std::vector<uint8_t>& pixels, int w, const PictureRect& r) {
  for (int y = 0; y < r.h; ++y) {
    const int ly = r.y + y;
    // r may hang over an edge: with r.x = -5, source columns 0 to 4 are skipped and column 5 lands
    // at layer column 0.
    if (ly < 0 || ly >= screen_height) continue;
    for (int x = 0; x < r.w; ++x) {
      const int lx = r.x + x;
      const uint8_t p = pixels[static_cast<size_t>(y) * w + x];
      if (lx >= 0 && lx < screen_width && p != PageMarks::clear) layer[static_cast<size_t>(ly) * screen_width + lx] = p;
    }
  }
}

}  // namespace

std::vector<uint8_t> page_marks_layer(const uint8_t* picture, const PageMarks& marks) {
  std::vector<uint8_t> layer(static_cast<size_t>(screen_width) * screen_height, PageMarks::clear);
  // The layer is the picture's own size: the window's placements in it.
  const PictureRect whole{0, 0, screen_width, screen_height};
  if (marks.halo_and_count) {
    // A newest point outside the picture gets no halo, but the count is still drawn.
    if (marks.point_x >= 0 && marks.point_x < screen_width && marks.point_y >= 0 && marks.point_y < screen_height) {
      const HaloPicture halo = halo_round(marks.point_y);
      lay(layer, halo.pixels, halo.size, place_at_point(whole, marks.point_x, marks.point_y, halo.size, halo.size));
    }
    const TextPanel count = large_text_panel(std::to_string(marks.steps));
    lay(layer, count.pixels, count.width,
        place_layer(whole, screen_width, screen_height, count.width, count.height, Placement::bottom_right));
  }
  if (marks.held || marks.magnifier) {
    // Magnifies the picture, not the layer, so the halo and count never appear enlarged.
    const Magnified m = marks.held ? magnified(picture, marks.held_x, marks.held_y)
                                   : magnified(picture, marks.point_x, marks.point_y);
    lay(layer, m.panel.pixels, m.panel.width,
        place_layer(whole, screen_width, screen_height, m.panel.width, m.panel.height, Placement::middle));
  }
  return layer;
}

}  // namespace anglestep
