/*
 * Encodes a picture of colour indices as a PNG in memory with libpng, then passes the finished
 * bytes to write_output, so the path is not touched until encoding has succeeded. save_shot takes
 * the same route and puts the caller's name before the error text. Running out of memory leaves as
 * std::bad_alloc, not through the bool or the report.
 */
#include "platform/files/png_writer.h"

#include <png.h>

#include <new>
#include <string_view>

#include "platform/files/output_file.h"
#include "platform/text/palette.h"
#include "platform/platform.h"

namespace anglestep {

namespace {

extern "C" void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

extern "C" void flush_nothing(png_structp) {}

}  // namespace

std::vector<uint8_t> encode_indexed_png(const uint8_t* pixels, int width) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back to this setjmp with a nonzero value, so one branch
  // frees the structs for early and late failures alike.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    // Only memory can run out here.
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), screen_height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Pixels go out unchanged at eight bits each, so an index must be 0 to 15 to have an entry.
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette_rgb[i].r, palette_rgb[i].g, palette_rgb[i].b};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < screen_height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * size_t(width)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool write_indexed_png(const std::string& path, const uint8_t* pixels, std::string& error, int width) {
  const std::vector<uint8_t> bytes = encode_indexed_png(pixels, width);
  return write_output(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> save_shot(const std::string& who, const std::string& path, const uint8_t* pixels) {
  std::string error;
  if (write_indexed_png(path, pixels, error)) return std::nullopt;
  return who + ": " + error;
}

}  // namespace anglestep
