// Places others may write: an output's name in a shared folder such as
// /tmp, where a stranger may have planted a link, and a settings folder
// someone else owns or may write. A stranger's link is never followed where
// the kernel would not follow it either; the run says so in one line before
// it starts and every file stays as it was. The user's own links still are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/settings_file.h"
#include "platform/command_line/options.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Somebody else on the machine.
constexpr uid_t stranger = 4321;
constexpr const char* victim_bytes = "a file of the user's, kept\n";

void own(const fs::path& path, uid_t uid) { ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path; }
void mode(const fs::path& path, mode_t m) { ASSERT_EQ(::chmod(path.c_str(), m), 0) << path; }

class ForeignPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: files of another user cannot be made";
    dir_ = folder_.path();
    // The user's private folder with a file worth keeping.
    fs::create_directory(dir_ / "private");
    mode(dir_ / "private", 0700);
    write_file(victim(), victim_bytes);
    // A shared folder like /tmp: anyone may write, the sticky bit set.
    fs::create_directory(shared());
    mode(shared(), 01777);
  }
  fs::path victim() const { return dir_ / "private" / "victim"; }
  fs::path shared() const { return dir_ / "shared"; }
  testing::TempFolder folder_;
  fs::path dir_;
};

TEST_F(ForeignPlaces, AnOutputsLinkIsFollowedOnlyWhereTheKernelWouldFollowIt) {
  write_file(dir_ / "walk.txt", "key x\ntype \"90\\r.\\r\"\nidle 50\nkey x\ntype \"0\\r\"\n");
  const std::string refused = "': it is another user's symbolic link in a folder anyone may write, and such a link is not followed\n";
  const struct {
    const char* what;
    std::function<void()> plant;  // puts what is there before the run
    std::string option, path;
    int status;
    std::string said;   // all of standard error after the program's name
    bool victim_kept;   // the file the link points to is as it was
  } cases[] = {
      {"a stranger's link in a shared folder",
       [&] { fs::create_symlink(victim(), shared() / "x.png"); own(shared() / "x.png", stranger); },
       "--shot", (shared() / "x.png").string(), 2, "--shot: cannot write '" + (shared() / "x.png").string() + refused, true},
      {"the same for a sound", 
       [&] { fs::create_symlink(victim(), shared() / "x.wav"); own(shared() / "x.wav", stranger); },
       "--audio", (shared() / "x.wav").string(), 2, "--audio: cannot write '" + (shared() / "x.wav").string() + refused,
       true},
      {"the user's own link there to a stranger's link there",
       [&] {
         fs::create_symlink(victim(), shared() / "theirs");
         own(shared() / "theirs", stranger);
         fs::create_symlink(shared() / "theirs", shared() / "mine.txt");
       },
       "--notes", (shared() / "mine.txt").string(), 2,
       "--notes: cannot write '" + (shared() / "mine.txt").string() + refused, true},
      {"the user's own link in a shared folder", [&] { fs::create_symlink(victim(), shared() / "mine.png"); },
       "--shot", (shared() / "mine.png").string(), 0, "", false},
      {"a link of the shared folder's owner",
       [&] {
         fs::create_directory(dir_ / "theirs");
         mode(dir_ / "theirs", 01777);
         own(dir_ / "theirs", stranger);
         fs::create_symlink(victim(), dir_ / "theirs" / "x.png");
         own(dir_ / "theirs" / "x.png", stranger);
       },
       "--shot", (dir_ / "theirs" / "x.png").string(), 0, "", false},
      {"a stranger's link in a folder without the sticky bit (the kernel follows it too)",
       [&] {
         fs::create_directory(dir_ / "open");
         mode(dir_ / "open", 0777);
         fs::create_symlink(victim(), dir_ / "open" / "x.png");
         own(dir_ / "open" / "x.png", stranger);
       },
       "--shot", (dir_ / "open" / "x.png").string(), 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(victim(), victim_bytes);
    c.plant();
    const auto r = testing::run_process(
        {ANGLESTEP_BIN_EN, "--headless", "--script", (dir_ / "walk.txt").string(), c.option, c.path});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.said.empty() ? "" : "anglestep-en: " + c.said);
    EXPECT_EQ(read_file(victim()) == victim_bytes, c.victim_kept);
    EXPECT_TRUE(fs::is_symlink(c.path)) << "a link is never replaced by the output";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "private"), fs::directory_iterator()), 1)
        << "nothing left beside the victim";
  }
}

