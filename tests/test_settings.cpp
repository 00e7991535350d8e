// The window's settings file: its lines read back to what was written, a
// damaged file is turned down with the line and what is wrong, the command
// line wins over the file, and on the disk the file is written whole in a
// private folder, and a damaged one is said once and left alone.
#include "platform/control/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/settings_file.h"
#include "platform/command_line/options.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

// Follows the window's settings along their whole path. format_settings and parse_settings turn
// WindowSettings into text and back, apply_settings lays them under the command line's options,
// and the file functions move the text to and from the disk. The last tests join these:
// use_saved_settings fills Options at the start, and SettingsKeeper writes later changes to the
// path found there. Tests that touch the disk work in temporary folders. The header is spelled out
// here, so a change to its wording must be made in both places.
const std::string header =
    "# anglestep: what was chosen in the window, read at its next start.\n"
    "# speed = 1 to 1000000 or max, scale = 1 to 16, fullscreen / fill /\n"
    "# readout-strip = on or off; a line left out is the default.\n"
    "# hint = off: the list of keys (Ctrl+F1) was opened; no hint at the start.\n";

// Sets all six keys, so that each has a line in the file; later tests count on speed 200 and scale
// 3.
WindowSettings every_setting() {
  WindowSettings s;
  s.speed = 200;
  s.scale = 3;
  s.fullscreen = true;
  s.fill = false;
  s.readout_strip = true;
  s.hint = false;
  return s;
}

// The exact text is checked besides the round trip, which would still pass if the writer and the
// reader changed the format together.
TEST(Settings, ReadBackToWhatWasWritten) {
  WindowSettings at_max, one, hint_on;
  // In memory 0 means max and is written as that word; a 0 written in the file is turned down, as
  // the damaged files below show.
  at_max.speed = 0;
  one.readout_strip = false;
  hint_on.hint = true;
  for (const WindowSettings& s : {WindowSettings{}, every_setting(), at_max, one, hint_on}) {
    std::string problem;
    const auto back = parse_settings(format_settings(s), problem);
    // An ASSERT, because the next line dereferences back, which is undefined for an empty
    // optional.
    ASSERT_TRUE(back.has_value()) << problem;
    EXPECT_EQ(*back, s) << format_settings(s);
  }
  EXPECT_EQ(format_settings(every_setting()),
            header + "speed = 200\nscale = 3\nfullscreen = on\nfill = off\nreadout-strip = on\nhint = off\n");
  // A field that was not set leaves no line, so one setting gives the header and a single line.
  EXPECT_EQ(format_settings(at_max), header + "speed = max\n");
}

// Spaces, tabs and a carriage return around key and value are dropped, and blank lines and # lines
// are skipped: "  speed=max \r" gives speed 0, while the commented-out fullscreen stays unset.
TEST(Settings, LinesAsAPersonMightWriteThem) {
  std::string problem;
  const auto s = parse_settings("# mine\n\n  speed=max \r\nscale =16\n\tfill= on\n# fullscreen = on\n", problem);
  ASSERT_TRUE(s.has_value()) << problem;
  EXPECT_EQ(s->speed, 0u);
  EXPECT_EQ(s->scale, 16);
  EXPECT_EQ(s->fill, true);
  EXPECT_FALSE(s->fullscreen.has_value());
  // Empty text is a success with nothing set, not damage.
  EXPECT_TRUE(parse_settings("", problem).has_value());
  EXPECT_TRUE(parse_settings("speed = 5", problem).has_value()) << "no newline at the end";
  // An editor's byte-order mark at the start, as key scripts take it; not
  // in the middle of a line.
  const auto marked = parse_settings("\xEF\xBB\xBFspeed = 5\nscale = 2\n", problem);
  ASSERT_TRUE(marked.has_value()) << problem;
  EXPECT_EQ(marked->speed, 5u);
  EXPECT_FALSE(parse_settings("speed = 5\n\xEF\xBB\xBFscale = 2\n", problem).has_value());
}

