// Saved pictures: the naming rule and a save that never replaces a file.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/picture_file.h"
#include "platform/files/picture_name.h"
#include "tests/picture_pattern.h"
#include "tests/png_read.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

using testing::TempFolder;
using testing::test_pattern;

// One fixed time serves every name and save here, so the names clash on purpose and only the
// number at the end can tell them apart.
TEST(PictureFile, NamesCarryTheTimeInUtcAndNeverReplaceAFile) {
  const std::time_t t = 1709967903;  // 2024-03-09 07:05:03 UTC
  EXPECT_EQ(picture_file_name("anglestep-en", t), "anglestep-en-20240309T070503.png");
  EXPECT_EQ(picture_file_name("anglestep-nl", t, 3), "anglestep-nl-20240309T070503-3.png");

  TempFolder folder;
  // An empty path would turn the names below into files in the root directory, so the test stops
  // here.
  ASSERT_FALSE(folder.path().empty());
  { std::ofstream(folder.path() + "/anglestep-en-20240309T070503.png") << "keep me"; }
  const std::vector<uint8_t> pixels = test_pattern();
  std::string error;
  // The order matters: the plain name is taken, so this save gets -2; the next finds that taken
  // too and gets -3.
  const std::string first = save_picture_in_folder(folder.path(), "anglestep-en", t, pixels.data(), error);
  const std::string second = save_picture_in_folder(folder.path(), "anglestep-en", t, pixels.data(), error);
  EXPECT_EQ(first, folder.path() + "/anglestep-en-20240309T070503-2.png") << error;
  EXPECT_EQ(second, folder.path() + "/anglestep-en-20240309T070503-3.png") << error;
  // The planted text must read back unchanged, which a save over the plain name would have
  // destroyed.
  std::ifstream kept(folder.path() + "/anglestep-en-20240309T070503.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
  const testing::IndexedImage image = testing::read_indexed_png(second);
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.indices, pixels);

  // A save that fails returns an empty name, and its error text has to name the folder.
  EXPECT_EQ(save_picture_in_folder(folder.path() + "/no/such/folder", "anglestep-en", t, pixels.data(), error), "");
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace anglestep
