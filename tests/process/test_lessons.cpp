// The shipped lessons, played headless as a class would see them: each to
// its end with status 0, its captions in the readout in the order the
// lesson gives them, each caption true of the walks the readout describes
// at that moment, and the last picture as expected (renewed on purpose by
// `make pictures`). Also --lessons, and --lesson's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"
#include "platform/text/cp437.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the shipped lessons in both language editions and judges them by the JSON records on
// standard output. The first test compares the spoken captions with those parsed from the lesson's
// own file, and the last picture with a stored one. The second replays each lesson, remembers the
// latest walk and end records, and at each caption runs the matching entry of claims() on them.
// The remaining tests cover the list of lessons and the refused command lines. The names here,
// their order included, drive the loops and the expected list.
const char* const lesson_names[] = {"closing", "irrational", "golden", "erasing", "stored"};

// The name serves twice: as the folder under lessons and as the ending of the expected picture's
// file name.
struct Edition {
  const char* bin;
  const char* name;
};
const Edition editions[] = {{ANGLESTEP_BIN_EN, "en"}, {ANGLESTEP_BIN_NL, "nl"}};

fs::path lesson_file(const std::string& edition, const std::string& name) {
  return fs::path(ANGLESTEP_SOURCE_DIR) / "lessons" / edition / (name + ".keys");
}

// The captions a lesson's file gives, in order, as UTF-8.
std::vector<std::string> captions_of(const fs::path& file) {
  // Uses the program's own script parser, so the expected captions follow the same rules as the
  // run. A parse error is recorded as a test failure, but the function still returns whatever
  // steps there are.
  KeyScript script;
  ScriptError error;
  EXPECT_TRUE(parse_key_script(testing::read_file(file), script, error)) << file << ": " << error.message;
  std::vector<std::string> out;
  for (const ScriptStep& step : script)
    if (step.kind == ScriptStep::Kind::say) out.push_back(utf8_of_cp437(step.text));
  return out;
}

