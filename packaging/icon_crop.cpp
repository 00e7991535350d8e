// Build-time tool: cuts the circle out of a picture the program rendered and
// scales it down to the icon sizes, transparent outside the circle.
//   anglestep_icon_crop [--sharp] PICTURE.png CX CY RADIUS OUT_PREFIX SIZE...
// writes OUT_PREFIX<SIZE>.png for every SIZE. With --sharp each icon pixel
// is the picture's pixel under its centre (no smoothing: the program's own
// colours only, written with a palette), and a size that is a multiple of
// 64 the 64-pixel icon in blocks, which keeps a large icon small.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
  std::vector<unsigned char> pixels;
  unsigned width = 0, height = 0;
};

bool read_png(const char* path, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

bool write_png(const std::string& path, const Rgba& in) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = in.width;
  image.height = in.height;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, in.pixels.data(), 0, nullptr) != 0;
}

// Coverage of source pixel (x, y) by the disc: 4 x 4 samples, so the rim is
// smooth at every size.
double disc_coverage(double x, double y, double cx, double cy, double r) {
  int inside = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double dx = x + (i + 0.5) / 4 - (cx + 0.5), dy = y + (j + 0.5) / 4 - (cy + 0.5);
      inside += dx * dx + dy * dy <= r * r;
    }
  return inside / 16.0;
}

