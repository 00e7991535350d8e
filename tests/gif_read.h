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
  int transparent = -1;
  std::vector<uint8_t> picture;  // the whole screen after it, row-major indices
};

struct GifMovie {
  bool ok = false;
  std::string error;
  std::string version;  // "GIF89a"
  int width = 0, height = 0;
  std::vector<Rgb> palette;  // the global colour table
  bool loops = false;        // the application extension that repeats for ever
  int loop_count = -1;       // its count (0: for ever), -1 when absent
  std::vector<GifFrame> frames;
};

GifMovie read_gif(const std::string& path);

// Writes one whole frame as an indexed PNG in the movie's colours.
bool write_frame_png(const GifMovie& movie, size_t frame, const std::string& path);

}  // namespace anglestep::testing
