// Two programs side by side without a window, run as a user runs them:
// each side's picture is the one a single run of its keys saves, the wide
// picture and the GIF hold the two side by side, the readout marks its
// records with their side and says when the two walks' points part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gif_read.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Checks runs of two programs at once by using runs of one program as the reference. The function
// here builds the key script for one walk; the tests write such scripts to a temporary folder,
// start a comparison, then play each side's keys alone through single_shot or partway and compare
// pictures. Readouts are cut into records by lines_of and matched by their exact opening text. The
// reference is made by the same programs in the same test, so no stored pictures are needed, but
// both runs must get the same keys and numbers of looks.
std::string walk(const std::string& angle, const std::string& style, int idle) {
  return "key x\ntype \"" + angle + "\\r" + style + "\\r\"\nidle " + std::to_string(idle) + "\n";
}

// A single run of `keys`: its saved picture's bytes.
std::string single_shot(const char* binary, const std::string& keys, const fs::path& dir, const std::string& name) {
  // The caller's name keeps the left and the right reference apart in one folder; it must also
  // differ from the comparison's own left.png and right.png, or the reference would overwrite what
  // it is compared with.
  const fs::path script = dir / (name + ".keys"), shot = dir / (name + ".png");
  write_file(script, keys);
  const testing::ProcessResult r =
      testing::run_process({binary, "--headless", "--script", script.string(), "--shot", shot.string()});
  // An ASSERT cannot stand here: it returns without a value, which a function returning a string
  // does not allow.
  EXPECT_EQ(r.status, 0) << r.err;
  return read_file(shot);
}

// One comparison and the two single runs that must match it. For two scripts the single runs play
// the same keys; for a script addressing both sides they play its steps with the side lines worked
// out by hand.
struct Pair {
  const char* what;
  const char* binary;
  // Extra arguments for the comparison alone; the single runs do not get them. The pair at top
  // speed thus also shows that speed leaves the final picture unchanged.
  std::vector<std::string> options;
  std::string left_keys, right_keys;  // right_keys empty: the left script addresses both
  // What a single run saves for each side.
  const char* left_binary;
  // Always a plain script without side lines, since it is played by a run that has one side.
  std::string left_alone;
  const char* right_binary;
  std::string right_alone;
};

