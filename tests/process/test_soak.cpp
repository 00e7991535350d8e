// Long runs: ten million radius steps with erase toggles, and a hundred
// thousand prompt passes, keep memory flat and end with the expected picture.
#include <gtest/gtest.h>

#include <malloc.h>

#include "tests/headless_run.h"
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

TEST(Soak, HundredThousandPromptPassesKeepTheHeapFlat) {
  const int passes = 100'000;
  std::string script = "key x\n";
  for (int i = 0; i < passes; ++i) script += i % 2 ? "type \"90\\r.\\r\"\nkey q\n" : "type \"45.5\\rx\\r\"\nkey esc\n";
  auto run = testing::make_run(script);
  run->platform->set_keep_note_log(false);
  size_t early = 0;
  ProgramState s;
  testing::run_until_end(*run, [&](Console& con) {
    con.start();
    show_title_and_ring(con, edition_en(), s);
    wait_for_key(con, edition_en(), s);
    for (int i = 0; i < passes; ++i) {
      if (i == 1000) early = mallinfo2().uordblks;
      prompt_pass(con, edition_en(), s);
    }
  });
  EXPECT_FALSE(run->ended);
  const size_t late = mallinfo2().uordblks;
  EXPECT_LT(late, early + 64 * 1024) << early << " bytes in use after 1000 passes, " << late << " at the end";
  EXPECT_EQ(s.increment, 90);
}

}  // namespace
}  // namespace anglestep
