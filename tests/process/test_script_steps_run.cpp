// The steps a lesson adds to a key script, in whole headless runs: captions
// in the readout in order with the walks, a hold that goes on at once, and
// a speed that changes the pace of the looks after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> records_of(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(ScriptStepsRun, CaptionsComeInOrderWithTheWalksAndTheEndTellsTheLastSpeed) {
  struct Case {
    const char* bin;
    const char* caption;  // as the script writes it
    const char* text;     // as the readout gives it
  } cases[] = {
      {ANGLESTEP_BIN_EN, "Ninety degrees: four points", "Ninety degrees: four points"},
      {ANGLESTEP_BIN_NL, "Negentig graden \\xF8 \\\"vier\\\"", "Negentig graden \u00B0 \"vier\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bin);
    const auto r = testing::run_process({c.bin, "--headless", "--speed", "max", "--script", "-", "--readout", "-"}, {},
                                        std::string("key x\nsay \"") + c.caption +
                                            "\"\ntype \"90\\r.\\r\"\nidle 9\nnext\nspeed 300\nsay \"\"\n"
                                            "idle 10\nkey a\ntype \"0\\r\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> rec = records_of(r.out);
    ASSERT_EQ(rec.size(), 4u) << r.out;
    EXPECT_EQ(rec[0], (json{{"event", "say"}, {"text", c.text}}));
    EXPECT_EQ(rec[1]["event"], "walk");
    EXPECT_EQ(rec[2], (json{{"event", "say"}, {"text", ""}}));
    EXPECT_EQ(rec[3]["event"], "end");
    // The hold went on at once and took no look: 9 + 10 idle looks and the key's.
    EXPECT_EQ(rec[3]["steps"], 20);
    EXPECT_EQ(rec[3]["speed"], 300);
  }
}

// The last beep's player tick, from the note log.
uint64_t last_note_tick(const std::string& notes) {
  const size_t at = notes.rfind("note ");
  EXPECT_NE(at, std::string::npos) << notes;
  return std::stoull(notes.substr(at + 5));
}

TEST(ScriptStepsRun, ASpeedStepPacesTheLooksAfterItOnly) {
  testing::TempFolder folder;
  auto run = [&](const std::string& speed_step) {
    const fs::path notes = fs::path(folder.path()) / "notes.txt";
    const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--speed", "2000", "--script", "-",
                                         "--notes", notes.string()},
                                        {}, "key x\ntype \"90\\r\\r\"\nidle 400\n" + speed_step +
                                                "idle 400\nkey a\ntype \"0\\r\"\n");
    EXPECT_EQ(r.status, 0) << r.err;
    return last_note_tick(testing::read_file(notes));
  };
  const uint64_t same = run("");
  const uint64_t slower = run("speed 100\n");
  const uint64_t back = run("speed 2000\n");
  // 400 looks at 100 a second instead of 2000: 3.8 s more, in player ticks
  // of 2048 / 1193180 s, to within the clock tick a beep waits for.
  const double more = static_cast<double>(slower - same) * 2048.0 / 1193180.0;
  EXPECT_NEAR(more, 3.8, 0.06);
  EXPECT_EQ(back, same);
}

}  // namespace
}  // namespace anglestep