// The window's settings, read at the start and saved on a change, in
// folders set up as a careless or a hostile neighbour leaves them.
TEST_F(ForeignPlaces, SettingsAreKeptOnlyInFoldersNoOneElseMayWrite) {
  const std::string not_this_time = "; the window's settings are neither read nor saved this time\n";
  const std::string saved_text = "scale = 3\n";
  const struct {
    const char* what;
    // Makes the config folder $C (under the test's folder) as the case has it.
    std::function<void(const fs::path&)> make;
    std::string said;  // standard error at the start ("" for none), $C for the folder
    bool used;         // the saved scale was read, and a change is written
  } cases[] = {
      {"the user's own private folders",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         write_file(c / "anglestep" / "settings", saved_text);
       },
       "", true},
      {"a settings file that is the user's own link",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         write_file(dir_ / "private" / "kept", saved_text);
         fs::create_symlink(dir_ / "private" / "kept", c / "anglestep" / "settings");
       },
       "", true},
      {"a config folder shared like /tmp (its sticky bit set)",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         mode(c, 01777);
         write_file(c / "anglestep" / "settings", saved_text);
       },
       "", true},
      {"a config folder anyone may write, with a stranger's link planted",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         mode(c, 0777);
         fs::create_symlink(victim(), c / "anglestep" / "settings");
         own(c / "anglestep" / "settings", stranger);
         own(c / "anglestep", stranger);
       },
       "the folder '$C' may be written by other users", false},
      {"a config folder of another user",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         own(c, stranger);
         write_file(c / "anglestep" / "settings", saved_text);
       },
       "the folder '$C' belongs to another user", false},
      {"a settings folder of another user",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         own(c / "anglestep", stranger);
         write_file(c / "anglestep" / "settings", saved_text);
       },
       "the folder '$C/anglestep' belongs to another user", false},
      {"a settings folder its group may write",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         mode(c / "anglestep", 0770);
         write_file(c / "anglestep" / "settings", saved_text);
       },
       "the folder '$C/anglestep' may be written by other users", false},
      {"a stranger's link as the settings file",
       [&](const fs::path& c) {
         fs::create_directories(c / "anglestep");
         fs::create_symlink(victim(), c / "anglestep" / "settings");
         own(c / "anglestep" / "settings", stranger);
       },
       "'$C/anglestep/settings' is another user's symbolic link", false},
      {"a stranger's link as the settings folder",
       [&](const fs::path& c) {
         fs::create_directories(c);
         fs::create_directories(dir_ / "elsewhere");
         fs::create_symlink(dir_ / "elsewhere", c / "anglestep");
         own(c / "anglestep", stranger);
       },
       "'$C/anglestep' is another user's symbolic link", false},
  };
  std::string before;
  if (const char* c = std::getenv("XDG_CONFIG_HOME")) before = c;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(victim(), victim_bytes);
    const fs::path config = dir_ / ("config" + std::to_string(++number));
    c.make(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Options o;
    ::testing::internal::CaptureStderr();
    use_saved_settings(o, "anglestep-en");
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::string expected = c.said;
    for (size_t at; (at = expected.find("$C")) != std::string::npos;) expected.replace(at, 2, config.string());
    EXPECT_EQ(said, expected.empty() ? "" : "anglestep-en: " + expected + not_this_time);
    EXPECT_EQ(o.scale, c.used ? 3 : 0) << "read only from a safe place";
    SettingsKeeper keeper(o.settings_file, o.saved, "anglestep-en");
    ::testing::internal::CaptureStderr();
    keeper.change([](WindowSettings& s) { s.speed = 5; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once, at the start";
    EXPECT_EQ(read_file(victim()), victim_bytes);
    std::string problem;
    const auto now = read_settings_file((config / "anglestep" / "settings").string(), problem);
    if (c.used) {
      ASSERT_TRUE(now.has_value()) << problem;
      EXPECT_EQ(now->speed, 5u) << "a change is saved";
    }
    EXPECT_TRUE(!fs::exists(dir_ / "elsewhere") || fs::is_empty(dir_ / "elsewhere"));
  }
  ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
}

// What the keeper finds at the time of writing counts as well: a folder
// opened to others after the start gets nothing written into it.
TEST_F(ForeignPlaces, ASettingsFolderOpenedDuringTheRunGetsNothing) {
  const fs::path config = dir_ / "config", file = config / "anglestep" / "settings";
  fs::create_directories(config / "anglestep");
  SettingsKeeper keeper(file.string(), WindowSettings{}, "anglestep-en");
  mode(config / "anglestep", 0777);
  fs::create_symlink(victim(), file);
  own(file, stranger);
  ::testing::internal::CaptureStderr();
  keeper.change([](WindowSettings& s) { s.speed = 5; });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "anglestep-en: the window's settings were not saved: the folder '" + (config / "anglestep").string() +
                "' may be written by other users\n");
  EXPECT_EQ(read_file(victim()), victim_bytes);
}

}  // namespace
}  // namespace anglestep
