#pragma once
// Reads an animated GIF back with giflib's decoder and plays it: every
// frame as the whole picture a viewer shows, after its disposal and its
// transparent pixels, with its delay; and the header's colours and loop.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/palette.h"

namespace anglestep::testing {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;  // the rectangle it carries
  int delay_cs = 0;
  int transparent = -1;  // the palette colour whose place in the file stands for transparent
  std::vector<uint8_t> picture;  // the whole screen after it, row-major, as palette colours
};

struct GifMovie {
  bool ok = false;
  std::string error;
  std::string version;  // "GIF89a"
  int width = 0, height = 0;
  std::vector<Rgb> palette;  // the global colour table, in the file's order
  bool loops = false;        // the application extension that repeats for ever
  int loop_count = -1;       // its count (0: for ever), -1 when absent
  std::vector<GifFrame> frames;
};

GifMovie read_gif(const std::string& path);

// Whether the file's colour table holds each palette colour once.
inline bool holds_the_palette(const GifMovie& movie) {
  if (movie.palette.size() != palette_rgb.size()) return false;
  for (const Rgb& c : palette_rgb) {
    int times = 0;
    for (const Rgb& k : movie.palette) times += k.r == c.r && k.g == c.g && k.b == c.b;
    if (times != 1) return false;
  }
  return true;
}


// Writes one whole frame as an indexed PNG in the movie's colours.
bool write_frame_png(const GifMovie& movie, size_t frame, const std::string& path);

}  // namespace anglestep::testing