TEST(CompareHeadless, EachSidesPictureIsTheSingleRunsOfItsKeys) {
  // Worked out per side: both get the first three steps and the last one, 300 and 200 looks of
  // idling, and the right alone gets the space between them. That gives the two single scripts in
  // the last row.
  const std::string one_script_for_both =
      "side both\nkey x\ntype \"72\\r.\\r\"\nidle 300\nside right\nkey space\nside both\nidle 200\n";
  // The lengths differ on purpose: with 120 looks on the right and 500 on the left, the side that
  // is done first must keep the picture it had when its keys ran out, not walk on while the other
  // finishes.
  const std::vector<Pair> pairs = {
      {"60.5 beside 60.50001, the same length", ANGLESTEP_BIN_EN, {}, walk("60.5", ".", 720),
       walk("60.50001", ".", 720), ANGLESTEP_BIN_EN, walk("60.5", ".", 720), ANGLESTEP_BIN_EN,
       walk("60.50001", ".", 720)},
      {"radii, the right's script used up first", ANGLESTEP_BIN_NL, {}, walk("137.5", "", 500),
       walk("137.50776405", "", 120), ANGLESTEP_BIN_NL, walk("137.5", "", 500), ANGLESTEP_BIN_NL,
       walk("137.50776405", "", 120)},
      {"the left's used up first, at the top speed", ANGLESTEP_BIN_EN, {"--speed", "max"}, walk("45", ".", 10),
       walk("45.1", "", 3000), ANGLESTEP_BIN_EN, walk("45", ".", 10), ANGLESTEP_BIN_EN, walk("45.1", "", 3000)},
      {"the Dutch edition on the right of the English", ANGLESTEP_BIN_EN, {"--compare-with", "nl"},
       walk("45.5", ".", 400), walk("45.5", ".", 400) + "key a\ntype \"45.5\\r.\\r\"\nidle 300\n", ANGLESTEP_BIN_EN,
       walk("45.5", ".", 400), ANGLESTEP_BIN_NL, walk("45.5", ".", 400) + "key a\ntype \"45.5\\r.\\r\"\nidle 300\n"},
      {"one script addressing both sides", ANGLESTEP_BIN_NL, {}, one_script_for_both, "", ANGLESTEP_BIN_NL,
       "key x\ntype \"72\\r.\\r\"\nidle 300\nidle 200\n", ANGLESTEP_BIN_NL,
       "key x\ntype \"72\\r.\\r\"\nidle 300\nkey space\nidle 200\n"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    // A new folder for each pair, so a picture that was not written cannot be mistaken for one
    // left by the pair before.
    testing::TempFolder folder;
    const fs::path dir = folder.path();
    write_file(dir / "left.keys", p.left_keys);
    // All three pictures come from one run, so the wide one and the two halves show the same
    // moment.
    std::vector<std::string> argv = {p.binary, "--headless", "--compare", "--script", (dir / "left.keys").string(),
                                     "--shot", (dir / "both.png").string(), "--shot-left",
                                     (dir / "left.png").string(), "--shot-right", (dir / "right.png").string()};
    // The option is left out rather than given an empty file: a second script beside one that
    // already addresses the right side is refused, as RefusesInOneLine checks.
    if (!p.right_keys.empty()) {
      write_file(dir / "right.keys", p.right_keys);
      argv.insert(argv.end(), {"--script-right", (dir / "right.keys").string()});
    }
    argv.insert(argv.end(), p.options.begin(), p.options.end());
    const testing::ProcessResult r = testing::run_process(argv);
    // Stops here on failure, since the pictures read below may not exist then.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string left_alone = single_shot(p.left_binary, p.left_alone, dir, "left-alone");
    const std::string right_alone = single_shot(p.right_binary, p.right_alone, dir, "right-alone");
    // Whole files are compared byte for byte, so the picture's encoding and palette must agree as
    // well as its dots.
    EXPECT_EQ(read_file(dir / "left.png"), left_alone);
    EXPECT_EQ(read_file(dir / "right.png"), right_alone);
    // Guards the test itself: if the two sides looked alike, swapped or doubled sides would pass
    // the checks above.
    EXPECT_NE(left_alone, right_alone);
    // The wide picture: the two single runs' pictures, the left at x 0.
    const testing::IndexedImage both = testing::read_indexed_png((dir / "both.png").string());
    const testing::IndexedImage left = testing::decode_indexed_png(left_alone);
    const testing::IndexedImage right = testing::decode_indexed_png(right_alone);
    // Checked before sizes and dots, which mean something only for a picture that was decoded.
    ASSERT_TRUE(both.ok && left.ok && right.ok);
    ASSERT_EQ(both.width, 1280);
    ASSERT_EQ(both.height, 480);
    // Column 639 is the left's last and column 640 the right's column 0. ASSERT ends the test at
    // the first wrong dot, where EXPECT could report up to 614400 of them.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 1280; ++x)
        ASSERT_EQ(both.at(x, y), x < 640 ? left.at(x, y) : right.at(x - 640, y)) << x << "," << y;
  }
}

// A script whose first step is compare is a run of two without --compare;
// with the sound outputs it is refused as --compare is.
TEST(CompareHeadless, AScriptThatBeginsWithCompareRunsTwo) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  // The comment line above compare shows that comments are not steps: compare still counts as the
  // first. The keys from walk fall under "side both", and the space goes to the right alone.
  write_file(dir / "two.keys", "# Two at once\ncompare\nside both\n" + walk("72", ".", 300) + "side right\nkey space\n"
                               "side both\nidle 200\n");
  const testing::ProcessResult r = testing::run_process({ANGLESTEP_BIN_NL, "--headless", "--script",
                                                         (dir / "two.keys").string(), "--shot", (dir / "both.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::IndexedImage both = testing::read_indexed_png((dir / "both.png").string());
  // The left's share of the script: 300 looks from walk, then 200 more, without the space that the
  // right's script has between them.
  const testing::IndexedImage left = testing::decode_indexed_png(
      single_shot(ANGLESTEP_BIN_NL, walk("72", ".", 300) + "idle 200\n", dir, "left-alone"));
  const testing::IndexedImage right = testing::decode_indexed_png(
      single_shot(ANGLESTEP_BIN_NL, walk("72", ".", 300) + "key space\nidle 200\n", dir, "right-alone"));
  ASSERT_TRUE(both.ok && left.ok && right.ok);
  ASSERT_EQ(both.width, 1280);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(both.at(x, y), x < 640 ? left.at(x, y) : right.at(x - 640, y)) << x << "," << y;
  // The same script again, now with a sound output. The command line has no --compare, yet the
  // refusal names it, because the script's first step asks for the same thing.
  const testing::ProcessResult sound = testing::run_process(
      {ANGLESTEP_BIN_EN, "--headless", "--script", (dir / "two.keys").string(), "--audio", (dir / "a.wav").string()});
  EXPECT_EQ(sound.status, 2);
  // The whole of standard error is compared, so this refusal has no second line with a hint.
  EXPECT_EQ(sound.err, "anglestep-en: --audio and --notes record one program's sound: they do not go with --compare\n");
  // The refusal must come before the output is created: not even an empty file may be left.
  EXPECT_FALSE(fs::exists(dir / "a.wav"));
}

// The records of a run, one a line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Stopping when start reaches the size keeps the final newline from adding an empty record:
  // "a\nb\n" gives "a" and "b", and an empty text gives no lines.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A single run's picture after `idle` looks into the walk, below the line
// of text at the top (where the two angles differ), and its steps.
struct Partway {
  // One palette index for each dot, row after row, so two of these can be compared directly
  // without decoding again.
  std::vector<uint8_t> below_text;
  std::string end_record;
};

Partway partway(const std::string& angle, int idle, const fs::path& dir) {
  // These names are the same in each call, so a later call overwrites the files; both are read
  // into the result before the function returns.
  const fs::path script = dir / "partway.keys", shot = dir / "partway.png", readout = dir / "partway.jsonl";
  write_file(script, walk(angle, ".", idle));
  const testing::ProcessResult r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", script.string(),
                                                         "--shot", shot.string(), "--readout", readout.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const testing::IndexedImage image = testing::read_indexed_png(shot.string());
  Partway p;
  // Skips 16 rows of 640 dots, 10240 entries, and keeps the other 464 rows. With the typed angles
  // left in, the pictures would differ even where the walks agree.
  p.below_text.assign(image.indices.begin() + 16 * 640, image.indices.end());
  // The last record is the run's end record, which holds the count of steps that the caller
  // checks.
  p.end_record = lines_of(read_file(readout)).back();
  return p;
}

TEST(CompareHeadless, TheReadoutMarksEachSideAndSaysWhenThePointsPart) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  write_file(dir / "left.keys", walk("60.5", ".", 720));
  write_file(dir / "right.keys", walk("60.50001", ".", 720));
  const testing::ProcessResult r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--headless", "--compare", "--script", (dir / "left.keys").string(), "--script-right",
       (dir / "right.keys").string(), "--readout", (dir / "both.jsonl").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> records = lines_of(read_file(dir / "both.jsonl"));
  // Two walks, one parting and two ends. The count is asserted because the lines below index the
  // records directly.
  ASSERT_EQ(records.size(), 5u);
  // In the order of their moments: the shorter answer began its walk first.
  EXPECT_EQ(records[0].rfind("{\"side\":\"left\",\"event\":\"walk\",\"walk\":1,\"typed\":\"60.5\",", 0), 0u) << records[0];
  EXPECT_EQ(records[1].rfind("{\"side\":\"right\",\"event\":\"walk\",\"walk\":1,\"typed\":\"60.50001\",", 0), 0u)
      << records[1];
  // Both scripts idle for 720 looks, so the left, which began its walk first, also ends first.
  EXPECT_EQ(records[3].rfind("{\"side\":\"left\",\"event\":\"end\",", 0), 0u) << records[3];
  EXPECT_EQ(records[4].rfind("{\"side\":\"right\",\"event\":\"end\",", 0), 0u) << records[4];
  const std::string prefix = "{\"event\":\"apart\",\"step\":";
  // Asserted before the number is read, since std::stoi throws if no digits come first.
  ASSERT_EQ(records[2].rfind(prefix, 0), 0u) << records[2];
  const int apart = std::stoi(records[2].substr(prefix.size()));
  // Keeps apart - 2, the smaller number of looks asked for below, from going negative; a parting
  // at step 2 gives an idle of 0.
  ASSERT_GT(apart, 1);
  // Against single runs: one step before, the two pictures are the same
  // dots; at that step, not.
  const Partway left_before = partway("60.5", apart - 2, dir), right_before = partway("60.50001", apart - 2, dir);
  // A run that idles n looks ends with n + 1 steps. If the walks part at step 500, an idle of 498
  // gives 499 steps, the last moment of agreement, and 499 gives 500. The comma in the searched
  // text keeps a count of 49 from matching inside 499.
  EXPECT_NE(left_before.end_record.find("\"steps\":" + std::to_string(apart - 1) + ","), std::string::npos)
      << left_before.end_record;
  EXPECT_EQ(left_before.below_text, right_before.below_text);
  const Partway left_at = partway("60.5", apart - 1, dir), right_at = partway("60.50001", apart - 1, dir);
  EXPECT_NE(left_at.end_record.find("\"steps\":" + std::to_string(apart) + ","), std::string::npos)
      << left_at.end_record;
  // Together with the equality one step earlier, this pins the reported step exactly: a number too
  // low or too high by one fails one of the two checks.
  EXPECT_NE(left_at.below_text, right_at.below_text);
}

// A caption is for the class: its record has no side, and a script both
// sides play tells it once; a right side's own script tells its own.
TEST(CompareHeadless, CaptionsAreRecordedOnceWithoutASide) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  write_file(dir / "both.keys", "compare\nside both\nsay \"Two at once\"\n" + walk("72", ".", 10));
  write_file(dir / "left.keys", "say \"Left\"\n" + walk("72", ".", 10));
  // The wait puts this caption after the left's, which settles the order that the expected list
  // relies on.
  write_file(dir / "right.keys", "wait 1\nsay \"Right\"\n" + walk("60", ".", 10));
  // The first run has no --compare because its script begins with that step; the second needs the
  // option for its two plain scripts.
  const std::vector<std::vector<std::string>> runs = {
      {"--script", (dir / "both.keys").string()},
      {"--compare", "--script", (dir / "left.keys").string(), "--script-right", (dir / "right.keys").string()}};
  const std::vector<std::vector<std::string>> says = {{"{\"event\":\"say\",\"text\":\"Two at once\"}"},
                                                      {"{\"event\":\"say\",\"text\":\"Left\"}",
                                                       "{\"event\":\"say\",\"text\":\"Right\"}"}};
  for (size_t k = 0; k < runs.size(); ++k) {
    std::vector<std::string> argv = {ANGLESTEP_BIN_EN, "--headless", "--readout", (dir / "out.jsonl").string()};
    argv.insert(argv.end(), runs[k].begin(), runs[k].end());
    const testing::ProcessResult r = testing::run_process(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> records = lines_of(read_file(dir / "out.jsonl"));
    // Captions are picked by their event wherever it stands in the record, so one that wrongly
    // carried a side would be collected too and then fail the exact comparison.
    std::vector<std::string> said;
    for (const std::string& record : records)
      if (record.find("\"event\":\"say\"") != std::string::npos) said.push_back(record);
    // Comparing whole lists checks number, order and text at once: a caption told once by each
    // side would give two entries where one is expected.
    EXPECT_EQ(said, says[k]);
    // In time order with the walks: the first caption before any walk.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), says[k].front());
  }
}

TEST(CompareHeadless, TheGifShowsBothSideBySideAndEndsOnTheWidePicture) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  write_file(dir / "left.keys", walk("60.5", ".", 720));
  write_file(dir / "right.keys", walk("137.5", "", 300));
  const testing::ProcessResult r = testing::run_process(
      {ANGLESTEP_BIN_NL, "--headless", "--compare", "--script", (dir / "left.keys").string(), "--script-right",
       (dir / "right.keys").string(), "--gif", (dir / "both.gif").string(), "--shot", (dir / "both.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::GifMovie movie = testing::read_gif((dir / "both.gif").string());
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.width, 1280);
  EXPECT_EQ(movie.height, 480);
  // Makes sure there are frames between the first and the last: with 5, the middle one below is
  // number 2, counted from 0.
  ASSERT_GE(movie.frames.size(), 5u);
  const testing::IndexedImage both = testing::read_indexed_png((dir / "both.png").string());
  // Palette indices are compared, not colours, so the last frame must use the same numbering as
  // the PNG.
  EXPECT_EQ(movie.frames.back().picture, both.indices);
  // Along the way the right (radii, the shorter) ends while the left still walks.
  const size_t middle = movie.frames.size() / 2;
  // A film that showed the finished picture throughout would pass the check on its last frame;
  // this one requires that the middle still differs.
  EXPECT_NE(movie.frames[middle].picture, both.indices);
}

TEST(CompareHeadless, RefusesInOneLine) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  // This script addresses the right side itself, which is what makes it clash with --script-right
  // in one of the rows.
  write_file(dir / "both.keys", "side right\ntype \"1\"\n");
  write_file(dir / "right.keys", "type \"1\"\n");
  // The arguments follow "--headless" in the command. The row with --script-right and --notes has
  // no --compare: a script for the right is enough to make it a run of two, so it gets the same
  // refusal.
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the first line of standard error
  } cases[] = {
      {{"--compare", "--audio", (dir / "a.wav").string()},
       "anglestep-en: --audio and --notes record one program's sound: they do not go with --compare"},
      {{"--compare-with", "fr"}, "anglestep-en: --compare-with takes nl or en"},
      {{"--script-right", (dir / "right.keys").string(), "--notes", (dir / "n.txt").string()},
       "anglestep-en: --audio and --notes record one program's sound: they do not go with --compare"},
      {{"--compare", "--script", (dir / "both.keys").string(), "--script-right", (dir / "right.keys").string()},
       "anglestep-en: --script-right: --script already addresses the right side (side right, side both)"},
      {{"--compare", "--shot", (dir / "x.png").string(), "--shot-right", (dir / "x.png").string()},
       "anglestep-en: --shot-right names the same file as --shot: '" + (dir / "x.png").string() + "'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ANGLESTEP_BIN_EN, "--headless"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The last argument stands for the row in a failure message.
    SCOPED_TRACE(argv.back());
    const testing::ProcessResult r = testing::run_process(argv);
    EXPECT_EQ(r.status, 2);
    // Only the first line is compared, so a further line, such as a hint, does not matter here.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.line);
    // The rows share one folder, so the three possible outputs are looked for after each row,
    // whichever of them it named.
    EXPECT_FALSE(fs::exists(dir / "a.wav") || fs::exists(dir / "n.txt") || fs::exists(dir / "x.png"));
  }
}

}  // namespace
}  // namespace anglestep
