// Where the outputs go and what a failed write does: into a device, a FIFO
// and standard output without replacing them; through a symbolic link; past
// a link planted under the old temporary name; onto a full disk (the old
// file stays, the status is 2).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/process/output_checks.h"
#include "tests/process/process.h"
#include "tests/process/run_helpers.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

constexpr const char* old_bytes = "the old file, kept\n";

bool is_char_device(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

// A run through the title, one walk of 90 with dots, and the end.
std::string walk_script(const std::string& dir) {
  const std::string script = dir + "/walk.txt";
  write_file(script, "key x\ntype \"90\\r.\\r\"\nidle 50\nkey x\ntype \"0\\r\"\n");
  return script;
}

TEST(Outputs, DevicesAreWrittenIntoAndStayDevices) {
  testing::TempFolder folder;
  const std::string script = walk_script(folder.path());
  const auto r = testing::run_process(
      {ANGLESTEP_BIN_EN, "--headless", "--script", script, "--shot", "/dev/null", "--audio", "/dev/zero"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(is_char_device("/dev/null"));
  EXPECT_TRUE(is_char_device("/dev/zero"));
  if (geteuid() != 0) GTEST_SKIP() << "not root: /dev/full is not tried (a root run once replaced it with a file)";
  for (const char* option : {"--shot", "--notes", "--audio"}) {
    SCOPED_TRACE(option);
    const auto full = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", script, option, "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "anglestep-en: " + std::string(option) + ": cannot write '/dev/full': No space left on device\n");
    EXPECT_TRUE(is_char_device("/dev/full"));
  }
}

TEST(Outputs, AFifoGetsTheWholeOutputWhenItIsDue) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), fifo = dir / "notes.fifo";
  testing::StageMarker reader(fifo);
  testing::Child child({ANGLESTEP_BIN_NL, "--headless", "--script", walk_script(dir), "--notes", fifo.string()});
  ASSERT_TRUE(reader.wait(child)) << child.err();
  ASSERT_TRUE(child.wait_for(std::chrono::milliseconds(3000)));
  EXPECT_EQ(child.status(), 0) << child.err();
  EXPECT_EQ(testing::notes_problem(reader.picture()), "");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(Outputs, StandardOutputTakesDashAndDevStdout) {
  testing::TempFolder folder;
  const std::string script = walk_script(folder.path());
  const auto png = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", script, "--shot", "-"});
  EXPECT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(testing::png_problem(png.out), "");
  const auto notes = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", script, "--notes", "/dev/stdout"});
  EXPECT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(testing::notes_problem(notes.out), "");
  // Into a pipe nobody reads any more (a FIFO whose reader has gone).
  const auto closed = testing::run_process(
      {"/bin/sh", "-c",
       "mkfifo \"$D/p\" && exec 5<>\"$D/p\" 6>\"$D/p\" 5<&- && exec \"$B\" --headless --script \"$S\" --notes "
       "/dev/stdout >&6"},
      {"D=" + folder.path(), "B=" ANGLESTEP_BIN_EN, "S=" + script});
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.err, "anglestep-en: --notes: cannot write '/dev/stdout': Broken pipe\n");
}

// A link is followed: the file it points to is replaced whole, the link
// stays (it was made to send the output there).
TEST(Outputs, ASymbolicLinkIsFollowedAndKept) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), target = dir / "pictures" / "today.png", link = dir / "latest.png";
  fs::create_directories(target.parent_path());
  write_file(target, old_bytes);
  fs::create_symlink(target, link);
  const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", walk_script(dir), "--shot", link.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testing::png_problem(read_file(target)), "");
  EXPECT_EQ(testing::partial_files(target.parent_path()), std::vector<std::string>{});
}

// The temporary name was once NAME.partial, and a link planted there was
// followed. Now it is made new, exclusively, under a name nobody can guess.
TEST(Outputs, ALinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
  testing::TempFolder folder;
  const fs::path dir = folder.path(), victim = dir / "victim.txt", shot = dir / "end.png";
  write_file(victim, old_bytes);
  for (const char* name : {"end.png.partial", "end.png.tmp", "end.png~"}) fs::create_symlink(victim, dir / name);
  const auto r = testing::run_process({ANGLESTEP_BIN_EN, "--headless", "--script", walk_script(dir), "--shot", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(victim), old_bytes);
  EXPECT_EQ(testing::png_problem(read_file(shot)), "");
}

// A full disk: a small file system of its own, as only root can mount.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "not root: no small file system to fill";
    disk_ = fs::path(folder_.path()) / "disk";
    fs::create_directory(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
  }
  // Fills the disk up to `keep` bytes free.
  void fill(uintmax_t keep) {
    const uintmax_t free = fs::space(disk_).available;
    if (free > keep) write_file(disk_ / "filler", std::string(free - keep, 'f'));
  }
  testing::TempFolder folder_;
  fs::path disk_;
  bool mounted_ = false;
};

TEST_F(FullDisk, EveryOutputFailsWithStatus2AndKeepsTheOldFile) {
  const std::string script = walk_script(folder_.path());
  const std::string shot_script = folder_.path() + "/shot.txt";
  write_file(shot_script, "key x\nshot " + (disk_ / "mid.png").string() + "\ntype \"0\\r\"\n");
  struct Case {
    std::vector<std::string> args;
    std::string file;  // the output, with an old file under its name
    std::string said;
  } cases[] = {
      {{"--script", script, "--audio"}, "sound.wav", "--audio: cannot write '"},
      {{"--script", script, "--notes"}, "notes.txt", "--notes: cannot write '"},
      {{"--script", script, "--shot"}, "end.png", "--shot: cannot write '"},
      {{"--script", shot_script}, "mid.png", "shot.txt, line 2: shot: cannot write '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path out = disk_ / c.file;
    write_file(out, old_bytes);
    // Room for the old file's size and no more: every new one is larger.
    fill(100);
    std::vector<std::string> argv = {ANGLESTEP_BIN_EN, "--headless"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    if (c.args[0] != "--script" || c.args.size() > 2) argv.push_back(out.string());
    const auto r = testing::run_process(argv);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said + out.string() + "': No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(out), old_bytes);
    EXPECT_EQ(testing::partial_files(disk_), std::vector<std::string>{});
    fs::remove(disk_ / "filler");
  }
}

}  // namespace
}  // namespace anglestep