TEST(Settings, ADamagedFileSaysTheLineAndWhatIsWrong) {
  // Four rows end in this text; 1000001 is one past the top of the range.
  const std::string speeds = "speed takes a whole number from 1 to 1000000 or max, not ";
  const struct {
    // The row with a NUL passes its length, 11, because a string made from the bare literal would
    // end at the NUL and hold a valid "speed = 2". Long values are cut when quoted: a hundred
    // nines come back as 57 and three dots, 60 characters. The last row is all #, a mere comment
    // if its length were not checked.
    std::string text, problem;
  } cases[] = {
      {"speed = 200\nfast\n", "line 2: not a setting (key = value)"},
      {"= 5\n", "line 1: unknown setting '' (the settings: speed, scale, fullscreen, fill, readout-strip, hint)"},
      {"Speed = 5\n", "line 1: unknown setting 'Speed' (the settings: speed, scale, fullscreen, fill, readout-strip, hint)"},
      {"colour = dark\n", "line 1: unknown setting 'colour' (the settings: speed, scale, fullscreen, fill, readout-strip, hint)"},
      {"speed = 0\n", "line 1: " + speeds + "'0'"},
      {"speed = 1000001\n", "line 1: " + speeds + "'1000001'"},
      {"speed = 2e3\n", "line 1: " + speeds + "'2e3'"},
      {"speed = -5\n", "line 1: " + speeds + "'-5'"},
      {"scale = 17\n", "line 1: scale takes a whole number from 1 to 16, not '17'"},
      {"scale =\n", "line 1: scale takes a whole number from 1 to 16, not ''"},
      {"fullscreen = yes\n", "line 1: fullscreen takes on or off, not 'yes'"},
      {"readout-strip = ON\n", "line 1: readout-strip takes on or off, not 'ON'"},
      {"fill = on\nfill = off\n", "line 2: fill is set twice"},
      {"hint = no\n", "line 1: hint takes on or off, not 'no'"},
      {"hint = off\nspeed = 5\nhint = off\n", "line 3: hint is set twice"},
      // Binary junk: control bytes end the line's reading, other bytes are quoted escaped.
      {std::string("speed = 2\0\n", 11), "line 1: not a setting (key = value)"},
      {"speed = 2\x1b[2J\n", "line 1: not a setting (key = value)"},
      {"\xff\xfe=\x80\n", "line 1: unknown setting '\\xFF\\xFE' (the settings: speed, scale, fullscreen, fill, readout-strip, hint)"},
      {"scale = \xe9\n", "line 1: scale takes a whole number from 1 to 16, not '\\xE9'"},
      {"scale = " + std::string(100, '9') + "\n",
       "line 1: scale takes a whole number from 1 to 16, not '" + std::string(57, '9') + "...'"},
      {std::string(longest_settings_file + 1, '#'), "too long for a settings file"},
  };
  for (const auto& c : cases) {
    // New for each row, so a message left from the row before cannot pass for this one.
    std::string problem;
    EXPECT_FALSE(parse_settings(c.text, problem).has_value()) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

TEST(Settings, TheCommandLineWinsOverTheFile) {
  const WindowSettings saved = every_setting();
  const struct {
    const char* name;
    // The values alone cannot say what was typed: --speed max stores 0, and only the mark keeps
    // the file's 200 from replacing it.
    GivenOnCommandLine given;
    uint32_t speed_given;  // where `given` says so
    int scale_given;
    uint32_t speed;
    int scale;
    bool fullscreen, readout_strip;
  } cases[] = {
      {"nothing given", {}, 0, 0, 200, 3, true, true},
      {"--speed 50", {.speed = true}, 50, 0, 50, 3, true, true},
      {"--speed max", {.speed = true}, 0, 0, 0, 3, true, true},
      {"--scale 1", {.scale = true}, 0, 1, 200, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    if (c.given.speed) o.speed = c.speed_given;
    if (c.given.scale) o.scale = c.scale_given;
    // The options must already hold the command line's values here, since the marks say which to
    // keep but not what they are.
    apply_settings(saved, c.given, o);
    EXPECT_EQ(o.speed, c.speed);
    EXPECT_EQ(o.scale, c.scale);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
    EXPECT_EQ(o.readout_strip, c.readout_strip);
  }
  // The flags given win over a saved "off" too.
  WindowSettings off;
  off.fullscreen = off.fill = off.readout_strip = false;
  Options o;
  o.fullscreen = o.fill = o.readout_strip = true;
  apply_settings(off, {.fullscreen = true, .fill = true, .readout_strip = true}, o);
  EXPECT_TRUE(o.fullscreen && o.fill && o.readout_strip);
  // Fill, saved on, comes back when --fill is not given.
  WindowSettings filled;
  filled.fill = true;
  Options f;
  apply_settings(filled, {}, f);
  EXPECT_TRUE(f.fill);
  // The hint is the file's alone: off once the list of keys was opened, whatever the command line gave.
  Options hinted;
  // Even with the other five marked as given, the file's hint = off gets through.
  apply_settings(every_setting(), {.speed = true, .scale = true, .fullscreen = true, .fill = true, .readout_strip = true},
                 hinted);
  EXPECT_FALSE(hinted.hint);
  // What the file does not set stays as the defaults have it.
  Options defaults;
  apply_settings(WindowSettings{}, {}, defaults);
  EXPECT_EQ(defaults.speed, Options{}.speed);
  // A file can only give a scale from 1 to 16, so 0 cannot have come from one.
  EXPECT_EQ(defaults.scale, 0);
  EXPECT_TRUE(defaults.hint) << "the first start shows the hint";
}

// These marks are what apply_settings goes by; one that was missing would let the file replace
// what was typed.
TEST(Settings, TheCommandLineSaysWhatItGave) {
  const struct {
    std::vector<const char*> argv;
    GivenOnCommandLine given;
    bool no_config;
  } cases[] = {
      {{"x"}, {}, false},
      {{"x", "--speed", "max", "--scale", "2"}, {.speed = true, .scale = true}, false},
      {{"x", "--fullscreen", "--readout-strip", "--no-config"}, {.fullscreen = true, .readout_strip = true}, true},
  };
  for (const auto& c : cases) {
    Options o;
    // parse_options takes its arguments as main does, without const, hence the casts on the
    // literals.
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    // A value returned here is an error message, so having none is success, the reverse of
    // parse_settings.
    ASSERT_FALSE(parse_options(static_cast<int>(argv.size()), argv.data(), o).has_value());
    EXPECT_EQ(o.given.speed, c.given.speed);
    EXPECT_EQ(o.given.scale, c.given.scale);
    EXPECT_EQ(o.given.fullscreen, c.given.fullscreen);
    EXPECT_EQ(o.given.readout_strip, c.given.readout_strip);
    EXPECT_EQ(o.no_config, c.no_config);
  }
  Options o;
  char* argv[] = {const_cast<char*>("x"), const_cast<char*>("--no-config=yes")};
  EXPECT_EQ(parse_options(2, argv, o).value_or(""), "--no-config takes no value");
}

// The config folder and the home folder are passed in, so the environment plays no part. A config
// folder that is null, empty or relative falls back to .config under home.
TEST(Settings, TheFileIsWhereTheXdgRulesPutIt) {
  EXPECT_EQ(settings_path("/x/conf", "/home/a"), "/x/conf/anglestep/settings");
  EXPECT_EQ(settings_path(nullptr, "/home/a"), "/home/a/.config/anglestep/settings");
  EXPECT_EQ(settings_path("", "/home/a"), "/home/a/.config/anglestep/settings");
  EXPECT_EQ(settings_path("relative", "/home/a"), "/home/a/.config/anglestep/settings");
  // With no home either the path is empty, which SettingsKeeper takes as no place to write.
  EXPECT_EQ(settings_path(nullptr, nullptr), "");
  EXPECT_EQ(settings_path(nullptr, ""), "");
}

TEST(SettingsFile, WrittenWholeInPrivateFoldersAndReadBack) {
  testing::TempFolder folder;
  // Neither folder exists yet, so the write has to make both.
  const std::string config = folder.path() + "/config", path = config + "/anglestep/settings";
  std::string problem;
  const auto none = read_settings_file(path, problem);
  ASSERT_TRUE(none.has_value()) << "no file is no settings, not a problem";
  EXPECT_EQ(*none, WindowSettings{});
  std::string error;
  ASSERT_TRUE(write_settings_file(path, every_setting(), error)) << error;
  for (const std::string& made : {config, config + "/anglestep"}) {
    struct stat st{};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  const auto back = read_settings_file(path, problem);
  ASSERT_TRUE(back.has_value()) << problem;
  EXPECT_EQ(*back, every_setting());
  // Written again over the old one: nothing left beside it.
  WindowSettings slower = every_setting();
  slower.speed = 1;
  ASSERT_TRUE(write_settings_file(path, slower, error)) << error;
  // A failed read is an empty optional, which compares unequal to any settings.
  EXPECT_EQ(read_settings_file(path, problem), slower);
  // One entry, the settings file; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(config + "/anglestep"), fs::directory_iterator()), 1);
  // A folder the user made keeps its own mode.
  const std::string own = folder.path() + "/own";
  // The mode of a new folder depends on the umask, so chmod sets it outright.
  fs::create_directory(own);
  ::chmod(own.c_str(), 0755);
  ASSERT_TRUE(write_settings_file(own + "/settings", slower, error)) << error;
  struct stat st{};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Opening a FIFO to read normally waits for a writer, so a reader that did not look first would
// hang here.
TEST(SettingsFile, WhatCannotBeASettingsFileIsSaidNotHungOn) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/settings";
  const struct {
    const char* name;
    std::function<void()> make;
    std::string problem;  // reading
    // A regular file is replaced even when damaged; sparing the user's damaged file is up to
    // use_saved_settings, which leaves the path empty.
    bool writable;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(path); }, "Is a directory", false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file", false},
      {"too big", [&] { testing::write_file(path, std::string(200000, '#')); }, "too long for a settings file", true},
      {"junk", [&] { testing::write_file(path, std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
       "line 1: not a setting (key = value)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one path, so each clears what the last one made; a path that does not exist
    // is no error.
    fs::remove_all(path);
    c.make();
    std::string problem, error;
    EXPECT_FALSE(read_settings_file(path, problem).has_value());
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(write_settings_file(path, every_setting(), error), c.writable) << error;
    if (!c.writable) {
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
  // A file where a folder should be.
  std::string error;
  // Relies on the last row having left a regular file at path.
  EXPECT_FALSE(write_settings_file(path + "/anglestep/settings", every_setting(), error));
  EXPECT_EQ(error, "cannot write '" + path + "/anglestep': Not a directory");
}

// The start of a window run: the file the environment names, used or said
// once and left alone.
class SavedSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv returns null for an unset variable, and a std::string must not be made from null.
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) before_ = c;
    ::setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
  }
  // A variable that was unset comes back empty, which settings_path treats alike.
  void TearDown() override { ::setenv("XDG_CONFIG_HOME", before_.c_str(), 1); }
  const std::string file() const { return folder_.path() + "/anglestep/settings"; }
  testing::TempFolder folder_;
  std::string before_;
};

TEST_F(SavedSettings, AGoodFileIsUsedUnderTheCommandLine) {
  fs::create_directories(folder_.path() + "/anglestep");
  testing::write_file(file(), "speed = 20\nscale = 1\nreadout-strip = on\n");
  Options o;
  o.speed = 7;
  // Together with the value this stands for --speed 7.
  o.given.speed = true;
  ::testing::internal::CaptureStderr();
  use_saved_settings(o, "anglestep-en");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(o.speed, 7u);
  EXPECT_EQ(o.scale, 1);
  EXPECT_TRUE(o.readout_strip);
  EXPECT_EQ(o.settings_file, file());
  EXPECT_EQ(o.saved.speed, 20u) << "the file's own speed stays for writing it back";
}

TEST_F(SavedSettings, ADamagedFileIsSaidInOneLineAndNeitherUsedNorWritten) {
  fs::create_directories(folder_.path() + "/anglestep");
  const std::string damaged = "scale = 1\nsped = 20\n";
  testing::write_file(file(), damaged);
  Options o;
  ::testing::internal::CaptureStderr();
  use_saved_settings(o, "anglestep-en");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "anglestep-en: " + file() +
                ": line 2: unknown setting 'sped' (the settings: speed, scale, fullscreen, fill, readout-strip, hint); "
                "the settings there are neither used nor changed this time\n");
  EXPECT_EQ(o.scale, 0);
  EXPECT_EQ(o.settings_file, "") << "a change in the window must not write over the user's file";
  SettingsKeeper keeper(o.settings_file, o.saved, "anglestep-en");
  keeper.change([](WindowSettings& s) { s.speed = 5; });
  EXPECT_EQ(testing::read_file(file()), damaged);
}

TEST(SettingsFile, TheKeeperWritesOnlyWhenASettingChangedAndSaysAFailureOnce) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/anglestep/settings";
  WindowSettings saved;
  // The keeper starts from scale 2 with no file on the disk, so a needless write would show as a
  // new file.
  saved.scale = 2;
  SettingsKeeper keeper(path, saved, "anglestep-en");
  keeper.change([](WindowSettings& s) { s.scale = 2; });
  EXPECT_FALSE(fs::exists(path)) << "nothing changed";
  keeper.change([](WindowSettings& s) { s.speed = 5000; });
  // The whole settings are written, not just the field that changed.
  EXPECT_EQ(testing::read_file(path), header + "speed = 5000\nscale = 2\n");

  // With no place to keep them, nothing is written anywhere.
  SettingsKeeper nowhere("", saved, "anglestep-en");
  nowhere.change([](WindowSettings& s) { s.speed = 1; });
  EXPECT_EQ(nowhere.settings().speed, 1u);

  // A place that cannot take them: said once, not at every change.
  const std::string blocked = folder.path() + "/blocked";
  // A plain file in the folder's place blocks the write even for root, whom permission bits would
  // not stop.
  testing::write_file(blocked, "");
  SettingsKeeper failing(blocked + "/anglestep/settings", saved, "anglestep-en");
  ::testing::internal::CaptureStderr();
  failing.change([](WindowSettings& s) { s.speed = 1; });
  // A new value, so that there is something to save again; repeating 1 would be silent merely
  // because nothing changed.
  failing.change([](WindowSettings& s) { s.speed = 2; });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "anglestep-en: the window's settings were not saved: cannot write '" + blocked + "/anglestep': Not a directory\n");
}

}  // namespace
}  // namespace anglestep
