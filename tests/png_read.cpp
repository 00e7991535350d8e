/*
 * Decodes a palette PNG into one colour index per pixel and the palette itself, through libpng. A
 * path and a byte string are both turned into a stdio stream, so one reader serves the two. The ok
 * flag is set only once the whole image has been read; a stream that did not open or another
 * colour type leaves it false.
 */
#include "tests/png_read.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace anglestep::testing {

namespace {

// Reads from f and closes it.
IndexedImage read_from(std::FILE* f) {
  IndexedImage image;
  if (!f) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the calls below by jumping back here, so this must be set up before
  // the first of them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    image.ok = false;
    return image;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return image;
  }
  // Spreads indices of 1, 2 or 4 bits to a byte each; otherwise the rows would not fill the one
  // byte per pixel that indices is sized for.
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i) image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  image.indices.resize(size_t(image.width) * image.height);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = image.indices.data() + size_t(y) * image.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  image.ok = true;
  return image;
}

}  // namespace

IndexedImage read_indexed_png(const std::string& path) { return read_from(std::fopen(path.c_str(), "rb")); }

IndexedImage decode_indexed_png(const std::string& bytes) {
  if (bytes.empty()) return {};
  return read_from(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
}

}  // namespace anglestep::testing
