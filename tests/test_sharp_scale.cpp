// Fractional scaling with sharp edges, one axis: which source pixels each
// output pixel shows, and how much of each.
#include "platform/window/sharp_scale.h"

#include <gtest/gtest.h>

namespace anglestep {
namespace {

TEST(SharpScale, WholeMultiplesAreBlocksAndFractionsSoftenOnlyTheEdges) {
  // 2 pixels to 5: each covers two and a half; the middle output pixel
  // is half of each.
  EXPECT_EQ(sharp_samples(2, 5), (std::vector<SharpSample>{{0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(sharp_samples(3, 9), (std::vector<SharpSample>{
                                     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0},
                                     {2, 2, 0}, {2, 2, 0}, {2, 2, 0}}));
  EXPECT_EQ(sharp_samples(4, 4), (std::vector<SharpSample>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}));
  EXPECT_TRUE(sharp_samples(0, 4).size() == 4 && sharp_samples(4, 0).empty());
}

TEST(SharpScale, EachEdgeSoftensOneOutputPixelAndNoPixelIsLostAtTwiceOrMore) {
  for (const auto& [source, output] : {std::pair{640, 1440}, {480, 1080}, {640, 2880}, {480, 768}, {640, 1706}, {480, 720}}) {
    SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(output));
    const std::vector<SharpSample> s = sharp_samples(source, output);
    std::vector<int> pure(static_cast<size_t>(source)), mixed(static_cast<size_t>(source));
    for (size_t i = 0; i < s.size(); ++i) {
      ASSERT_LE(s[i].b, s[i].a + 1);
      if (i > 0) {
        ASSERT_GE(s[i].a, s[i - 1].a);
      }
      ++(s[i].weight == 0 ? pure : mixed)[s[i].a];
    }
    for (int p = 0; p < source; ++p) {
      // From twice up, a lone dot keeps its own colour somewhere.
      if (output >= 2 * source) {
        EXPECT_GE(pure[p], output / source - 1) << p;
      }
      EXPECT_LE(mixed[p], 1) << p;
    }
    EXPECT_EQ(s.front().a, 0);
    EXPECT_EQ(s.back().b, source - 1);
  }
}

TEST(SharpScale, TheOutputPixelsThatShowAPartOfTheSource) {
  const std::vector<SharpSample> s = sharp_samples(2, 5);
  int first = 0, last = 0;
  sharp_span(s, 0, 0, first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(0, 2));
  sharp_span(s, 1, 1, first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(2, 4));
  sharp_span(s, 0, 1, first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(0, 4));
}

TEST(SharpScale, ColoursMixLaneByLane) {
  EXPECT_EQ(mix_colours(0x000000, 0xFFFFFF, 128), 0x7F7F7Fu);
  EXPECT_EQ(mix_colours(0x0000AA, 0xAA0000, 64), 0x2A007Fu);
  EXPECT_EQ(mix_colours(0xFF123456, 0xFF000000, 0), 0xFF123456u);
  EXPECT_EQ(mix_colours(0xFF000000, 0xFF000000, 200), 0xFF000000u);
}

}  // namespace
}  // namespace anglestep
