// The build-time icon tool: the circle cut out of a picture, scaled, and
// transparent outside it.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/process/process.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

// Checks the icon tool from outside: pictures are made with libpng, the tool is run on them as a
// process, and the icons it writes are read back as RGBA. One source picture encodes each pixel's
// position in its colour, so a full-size crop can be compared pixel by pixel. The other has a
// single colour, so that after scaling a tinted or lopsided rim shows up. The last test checks
// that impossible requests end with the right status and a message.
struct Rgba {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* at(unsigned x, unsigned y) const { return &pixels[(y * width + x) * 4]; }
};

bool write_rgb(const std::string& path, unsigned width, unsigned height,
               const std::vector<unsigned char>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows lie packed one after another, as they do in the
  // vector.
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// A failed read gives width 0 and no pixels. Callers must compare the width with ASSERT before
// they use at(), which checks no bounds.
Rgba read_rgba(const std::string& path) {
  Rgba out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format must be set between the two read calls. The first fills in the file's own format,
  // and PNG_IMAGE_SIZE below uses the field to work out the buffer, so setting it later would give
  // a wrong size.
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

// A 640 x 480 picture whose every pixel tells where it came from.
unsigned char red_of(unsigned x, unsigned) { return x & 0xFF; }
// Rows run to 479 and a byte to 255, so row 260 gives 4, the same as row 4. blue_of() carries the
// high bits that tell them apart.
unsigned char green_of(unsigned, unsigned y) { return y & 0xFF; }
// The shift by 2 binds tighter than the |, so the column's high bits fill the low two places and
// the row's the next. Pixel (300, 260) gives (1 | 4) * 40 = 200. The largest value, (2 | 4) * 40 =
// 240, still fits a byte.
unsigned char blue_of(unsigned x, unsigned y) { return ((x >> 8) | (y >> 8) << 2) * 40; }

std::string coded_picture() {
  std::vector<unsigned char> rgb(640 * 480 * 3);
  for (unsigned y = 0; y < 480; ++y)
    for (unsigned x = 0; x < 640; ++x) {
      unsigned char* p = &rgb[(y * 640 + x) * 3];
      p[0] = red_of(x, y), p[1] = green_of(x, y), p[2] = blue_of(x, y);
    }
  const std::string path = testing::temp_path("coded.png");
  EXPECT_TRUE(write_rgb(path, 640, 480, rgb));
  return path;
}

std::string plain_picture(unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> rgb(640 * 480 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
  const std::string path = testing::temp_path("plain.png");
  EXPECT_TRUE(write_rgb(path, 640, 480, rgb));
  return path;
}

testing::ProcessResult crop(const std::vector<std::string>& args) {
  std::vector<std::string> argv{ANGLESTEP_ICON_CROP};
  argv.insert(argv.end(), args.begin(), args.end());
  return testing::run_process(argv);
}

TEST(IconCrop, AtFullSizeEveryPixelInsideTheCircleIsItsSourcePixel) {
  const std::string prefix = testing::temp_path("full-");
  // The arguments after the picture are the centre, 300 and 240, and the radius 220. A size of 441
  // = 2 * 220 + 1 means one icon pixel per source pixel, so icon pixel (0, 0) is source pixel (300
  // - 220, 240 - 220) = (80, 20).
  ASSERT_EQ(crop({coded_picture(), "300", "240", "220", prefix, "441"}).status, 0);
  const Rgba icon = read_rgba(prefix + "441.png");
  ASSERT_EQ(icon.width, 441u);
  ASSERT_EQ(icon.height, 441u);
  for (unsigned y = 0; y < 441; ++y)
    for (unsigned x = 0; x < 441; ++x) {
      const unsigned char* p = icon.at(x, y);
      const int dx = int(x) - 220, dy = int(y) - 220;
      // Squared distances keep the test in whole numbers. Pixels from just over 219 to just under
      // 222 from the centre lie on the rim and are left unchecked.
      const int d2 = dx * dx + dy * dy;
      if (d2 <= 219 * 219) {  // well inside: opaque, the pixel at (80 + x, 20 + y)
        ASSERT_EQ(p[3], 255) << x << "," << y;
        ASSERT_EQ(p[0], red_of(80 + x, 20 + y)) << x << "," << y;
        ASSERT_EQ(p[1], green_of(80 + x, 20 + y)) << x << "," << y;
        ASSERT_EQ(p[2], blue_of(80 + x, 20 + y)) << x << "," << y;
      } else if (d2 >= 222 * 222) {
        ASSERT_EQ(p[3], 0) << x << "," << y;
      }
    }
}

TEST(IconCrop, ScaledDownKeepsTheColourAndARoundSymmetricEdge) {
  const std::string prefix = testing::temp_path("plain-");
  // One run is given both sizes and must write one file for each, named by the prefix and the
  // size.
  ASSERT_EQ(crop({plain_picture(200, 40, 90), "300", "240", "220", prefix, "16", "48"}).status, 0);
  for (unsigned size : {16u, 48u}) {
    const Rgba icon = read_rgba(prefix + std::to_string(size) + ".png");
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0)[3], 0);
    EXPECT_EQ(icon.at(size - 1, size - 1)[3], 0);
    EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255);
    int partial = 0;
    for (unsigned y = 0; y < size; ++y)
      for (unsigned x = 0; x < size; ++x) {
        const unsigned char* p = icon.at(x, y);
        // Transparent neighbours lend the rim no colour.
        if (p[3] > 0) {
          EXPECT_EQ(p[0], 200);
          EXPECT_EQ(p[1], 40);
          EXPECT_EQ(p[2], 90);
        }
        // Counts pixels neither clear nor opaque. Without any, the edge would be a hard staircase
        // and the check after the loops fails.
        partial += p[3] > 0 && p[3] < 255;
        EXPECT_EQ(p[3], icon.at(size - 1 - x, y)[3]) << size << ": " << x << "," << y;
        EXPECT_EQ(p[3], icon.at(x, size - 1 - y)[3]) << size << ": " << x << "," << y;
        // Mirroring on the diagonal, with the two mirrorings above, covers all eight symmetries of
        // a square.
        EXPECT_EQ(p[3], icon.at(y, x)[3]) << size << ": " << x << "," << y;
      }
    EXPECT_GT(partial, 0) << "a smooth rim at " << size;
  }
}

TEST(IconCrop, RefusesWhatItCannotDo) {
  // Status 2 goes with a wrong number of arguments, and status 1 with a well-formed call that
  // can't be carried out: a missing source, an unwritable target or a size of 0.
  const std::string folder = testing::temp_path("refusals");
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"only", "three", "args"}, 2},
      {{folder + "/missing.png", "300", "240", "220", folder + "/x-", "16"}, 1},
      {{plain_picture(1, 2, 3), "300", "240", "220", "/nonexistent/folder/x-", "16"}, 1},
      {{plain_picture(1, 2, 3), "300", "240", "220", folder + "/x-", "0"}, 1},
  };
  for (const auto& c : cases) {
    const auto r = crop(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_FALSE(r.err.empty()) << c.args[0];
  }
}

}  // namespace
}  // namespace anglestep
