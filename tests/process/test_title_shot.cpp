// The title screen as the deliverables save it with --headless --shot:
// the exact palette and every pixel of the title, ring and prompt.
#include <gtest/gtest.h>

#include "program/edition.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/temp_folder.h"
#include "tests/title_picture.h"

namespace anglestep {
namespace {

using testing::EditionCase;
using testing::editions;

class TitleScreen : public ::testing::TestWithParam<EditionCase> {};

TEST_P(TitleScreen, HeadlessShotShowsTitleRingAndPrompt) {
  const EditionCase& ec = GetParam();
  const std::string shot = testing::temp_path(std::string("title-") + ec.name + ".png");
  const auto result = testing::run_process({ec.binary, "--headless", "--shot", shot});
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::IndexedImage image = testing::read_indexed_png(shot);
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  ASSERT_EQ(image.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(image.palette[i].r, palette_rgb[i].r);
    EXPECT_EQ(image.palette[i].g, palette_rgb[i].g);
    EXPECT_EQ(image.palette[i].b, palette_rgb[i].b);
  }
  const std::vector<uint8_t> want = testing::expected_title(ec.edition());
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (image.at(x, y) != want[y * 640 + x] && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(image.at(x, y)) << ", want "
                      << int(want[y * 640 + x]);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image.at(520, 240), 9);
  // The degree sign, the next-to-last character of the third title line.
  EXPECT_EQ(static_cast<uint8_t>(ec.edition().title_3[ec.degree_column - 1]), 0xF8);
  EXPECT_EQ(ec.edition().title_3.size(), size_t(ec.degree_column + 1));
}

INSTANTIATE_TEST_SUITE_P(Editions, TitleScreen, ::testing::ValuesIn(editions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anglestep