std::vector<json> records_of(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  // Expects one JSON object on each line. json::parse throws on anything else, so stray output on
  // standard output fails the test.
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(Lessons, EachPlaysToItsEndWithItsCaptionsInOrderAndItsLastPicture) {
  testing::TempFolder folder;
  for (const Edition& e : editions)
    for (const char* name : lesson_names) {
      SCOPED_TRACE(std::string(e.name) + " " + name);
      const fs::path shot = fs::path(folder.path()) / (std::string(name) + "-" + e.name + ".png");
      const auto r = testing::run_process(
          {e.bin, "--headless", "--quiet", "--lesson", name, "--readout", "-", "--shot", shot.string()}, {});
      ASSERT_EQ(r.status, 0) << r.err;
      std::vector<std::string> said;
      for (const json& j : records_of(r.out))
        if (j["event"] == "say") said.push_back(j["text"]);
      const std::vector<std::string> captions = captions_of(lesson_file(e.name, name));
      // Two empty lists would be equal, so this check keeps a lesson without captions from passing
      // the comparison below.
      EXPECT_FALSE(captions.empty());
      EXPECT_EQ(said, captions);

      // The stored picture has the same file name as the fresh one, for example closing-en.png.
      const fs::path golden = fs::path(ANGLESTEP_SOURCE_DIR) / "tests" / "golden" / "lessons" / shot.filename();
      const testing::IndexedImage fresh = testing::read_indexed_png(shot.string());
      const testing::IndexedImage expected = testing::read_indexed_png(golden.string());
      ASSERT_TRUE(fresh.ok);
      ASSERT_TRUE(expected.ok) << golden;
      // Compares colour numbers per pixel and not file bytes, so a PNG packed differently still
      // passes.
      EXPECT_EQ(fresh.indices, expected.indices) << "the picture differs from " << golden
                                                 << "; `make pictures` renews it on purpose";
    }
}

// What each caption claims, checked against the records before it: the
// latest walk record and the latest end record.
using Claim = std::function<void(const json& walk, const json& end)>;

// Needs a record with at least one near return, as back() on an empty JSON array is undefined.
json last_near_return(const json& end) { return end["near_returns"].back(); }

// Each list is in caption order with one claim per caption, so a caption added, removed or moved
// in a lesson needs the same change here, in both editions at once. The first claim of each lesson
// checks nothing: no walk need have been reported by then, and indexing a null const json throws.
const std::map<std::string, std::vector<Claim>>& claims() {
  static const std::map<std::string, std::vector<Claim>> table = {
      {"closing",
       {
           [](const json&, const json&) {},
           [](const json& w, const json&) { EXPECT_EQ(w["typed"], "90"); EXPECT_EQ(w["closes_after"], 4); },
           [](const json& w, const json&) { EXPECT_EQ(w["typed"], "72"); EXPECT_EQ(w["closes_after"], 5); },
           [](const json& w, const json& e) {
             EXPECT_EQ(w["typed"], "60.5");
             // 720 steps of 60.5 degrees make 43560 degrees, which is exactly 121 turns of 360.
             EXPECT_EQ(w["closes_after"], 720);
             EXPECT_EQ(w["turns_to_close"], 121);
             EXPECT_EQ(e["steps"], 720);
           },
           [](const json& w, const json&) {
             EXPECT_EQ(w["style"], "radii");
             EXPECT_EQ(w["closes_after"], 720);
           },
       }},
      {"irrational",
       {
           [](const json&, const json&) {},
           [](const json& w, const json&) {
             EXPECT_EQ(w["typed"], "3.1415927");
             // 3600000000 steps of 3.1415927 degrees make 11309733720 degrees, or 31415927 whole
             // turns. The number is too large for 32 bits.
             EXPECT_EQ(w["closes_after"], 3600000000);
           },
           [](const json&, const json& e) {
             EXPECT_EQ(e["steps"], 2000);
             EXPECT_EQ(last_near_return(e)["step"], 573);
             // 573 steps of 3.1415927 degrees come to about 1800.13, which is 0.13 past five full
             // turns.
             EXPECT_NEAR(last_near_return(e)["miss"].get<double>(), 0.13, 0.005);
           },
           [](const json& w, const json&) {
             EXPECT_EQ(w["typed"], "31.62278");
             EXPECT_EQ(w["style"], "radii");
             // 18000000 steps of 31.62278 degrees make 569210040 degrees, or 1581139 whole turns.
             EXPECT_EQ(w["closes_after"], 18000000);
           },
       }},
      {"golden",
       {
           [](const json&, const json&) {},
           [](const json&, const json& e) {
             std::vector<int> steps;
             for (const json& n : e["near_returns"]) steps.push_back(n["step"]);
             EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 5, 8, 13}));
           },
           [](const json&, const json& e) {
             // 89 is a Fibonacci number, like the near returns above, and leaves gaps of two
             // sizes. The 100 steps of the next claim lie between 89 and 144 and leave three, the
             // most that equal steps round a circle can give.
             EXPECT_EQ(e["steps"], 89);
             EXPECT_EQ(e["gaps"].size(), 2u);
           },
           [](const json&, const json& e) {
             EXPECT_EQ(e["steps"], 100);
             EXPECT_EQ(e["gaps"].size(), 3u);
           },
           [](const json&, const json& e) {
             EXPECT_EQ(e["steps"], 987);
             EXPECT_EQ(last_near_return(e)["step"], 987);
             EXPECT_NEAR(last_near_return(e)["miss"].get<double>(), 0.16, 0.005);
           },
       }},
      {"erasing",
       {
           [](const json&, const json&) {},
           [](const json& w, const json&) { EXPECT_EQ(w["closes_after"], 720); },
           [](const json&, const json& e) { EXPECT_GE(e["steps"].get<int>(), 720 + 1 + 720); },
           [](const json& w, const json&) {
             EXPECT_EQ(w["style"], "radii");
             EXPECT_GT(w["closes_after"].get<double>(), 1e9);
           },
           [](const json&, const json& e) { EXPECT_EQ(e["steps"], 1500 + 1 + 1500); },
       }},
      {"stored",
       {
           [](const json&, const json&) {},
           [](const json& w, const json&) {
             EXPECT_EQ(w["typed"], "90.1");
             EXPECT_EQ(w["value_differs"], true);
             // 90.1 has no exact binary form. The nearest double lies about 5.684e-15 below it,
             // hence the minus sign and the very small tolerance.
             EXPECT_NEAR(w["value_difference"].get<double>(), -5.684e-15, 1e-18);
           },
           [](const json& w, const json& e) {
             // 3600 steps of 90.1 degrees make 324360 degrees, which is exactly 901 turns.
             EXPECT_EQ(w["turns_to_close"], 901);
             EXPECT_EQ(w["closes_after"], 3600);
             EXPECT_GE(e["steps"].get<int>(), 3600);
             EXPECT_NEAR(std::abs(e["sum_drift"].get<double>()), 4e-9, 0.5e-9);
           },
           [](const json& w, const json&) {
             EXPECT_NEAR(w["pixel_after"].get<double>(), 46e12, 0.5e12);
           },
       }},
  };
  return table;
}

