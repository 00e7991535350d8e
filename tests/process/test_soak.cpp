// A long run of the deliverable: ten million radius steps with erase
// toggles keep memory flat and end with the expected picture.
#include <gtest/gtest.h>

#include "tests/png_read.h"
#include "tests/temp_folder.h"
#include "tests/process/process.h"

namespace anglestep {
namespace {

std::string tmp(const std::string& name) { return testing::temp_path(name); }

testing::ProcessResult run_en(const std::string& script, const std::string& shot) {
  return testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--speed", "max", "--script", "-", "--shot", shot},
                              {}, script);
}

// Radii at 90 degrees: the toggles after every fifth of the run leave it
// drawing at the end, so the last four radii show their colours.
std::string radius_soak(long steps) {
  std::string s = "key x\ntype \"90\\r\\r\"\n";
  const long part = steps / 5;
  for (int i = 0; i < 4; ++i) s += "idle " + std::to_string(part - 1) + "\nkey space\n";
  s += "idle " + std::to_string(steps - 4 * part - 1) + "\nshot " + tmp("soak-final.png") + "\n";
  return s;
}

int radius_colour(long step) {
  const long c = (5 + step) % 16;
  return c == 0 ? 1 : static_cast<int>(c);
}

TEST(Soak, TenMillionRadiusStepsWithEraseToggles) {
  const long steps = 10'000'000;
  const auto small = run_en(radius_soak(10'000), tmp("soak-small.png"));
  ASSERT_EQ(small.status, 0) << small.err;
  const auto big = run_en(radius_soak(steps), tmp("soak-big.png"));
  ASSERT_EQ(big.status, 0) << big.err;
  // Memory does not grow with the length of the walk.
  EXPECT_LT(big.max_rss_kib - small.max_rss_kib, 1024) << small.max_rss_kib << " KiB vs " << big.max_rss_kib;

  const auto image = testing::read_indexed_png(tmp("soak-final.png"));
  ASSERT_TRUE(image.ok);
  // Step k points at angle 90 (k - 1): the last four steps are N-3 .. N.
  struct Ray { int x, y; long step; };
  for (Ray r : {Ray{400, 240, steps - 3}, {300, 340, steps - 2}, {200, 240, steps - 1}, {300, 140, steps}})
    EXPECT_EQ(image.at(r.x, r.y), radius_colour(r.step)) << r.x << "," << r.y;
}

}  // namespace
}  // namespace anglestep
