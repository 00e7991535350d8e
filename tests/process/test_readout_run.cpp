// The headless --readout of whole runs of both deliverables: a "walk"
// record when a walk begins and an "end" record when it ends (by a key, by
// the break, or with the used-up script), worked out by hand.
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

struct Records {
  std::vector<std::string> lines;
  std::vector<json> objects;
};

Records records_of(const std::string& text) {
  Records r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    r.lines.push_back(line);
    r.objects.push_back(json::parse(line));
  }
  return r;
}

// {step, miss} pairs, or {length, count} pairs.
json pairs(const char* first, const char* second, const std::vector<std::pair<double, double>>& items) {
  json out = json::array();
  for (auto [a, b] : items) out.push_back({{first, a}, {second, b}});
  return out;
}

void expect_walk(const json& j, int walk, const char* typed, double value, const char* style, const char* turn,
                 double start_angle) {
  SCOPED_TRACE(j.dump());
  EXPECT_EQ(j["event"], "walk");
  EXPECT_EQ(j["walk"], walk);
  EXPECT_EQ(j["typed"], typed);
  EXPECT_EQ(j["value"], value);
  EXPECT_EQ(j["style"], style);
  EXPECT_EQ(j["turn"], turn);
  EXPECT_EQ(j["start_angle"], start_angle);
}

void expect_end(const json& j, int walk, int steps, double angle, const json& near_returns, const json& gaps) {
  SCOPED_TRACE(j.dump());
  EXPECT_EQ(j["event"], "end");
  EXPECT_EQ(j["walk"], walk);
  EXPECT_EQ(j["steps"], steps);
  EXPECT_EQ(j["angle"], angle);
  EXPECT_EQ(j["near_returns"], near_returns);
  EXPECT_EQ(j["gaps"], gaps);
  EXPECT_EQ(j["sum_parted"], false);
}

TEST(ReadoutRun, EnglishWalksFromZeroEndedByKeysAndByTheUsedUpScript) {
  testing::TempFolder folder;
  const fs::path out = fs::path(folder.path()) / "walks.jsonl";
  const auto r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--headless", "--speed", "max", "--script", "-", "--readout", out.string()}, {},
      "key x\n"
      "type \"60.5\\r.\\r\"\nidle 719\nkey a\n"                    // 720 steps, then a key
      "type \"0.000000000000000000001\\r.\\r\"\nidle 2\nkey a\n"  // 1e-21 degrees
      "type \"90\\r\\r\"\nidle 9\n");                             // radii, until the script is used up
  ASSERT_EQ(r.status, 0) << r.err;
  const Records rec = records_of(testing::read_file(out));
  ASSERT_EQ(rec.objects.size(), 6u);

  expect_walk(rec.objects[0], 1, "60.5", 60.5, "dots", "121/720", -60.5);
  EXPECT_EQ(rec.objects[0]["closes_after"], 720);
  EXPECT_EQ(rec.objects[0]["turns_to_close"], 121);
  EXPECT_EQ(rec.objects[0]["value_differs"], false);  // 60.5 is a binary fraction
  // The first point at 0, so the angle after 720 steps is 719 x 60.5 = 121 turns - 60.5.
  expect_end(rec.objects[1], 1, 720, 299.5,
             pairs("step", "miss", {{1, 60.5}, {5, -57.5}, {6, 3}, {119, -0.5}, {720, 0}}),
             pairs("length", "count", {{0.5, 720}}));

  // A denominator beyond 64 bits keeps all its digits, in the turn and as a JSON integer.
  expect_walk(rec.objects[2], 2, "0.000000000000000000001", 1e-21, "dots", "1/360000000000000000000000", -1e-21);
  EXPECT_NE(rec.lines[2].find("\"closes_after\":360000000000000000000000,"), std::string::npos) << rec.lines[2];
  EXPECT_NE(rec.lines[2].find("\"turns_to_close\":1,"), std::string::npos) << rec.lines[2];
  EXPECT_EQ(rec.objects[2]["value_differs"], true);  // no double is 1e-21 exactly
  EXPECT_EQ(rec.objects[3]["steps"], 3);

  expect_walk(rec.objects[4], 3, "90", 90, "radii", "1/4", -90);
  expect_end(rec.objects[5], 3, 10, 90, pairs("step", "miss", {{1, 90}, {4, 0}}),
             pairs("length", "count", {{90, 4}}));
  EXPECT_EQ(rec.objects[5]["speed"], "max");
  EXPECT_EQ(rec.objects[5]["paused"], false);
}

TEST(ReadoutRun, DutchWalksRunOnFromTheRingAndTheBreakEndsTheLast) {
  testing::TempFolder folder;
  const fs::path out = fs::path(folder.path()) / "walks.jsonl";
  const auto r = testing::run_process(
      {ANGLESTEP_BIN_NL, "--headless", "--speed", "500", "--script", "-", "--readout", out.string()}, {},
      "key x\n"
      "type \"&H3C\\r.\\r\"\nidle 11\nkey a\n"                  // hex 60, twelve steps
      "type \"-22.5\\x81\\rx\\r\"\nidle 15\nkey ctrl+break\n");  // radii, a code page 437 letter after the number
  ASSERT_EQ(r.status, 0) << r.err;
  const Records rec = records_of(testing::read_file(out));
  ASSERT_EQ(rec.objects.size(), 4u);
  // The ring leaves the angle at 365; each walk goes on from the last.
  expect_walk(rec.objects[0], 1, "&H3C", 60, "dots", "1/6", 365);
  expect_end(rec.objects[1], 1, 12, 5, pairs("step", "miss", {{1, 60}, {6, 0}}),
             pairs("length", "count", {{60, 6}}));
  expect_walk(rec.objects[2], 2, "-22.5\u00FC", -22.5, "radii", "-1/16", 1085);
  EXPECT_EQ(rec.objects[2]["closes_after"], 16);
  EXPECT_EQ(rec.objects[2]["turns_to_close"], 1);
  // 1085 - 17 x 22.5 = 702.5.
  expect_end(rec.objects[3], 2, 17, 342.5, pairs("step", "miss", {{1, -22.5}, {16, 0}}),
             pairs("length", "count", {{22.5, 16}}));
  EXPECT_EQ(rec.objects[3]["speed"], 500);
}

TEST(ReadoutRun, ToStandardOutputAndNoRecordForTheEndingZero) {
  const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", "-", "--readout", "-"}, {},
                                      "key x\ntype \"0\\r\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto w = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", "-", "--readout", "-"}, {},
                                      "key x\ntype \"45\\r.\\r\"\nidle 7\nkey a\ntype \"0\\r\"\n");
  EXPECT_EQ(w.status, 0) << w.err;
  const Records rec = records_of(w.out);
  ASSERT_EQ(rec.objects.size(), 2u);
  expect_end(rec.objects[1], 1, 8, 315, pairs("step", "miss", {{1, 45}, {8, 0}}),
             pairs("length", "count", {{45, 8}}));
}

TEST(ReadoutRun, SharesNoFileWithAnotherOutput) {
  testing::TempFolder folder;
  const std::string file = (fs::path(folder.path()) / "same.txt").string();
  const auto r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--headless", "--script", "-", "--notes", file, "--readout", file}, {}, "key x\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--readout names the same file as --notes"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace anglestep
