// What the user chooses in the window is kept for the next start: the
// speed, full screen, fill and the readout strip as each changes, that the
// list of keys was opened, the scale of a resized window when the window
// goes; the command line's own choices for one run are not.
#ifdef ANGLESTEP_HAVE_SDL

#include "tests/process/run_helpers.h"
#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

const std::string header =
    "# anglestep: what was chosen in the window, read at its next start.\n"
    "# speed = 1 to 1000000 or max, scale = 1 to 16, fullscreen / fill /\n"
    "# readout-strip = on or off; a line left out is the default.\n"
    "# hint = off: the list of keys (Ctrl+F1) was opened; no hint at the start.\n";

TEST_F(SdlWindowTest, ChoicesInTheWindowAreWrittenAsTheyChange) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  TempFolder folder;
  Options options;
  options.scale = 1;
  options.speed = 50;  // given for this run: not the user's choice in the window
  options.settings_file = folder.path() + "/anglestep/settings";
  options.saved.fill = true;  // a setting the file had stays
  open_with(options);
  EXPECT_TRUE(type({"ctrl+F12"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file), header + "speed = 100\nfill = on\n");
  EXPECT_TRUE(type({"ctrl+F11", "ctrl+F11"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file), header + "speed = 20\nfill = on\n");
  EXPECT_TRUE(type({"alt+Return"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file), header + "speed = 20\nfullscreen = on\nfill = on\n");
  EXPECT_TRUE(type({"alt+Return", "ctrl+F6"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file),
            header + "speed = 20\nfullscreen = off\nfill = on\nreadout-strip = on\n");
  EXPECT_TRUE(type({"ctrl+F6"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file),
            header + "speed = 20\nfullscreen = off\nfill = on\nreadout-strip = off\n");
  // This run began without fill (the file's was not applied here): on, then off.
  EXPECT_TRUE(type({"ctrl+F8", "ctrl+F8"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file),
            header + "speed = 20\nfullscreen = off\nfill = off\nreadout-strip = off\n");
  // The list of keys opened (and closed): the hint has done its work for good.
  EXPECT_TRUE(type({"ctrl+F1", "ctrl+F1"}).empty());
  EXPECT_EQ(testing::read_file(options.settings_file),
            header + "speed = 20\nfullscreen = off\nfill = off\nreadout-strip = off\nhint = off\n");
}

TEST_F(SdlWindowTest, AWindowResizedByHandKeepsItsScaleWhenItGoes) {
  const struct {
    int width, height;
    std::string kept;  // "" for no file
  } cases[] = {
      // The picture and the band below it for notices, 512 rows at scale 1.
      {2 * 640 + 30, 2 * 512 + 20, header + "scale = 2\n"},
      {3 * 640, 3 * 512 - 1, header + "scale = 2\n"},
      // Only wider, as when the desktop cuts a window widened for the strip: no choice of scale.
      {640 + 300, 512, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TempFolder folder;
    Options options;
    options.scale = 1;
    options.settings_file = folder.path() + "/anglestep/settings";
    open_with(options);
    SDL_Window* w = platform_->window();
    SDL_SetWindowSize(w, c.width, c.height);
    EXPECT_TRUE(run_looks([&] {
      int width = 0, height = 0;
      SDL_GetWindowSize(w, &width, &height);
      return width == c.width && height == c.height;
    }));
    // Kept once the window has settled, as it goes: not at each step of a drag.
    EXPECT_FALSE(std::filesystem::exists(options.settings_file));
    platform_->close_display();
    if (c.kept.empty()) EXPECT_FALSE(std::filesystem::exists(options.settings_file));
    else EXPECT_EQ(testing::read_file(options.settings_file), c.kept);
  }
}

TEST_F(SdlWindowTest, AWindowLeftAsItOpenedWritesNothing) {
  TempFolder folder;
  Options options;
  options.scale = 1;
  options.settings_file = folder.path() + "/anglestep/settings";
  open_with(options);
  platform_->close_display();
  EXPECT_TRUE(platform_->finish_outputs());
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/anglestep")) << "not even its folder";
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
