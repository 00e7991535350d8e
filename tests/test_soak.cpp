// A long run in-process: a hundred thousand prompt passes keep the heap flat.
#include <gtest/gtest.h>

#include <malloc.h>

#include "tests/headless_run.h"

namespace anglestep {
namespace {

// Plays scripted keys through a hundred thousand prompt passes and allows the heap 64 KiB of
// growth between pass 1000 and the end.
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
      // Measured after 1000 passes, so that start-up allocations do not count as growth.
      if (i == 1000) early = mallinfo2().uordblks;
      prompt_pass(con, edition_en(), s);
    }
  });
  EXPECT_FALSE(run->ended);
  const size_t late = mallinfo2().uordblks;
  EXPECT_LT(late, early + 64 * 1024) << early << " bytes in use after 1000 passes, " << late << " at the end";
  // The last pass, 99999, is odd and types 90, so script and passes stayed in step.
  EXPECT_EQ(s.increment, 90);
}

}  // namespace
}  // namespace anglestep
