/*
 * Decodes a whole GIF through giflib and composes its frames in order on one screen of palette
 * indices, so that each stored picture builds on the frames before it. Colours are matched by RGB
 * against palette_rgb, whatever order the file's table has. When the file cannot be opened or
 * decoded, `error` says why and `ok` stays false; it turns true only once the frames are composed.
 */
#include "tests/gif_read.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace anglestep::testing {

GifMovie read_gif(const std::string& path) {
  GifMovie movie;
  {
    std::ifstream in(path, std::ios::binary);
    char magic[6] = {};
    in.read(magic, 6);
    // gcount() keeps this to the bytes really read: a file that is too short gives a shorter
    // version, one that did not open an empty one.
    movie.version.assign(magic, static_cast<size_t>(in.gcount()));
  }
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (!gif) {
    // GifErrorString returns null for a code it does not know, hence the fallback text.
    movie.error = GifErrorString(err) ? GifErrorString(err) : "cannot open";
    return movie;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    movie.error = GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "cannot decode";
    DGifCloseFile(gif, &err);
    return movie;
  }
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  if (gif->SColorMap)
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      movie.palette.push_back({c.Red, c.Green, c.Blue});
    }
  // The file's table may hold the palette in an order of its own: each
  // place read as the palette colour it holds (255 for none).
  std::vector<uint8_t> colour_of(256, 255);
  for (size_t k = 0; k < movie.palette.size(); ++k)
    for (int c = 0; c < 16; ++c)
      if (movie.palette[k].r == palette_rgb[c].r && movie.palette[k].g == palette_rgb[c].g &&
          movie.palette[k].b == palette_rgb[c].b) {
        // If place 5 of the file's table holds the RGB of palette colour 2, colour_of[5] becomes
        // 2.
        colour_of[k] = static_cast<uint8_t>(c);
        break;
      }
  // The mask keeps the lookup inside the 256 entries; a place past the end of the file's table
  // reads as 255.
  auto colour = [&](int place) { return colour_of[static_cast<size_t>(place & 255)]; };
  std::vector<uint8_t> screen(size_t(movie.width) * movie.height, colour(gif->SBackGroundColor));
  int previous_disposal = DISPOSAL_UNSPECIFIED;
  std::vector<uint8_t> before_previous = screen;
  GifFrame previous{};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // What the frame before leaves behind.
    if (i > 0 && previous_disposal == DISPOSE_BACKGROUND) {
      for (int y = previous.top; y < previous.top + previous.height; ++y)
        std::memset(&screen[size_t(y) * movie.width + previous.left], colour(gif->SBackGroundColor),
                    size_t(previous.width));
    } else if (i > 0 && previous_disposal == DISPOSE_PREVIOUS) {
      screen = before_previous;
    }
    // Taken after the earlier frame's disposal and before this frame paints: the state to go back
    // to if this frame asks for DISPOSE_PREVIOUS.
    before_previous = screen;
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
        // The loop count sits in the block after the identifier, low byte first: bytes 1, 44, 1
        // give 44 + 256 = 300.
        const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
        if (sub.ByteCount == 3 && sub.Bytes[0] == 1) {
          movie.loops = true;
          movie.loop_count = sub.Bytes[1] | (sub.Bytes[2] << 8);
        }
      }
    }
    GraphicsControlBlock control{};
    // Stays in force for a frame without a graphics control block; being negative, it matches no
    // pixel below.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    GifFrame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.delay_cs = control.DelayTime;
    frame.transparent = control.TransparentColor < 0 ? -1 : colour(control.TransparentColor);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const uint8_t p = image.RasterBits[size_t(y) * frame.width + x];
        // Compared by place in the file, not by colour, so another place holding the same colour
        // still paints.
        if (p == control.TransparentColor) continue;
        screen[size_t(frame.top + y) * movie.width + frame.left + x] = colour(p);
      }
    frame.picture = screen;
    previous_disposal = control.DisposalMode;
    // Copied before the move below empties `frame`; the next disposal needs only the rectangle, so
    // the picture is dropped.
    previous = frame;
    previous.picture.clear();
    movie.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &err);
  movie.ok = true;
  return movie;
}

bool write_frame_png(const GifMovie& movie, size_t frame, const std::string& path) {
  if (frame >= movie.frames.size()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the calls below by jumping back here, where the struct and the file
  // are released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, movie.width, movie.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  // The frame's pixels index palette_rgb, so that table is written, not the one read from the
  // file.
  for (const Rgb& c : palette_rgb) colours.push_back({c.r, c.g, c.b});
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  for (int y = 0; y < movie.height; ++y)
    png_write_row(png, const_cast<png_bytep>(movie.frames[frame].picture.data() + size_t(y) * movie.width));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a failed write may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace anglestep::testing
