#include "platform/files/png_writer.h"

#include <png.h>

#include <cstdio>

#include "platform/palette.h"
#include "platform/platform.h"

namespace anglestep {

bool write_indexed_png(const std::string& path, const uint8_t* pixels, std::string& error) {
  // Written beside and renamed into place: whoever watches for the file
  // never reads half a picture.
  const std::string partial = path + ".partial";
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "'";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(partial.c_str());
    error = "cannot write the PNG '" + path + "'";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette_rgb[i].r, palette_rgb[i].g, palette_rgb[i].b};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < screen_height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + y * screen_width));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  const bool ok = std::fclose(f) == 0 && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(partial.c_str());
    error = "cannot write '" + path + "'";
  }
  return ok;
}

}  // namespace anglestep