// Box filter over the square that holds the disc, in premultiplied alpha, so
// transparent pixels lend no colour to the rim.
Rgba scale_disc(const Rgba& src, double cx, double cy, double r, unsigned size) {
  const double side = 2 * r + 1, x0 = cx - r, y0 = cy - r, step = side / size;
  Rgba out;
  out.width = out.height = size;
  out.pixels.resize(size * size * 4);
  for (unsigned oy = 0; oy < size; ++oy)
    for (unsigned ox = 0; ox < size; ++ox) {
      const double left = x0 + ox * step, top = y0 + oy * step;
      double sum[4] = {0, 0, 0, 0};
      for (int sy = (int)std::floor(top); sy < top + step; ++sy)
        for (int sx = (int)std::floor(left); sx < left + step; ++sx) {
          const double wx = std::fmin(sx + 1, left + step) - std::fmax(sx, left);
          const double wy = std::fmin(sy + 1, top + step) - std::fmax(sy, top);
          if (wx <= 0 || wy <= 0 || sx < 0 || sy < 0 || sx >= (int)src.width || sy >= (int)src.height)
            continue;
          const unsigned char* p = &src.pixels[(sy * src.width + sx) * 4];
          const double a = wx * wy * disc_coverage(sx, sy, cx, cy, r) * p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += a * p[c];
          sum[3] += a;
        }
      unsigned char* q = &out.pixels[(oy * size + ox) * 4];
      for (int c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? (unsigned char)std::lround(sum[c] / sum[3]) : 0;
      q[3] = (unsigned char)std::lround(255 * sum[3] / (step * step));
    }
  return out;
}

// A sharp icon holds few colours: written as an indexed PNG (a palette,
// transparency as its first entry, as few bits a pixel as the colours
// allow, the better of no filter and every filter), a fraction of RGBA's.
bool write_indexed_png(const std::string& path, const Rgba& in) {
  std::vector<uint32_t> colours = {0};  // transparent
  std::vector<unsigned char> indices(in.width * in.height);
  for (size_t i = 0; i < indices.size(); ++i) {
    const unsigned char* p = &in.pixels[i * 4];
    const uint32_t c = p[3] == 0 ? 0 : 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    size_t k = 0;
    while (k < colours.size() && colours[k] != c) ++k;
    if (k == colours.size()) {
      if (colours.size() == 256) return write_png(path, in);
      colours.push_back(c);
    }
    indices[i] = static_cast<unsigned char>(k);
  }
  const int depth = colours.size() <= 2 ? 1 : colours.size() <= 4 ? 2 : colours.size() <= 16 ? 4 : 8;
  auto encode = [&](int filters, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
      auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
      bytes->insert(bytes->end(), data, data + n);
    }, nullptr);
    png_set_IHDR(png, info, in.width, in.height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(colours.size());
    for (size_t k = 0; k < colours.size(); ++k)
      palette[k] = {static_cast<png_byte>(colours[k] >> 16), static_cast<png_byte>(colours[k] >> 8),
                    static_cast<png_byte>(colours[k])};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_byte opaque_after_first = 0;
    png_set_tRNS(png, info, &opaque_after_first, 1, nullptr);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    std::vector<unsigned char> row((in.width * depth + 7) / 8);
    for (unsigned y = 0; y < in.height; ++y) {
      std::fill(row.begin(), row.end(), 0);
      for (unsigned x = 0; x < in.width; ++x) {
        const unsigned bit = x * depth;
        row[bit / 8] |= static_cast<unsigned char>(indices[y * in.width + x] << (8 - depth - bit % 8));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
  };
  std::vector<unsigned char> best, other;
  if (!encode(PNG_FILTER_NONE, best) || !encode(PNG_ALL_FILTERS, other)) return false;
  if (other.size() < best.size()) best.swap(other);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(best.data(), 1, best.size(), f) == best.size();
  return std::fclose(f) == 0 && written;
}

// The nearest picture pixel for every icon pixel, inside the disc only.
Rgba nearest_disc(const Rgba& src, double cx, double cy, double r, unsigned size) {
  const double side = 2 * r + 1, x0 = cx - r, y0 = cy - r, step = side / size;
  Rgba out;
  out.width = out.height = size;
  out.pixels.resize(size * size * 4);
  for (unsigned oy = 0; oy < size; ++oy)
    for (unsigned ox = 0; ox < size; ++ox) {
      const double x = x0 + (ox + 0.5) * step, y = y0 + (oy + 0.5) * step;
      const int sx = (int)std::floor(x), sy = (int)std::floor(y);
      const double dx = x - (cx + 0.5), dy = y - (cy + 0.5);
      if (dx * dx + dy * dy > r * r || sx < 0 || sy < 0 || sx >= (int)src.width || sy >= (int)src.height) continue;
      const unsigned char* p = &src.pixels[(sy * src.width + sx) * 4];
      unsigned char* q = &out.pixels[(oy * size + ox) * 4];
      for (int c = 0; c < 3; ++c) q[c] = p[c];
      q[3] = 255;
    }
  return out;
}

// A size that is a multiple of the pixel icon's is that icon with each of
// its pixels a block: the same picture at every such size, in a file of a
// few kilobytes.
constexpr unsigned pixel_icon_size = 64;
Rgba sharp_disc(const Rgba& src, double cx, double cy, double r, unsigned size) {
  if (size % pixel_icon_size != 0) return nearest_disc(src, cx, cy, r, size);
  const Rgba small = nearest_disc(src, cx, cy, r, pixel_icon_size);
  const unsigned block = size / pixel_icon_size;
  Rgba out;
  out.width = out.height = size;
  out.pixels.resize(size * size * 4);
  for (unsigned y = 0; y < size; ++y)
    for (unsigned x = 0; x < size; ++x)
      for (int c = 0; c < 4; ++c)
        out.pixels[(y * size + x) * 4 + c] = small.pixels[((y / block) * pixel_icon_size + x / block) * 4 + c];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool sharp = argc > 1 && std::string(argv[1]) == "--sharp";
  if (sharp) {
    --argc;
    ++argv;
  }
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s [--sharp] PICTURE.png CX CY RADIUS OUT_PREFIX SIZE...\n", argv[0]);
    return 2;
  }
  Rgba picture;
  if (!read_png(argv[1], picture)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const double cx = std::atof(argv[2]), cy = std::atof(argv[3]), r = std::atof(argv[4]);
  for (int i = 6; i < argc; ++i) {
    const unsigned size = (unsigned)std::atoi(argv[i]);
    const std::string path = std::string(argv[5]) + argv[i] + ".png";
    if (size == 0 || !(sharp ? write_indexed_png(path, sharp_disc(picture, cx, cy, r, size))
                             : write_png(path, scale_disc(picture, cx, cy, r, size)))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
