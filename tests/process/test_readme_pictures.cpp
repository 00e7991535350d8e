// The README's pictures are golden: rendered afresh by scripts/pictures.sh
// (what `make pictures` runs), each must equal its file in docs/ whole,
// pixel for pixel and colour for colour. A change to a picture is made on
// purpose with `make pictures`.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/gif_read.h"
#include "tests/png_read.h"
#include "tests/process/process.h"
#include "tests/temp_folder.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

// Lists the bare names of the files directly inside the folder whose extension, dot included,
// matches exactly. The sorted set lets two folders compare equal whatever order the directory
// iterator yields, and a folder that cannot be opened throws, which fails the test.
std::set<std::string> pictures_in(const fs::path& folder, const std::string& extension = ".png") {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) names.insert(entry.path().filename().string());
  return names;
}

TEST(ReadmePictures, RenderedAfreshTheyEqualTheFilesInDocs) {
  const fs::path docs = fs::path(ANGLESTEP_SOURCE_DIR) / "docs";
  const fs::path binaries = fs::path(ANGLESTEP_BIN_EN).parent_path();
  // The script is handed a single folder for the binaries, so both programs have to sit in the
  // same one.
  ASSERT_EQ(binaries, fs::path(ANGLESTEP_BIN_NL).parent_path());
  testing::TempFolder folder;
  const testing::ProcessResult r = testing::run_process(
      {"/bin/bash", std::string(ANGLESTEP_SOURCE_DIR) + "/scripts/pictures.sh", binaries.string(), folder.path()});
  ASSERT_EQ(r.status, 0) << r.err;

  const std::set<std::string> rendered = pictures_in(folder.path());
  // The loop below walks the rendered names only, so a picture present in docs/ but no longer
  // rendered is caught here and nowhere else.
  EXPECT_EQ(rendered, pictures_in(docs)) << "every picture in docs/ comes from scripts/pictures.sh";
  for (const std::string& name : rendered) {
    SCOPED_TRACE(name);
    const testing::IndexedImage fresh = testing::read_indexed_png((fs::path(folder.path()) / name).string());
    const testing::IndexedImage golden = testing::read_indexed_png((docs / name).string());
    ASSERT_TRUE(fresh.ok);
    ASSERT_TRUE(golden.ok);
    EXPECT_EQ(fresh.width, golden.width);
    EXPECT_EQ(fresh.height, golden.height);
    // Fatal on a mismatch, because the loop below indexes both palettes with one counter.
    ASSERT_EQ(fresh.palette.size(), golden.palette.size());
    for (size_t i = 0; i < fresh.palette.size(); ++i) {
      EXPECT_EQ(fresh.palette[i].r, golden.palette[i].r) << "colour " << i;
      EXPECT_EQ(fresh.palette[i].g, golden.palette[i].g) << "colour " << i;
      EXPECT_EQ(fresh.palette[i].b, golden.palette[i].b) << "colour " << i;
    }
    // Counting first gives one failure per picture instead of one per pixel. The shorter index
    // list bounds the loop, so pictures of unequal size are not read past their end.
    size_t differing = 0;
    for (size_t i = 0; i < fresh.indices.size() && i < golden.indices.size(); ++i)
      differing += fresh.indices[i] != golden.indices[i];
    EXPECT_EQ(differing, 0u) << "pixels differ from docs/" << name << "; `make pictures` renews it on purpose";
  }

  // The animations: frame for frame the same pictures for the same time.
  const std::set<std::string> animations = pictures_in(folder.path(), ".gif");
  EXPECT_EQ(animations, pictures_in(docs, ".gif")) << "every animation in docs/ comes from scripts/pictures.sh";
  // Two empty sets would compare equal and the loop below would then check nothing.
  EXPECT_FALSE(animations.empty());
  for (const std::string& name : animations) {
    SCOPED_TRACE(name);
    const testing::GifMovie fresh = testing::read_gif((fs::path(folder.path()) / name).string());
    const testing::GifMovie golden = testing::read_gif((docs / name).string());
    ASSERT_TRUE(fresh.ok) << fresh.error;
    ASSERT_TRUE(golden.ok) << golden.error;
    EXPECT_EQ(fresh.loops, golden.loops);
    // Fatal, since the loop indexes the golden frames by the fresh count.
    ASSERT_EQ(fresh.frames.size(), golden.frames.size()) << "`make pictures` renews docs/" << name << " on purpose";
    for (size_t f = 0; f < fresh.frames.size(); ++f) {
      EXPECT_EQ(fresh.frames[f].delay_cs, golden.frames[f].delay_cs) << "frame " << f;
      // Comparing inside EXPECT_TRUE keeps a failure to the frame number, where EXPECT_EQ would
      // also print both operands.
      EXPECT_TRUE(fresh.frames[f].picture == golden.frames[f].picture) << "frame " << f << " differs";
    }
  }
}

}  // namespace
}  // namespace anglestep