TEST(Lessons, EachCaptionIsTrueOfTheWalksAsTheReadoutTellsThem) {
  for (const Edition& e : editions)
    for (const char* name : lesson_names) {
      SCOPED_TRACE(std::string(e.name) + " " + name);
      const auto r = testing::run_process({e.bin, "--headless", "--quiet", "--lesson", name, "--readout", "-"}, {});
      ASSERT_EQ(r.status, 0) << r.err;
      // at() throws for a lesson with no entry, so a name added to lesson_names needs claims as
      // well.
      const std::vector<Claim>& lesson_claims = claims().at(name);
      json walk, end;
      size_t said = 0;
      for (const json& j : records_of(r.out)) {
        // The records are kept before a caption is looked at, so a claim sees the state the
        // readout had reached. The end record may belong to an earlier walk than the walk record
        // if the newest walk is still going.
        if (j["event"] == "walk") walk = j;
        if (j["event"] == "end") end = j;
        if (j["event"] != "say") continue;
        SCOPED_TRACE("caption " + std::to_string(said + 1) + ": " + j["text"].get<std::string>());
        // Stops before the index below runs past the list when a lesson has more captions than
        // claims. The count after the loop catches the opposite case.
        ASSERT_LT(said, lesson_claims.size());
        lesson_claims[said++](walk, end);
      }
      EXPECT_EQ(said, lesson_claims.size());
    }
}

TEST(Lessons, TheListNamesEachWithTheTitleOfItsFile) {
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.name);
    std::string expected;
    for (const char* name : lesson_names) {
      const std::string text = testing::read_file(lesson_file(e.name, name));
      const std::string first = text.substr(0, text.find('\n'));
      // rfind with position 0 can match only at the start, so this tests for the prefix "# ". The
      // substr(2) below then drops those two characters to leave the title.
      ASSERT_EQ(first.rfind("# ", 0), 0u) << name << ": " << first;
      expected += std::string(name) + " " + first.substr(2) + "\n";
    }
    const auto r = testing::run_process({e.bin, "--lessons"}, {});
    EXPECT_EQ(r.status, 0) << r.err;
    // Compares the whole output, so the program must list the lessons in the order of
    // lesson_names.
    EXPECT_EQ(r.out, expected);
  }
}

TEST(Lessons, ALessonIsNamedAloneAndOnlyAsShipped) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the first line on standard error
  } cases[] = {
      {{"--lesson", "bogus"}, "--lesson: no lesson 'bogus' (the lessons: closing, irrational, golden, erasing, stored)"},
      {{"--headless", "--lesson", "Closing"}, "--lesson: no lesson 'Closing'"},
      {{"--headless", "--lesson", "closing", "--script", "-"}, "--lesson and --script: a lesson is a key script"},
      {{"--headless", "--script", "keys", "--lesson=golden"}, "--lesson and --script"},
      {{"--headless", "--lesson"}, "--lesson needs the name of a lesson (--lessons lists them)"},
      {{"--headless", "--lesson="}, "--lesson needs the name of a lesson"},
      {{"--lessons=all"}, "--lessons"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ANGLESTEP_BIN_EN};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    const auto r = testing::run_process(argv, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only the beginning has to match, which lets rows such as the one for 'Closing' stop before
    // the list of lessons.
    EXPECT_EQ(r.err.rfind("anglestep-en: " + c.message, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace anglestep
