// The window's keyboard: keystrokes as the BIOS reports them, text input, the window's own keys, pause.
#ifdef ANGLESTEP_HAVE_SDL

#include "tests/process/run_helpers.h"
#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

// Drives the window's keyboard in two ways: xdotool types real keys at the window, and hand-built
// SDL events go into SDL's queue where the layout or the focus is the point. What the program
// receives is compared as pairs of character and scan code. Keys the window keeps for itself must
// give no keystroke, and their effect is read from the platform, the window or the saved files
// instead. Tests that need xdotool are skipped when it is not installed.
struct TypedCase {
  std::vector<std::string> keys;  // xdotool key names
  std::vector<std::pair<int, int>> strokes;
};

TEST_F(SdlWindowTest, KeystrokesArriveAsTheBiosReportsThem) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  // The scan code names the key and the character what it typed: a gives 0x61 and shift+a 0x41,
  // both with scan 0x1E, while ctrl+c gives 0x03 with C's own 0x2E. Keys without a character, such
  // as F1, report 0.
  const TypedCase cases[] = {
      {{"a", "space", "F1", "Left", "Return"}, {{0x61, 0x1E}, {0x20, 0x39}, {0, 0x3B}, {0, 0x4B}, {0x0D, 0x1C}}},
      {{"shift+a", "shift+Tab", "Escape", "BackSpace"}, {{0x41, 0x1E}, {0, 0x0F}, {0x1B, 0x01}, {0x08, 0x0E}}},
      {{"period", "5", "shift+9"}, {{'.', 0x34}, {'5', 0x06}, {'(', 0x0A}}},
      // Ctrl and Alt combinations come from the key, and Alt's text is dropped.
      {{"ctrl+c", "alt+x", "ctrl+Left", "F12"}, {{0x03, 0x2E}, {0, 0x2D}, {0, 0x73}, {0, 0x86}}},
      {{"KP_Enter", "Delete"}, {{0x0D, 0xE0}, {0, 0x53}}},
  };
  for (const TypedCase& c : cases) {
    const std::vector<KeyStroke> got = type(c.keys);
    std::vector<std::pair<int, int>> seen;
    for (const KeyStroke& k : got) seen.emplace_back(k.character, k.scan);
    EXPECT_EQ(seen, c.strokes) << c.keys[0];
  }
}

TEST_F(SdlWindowTest, BreakAndTheWindowKeysNeverReachTheProgram) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  EXPECT_TRUE(type({"ctrl+Pause"}).empty());
  // Taking a request must also clear it: the last check below expects false after two requests
  // were raised and taken.
  EXPECT_TRUE(platform_->take_break_request());
  EXPECT_TRUE(type({"ctrl+Scroll_Lock"}).empty());
  EXPECT_TRUE(platform_->take_break_request());
  // Scroll Lock alone, or Pause with Shift added to Ctrl, is neither a break nor a keystroke.
  EXPECT_TRUE(type({"Scroll_Lock", "ctrl+shift+Pause"}).empty());
  EXPECT_FALSE(platform_->take_break_request());

  const char* title = SDL_GetWindowTitle(platform_->window());
  EXPECT_STREQ(title, "anglestep-test \xE2\x80\x94 speed 2000");
  // Two presses climb from 2000 through 5000 to 10000, and one Ctrl+F11 steps back to 5000; the
  // title must follow.
  EXPECT_TRUE(type({"ctrl+F12", "ctrl+F12"}).empty());
  EXPECT_EQ(platform_->speed(), 10000u);
  EXPECT_TRUE(type({"ctrl+F11"}).empty());
  EXPECT_EQ(platform_->speed(), 5000u);
  EXPECT_STREQ(SDL_GetWindowTitle(platform_->window()), "anglestep-test \xE2\x80\x94 speed 5000");

  auto full_screen = [this] {
    // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes SDL_WINDOW_FULLSCREEN, so
    // the whole mask is compared rather than tested for non-zero.
    return (SDL_GetWindowFlags(platform_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  EXPECT_FALSE(full_screen());
  EXPECT_TRUE(type({"alt+Return"}).empty());
  EXPECT_TRUE(full_screen());
  EXPECT_TRUE(type({"alt+Return"}).empty());
  EXPECT_FALSE(full_screen());
}

// Events as SDL delivers them, pushed straight into its queue: text input
// against the key that typed it, whatever the keyboard layout.
TEST_F(SdlWindowTest, TextInputTakesTheScanCodeOfTheKeyThatTypedIt) {
  open(1);
  // Only the scan code and the modifiers are filled in; the key symbol stays zero, so the
  // character has to come from the text event that follows.
  auto key_down = [](SDL_Scancode scancode, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  auto key_up = [](SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  };
  auto text = [](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short, so the text stays terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    std::function<void()> events;
    // The character comes from the text and the scan code from the key held down: Q's key with the
    // text a gives 'a' with 0x10. Once F12 is let go, the next text no longer belongs to it and
    // gets scan 0.
    std::vector<std::pair<int, int>> strokes;
  } cases[] = {
      {"a French layout's A is the Q key", [&] { key_down(SDL_SCANCODE_Q, 0); text("a"); }, {{'a', 0x10}}},
      {"a German layout's 2 with Shift types a quote", [&] { key_down(SDL_SCANCODE_2, KMOD_LSHIFT); text("\""); },
       {{'"', 0x03}}},
      {"code page 437 beyond ASCII", [&] { key_down(SDL_SCANCODE_APOSTROPHE, 0); text("\xC3\xA4"); }, {{0x84, 0x28}}},
      {"characters outside code page 437 are dropped", [&] { key_down(SDL_SCANCODE_E, 0); text("\xE2\x82\xAC"); }, {}},
      {"text without a key (an input method)", [&] { text("\xC3\xA9x"); }, {{0x82, 0}, {'x', 0x2D}}},
      {"Alt's own text is dropped", [&] { key_down(SDL_SCANCODE_X, KMOD_LALT); text("x"); }, {{0, 0x2D}}},
      {"but text after the key is let go is not",
       [&] { key_down(SDL_SCANCODE_F12, 0); key_up(SDL_SCANCODE_F12); text("\xC3\xA9"); }, {{0, 0x86}, {0x82, 0}}},
  };
  for (const Case& c : cases) {
    keys_.clear();
    c.events();
    // A closing z marks the end of each case. Once it arrives, everything queued before it has
    // been handled, so an empty list means the text was dropped and not merely late.
    key_down(SDL_SCANCODE_Z, 0);
    text("z");
    // This has to be an ASSERT: the pop_back below needs a keystroke to remove.
    ASSERT_TRUE(run_looks([this] { return !keys_.empty() && keys_.back().character == 'z'; })) << c.what;
    keys_.pop_back();
    std::vector<std::pair<int, int>> seen;
    for (const KeyStroke& k : keys_) seen.emplace_back(k.character, k.scan);
    EXPECT_EQ(seen, c.strokes) << c.what;
  }
}

TEST_F(SdlWindowTest, LosingFocusForgetsHeldModifiers) {
  open(1);
  // Sets Ctrl as held with no key event behind it. A key let go while another window has the focus
  // sends no release here, so without the reset Ctrl would stay held.
  SDL_SetModState(KMOD_LCTRL);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(platform_->window());
  SDL_PushEvent(&e);
  EXPECT_TRUE(run_looks([] { return SDL_GetModState() == KMOD_NONE; }, std::chrono::milliseconds(2000)));
}

TEST_F(SdlWindowTest, CtrlF5SavesThePictureInTheCurrentFolder) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1);
  const std::vector<uint8_t> picture = test_pattern();
  draw(picture);
  TempFolder folder;
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  ::testing::internal::CaptureStderr();
  // Two saves in quick succession, so that file names which clash would show up as a single file.
  const std::vector<KeyStroke> got = type({"ctrl+F5", "ctrl+F5"});
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The current folder belongs to the whole process, so it is put back before the first ASSERT can
  // leave the test early.
  fs::current_path(previous);
  EXPECT_TRUE(got.empty());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 2u) << "the second picture must not replace the first";
  for (const std::string& file : files) {
    EXPECT_NE(said.find(file), std::string::npos) << said;
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(fs::path(file).filename().string().rfind("anglestep-", 0), 0u) << file;
    const testing::IndexedImage image = testing::read_indexed_png(file);
    ASSERT_TRUE(image.ok) << file;
    // Palette indices are compared, not colours, so the palette needs its own check below.
    EXPECT_EQ(image.indices, picture);
    ASSERT_EQ(image.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(image.palette[i].r, palette_rgb[i].r);
      EXPECT_EQ(image.palette[i].g, palette_rgb[i].g);
      EXPECT_EQ(image.palette[i].b, palette_rgb[i].b);
    }
  }
}

TEST_F(SdlWindowTest, PauseHoldsTheLooksUntilTheNextKeyWhichIsDropped) {
  if (testing::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  open(1, 2000);
  EXPECT_TRUE(type({}).empty());
  const std::string window = window_id();
  xdotool({"key", "Pause"});
  // Another hand waits until the title says the walk is paused, then lets
  // go 400 ms later: the 400 ms is the hold under test, not a wait.
  std::atomic<bool> held_seen{false}, typed{false};
  std::thread later([&] {
    const bool seen = testing::wait_for_title(testing::Xvfb::shared().display(), window, [](const std::string& t) {
      return t.find("paused") != std::string::npos;
    });
    // Stored even when the title never said paused; the keys are typed all the same, and the
    // failure is reported after the join.
    held_seen = seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Set before xdotool starts, so the time it takes to launch is not counted as part of the
    // hold.
    typed = true;
    testing::run_process({xdotool_, "key", "--delay", "15", "b", "c"});
  });
  keys_.clear();
  int looks_once_held = 0;
  bool typed_before_key = false;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (keys_.empty() && Clock::now() < deadline) {
    // Sampled before the look, so one look that blocks through the hold adds at most one to the
    // count, however long it lasts.
    const bool held = held_seen && !typed;
    KeyStroke k;
    if (platform_->look(k)) {
      keys_.push_back(k);
      // Notes whether typing had begun when the first keystroke came; one delivered during the
      // hold would leave this false.
      typed_before_key = typed;
    }
    looks_once_held += held;
  }
  // Joined before any ASSERT: returning with the thread still joinable would end the process, and
  // the thread uses this function's locals by reference.
  later.join();
  EXPECT_TRUE(held_seen) << "the title never said paused";
  EXPECT_TRUE(typed_before_key);
  ASSERT_EQ(keys_.size(), 1u);
  EXPECT_EQ(keys_[0].character, 'c') << "the key that ends the pause is dropped";
  // Looks begun between the hold seen and the typing: unheld, the 400 ms
  // at 2000 looks a second would have been 800 of them; held, none begins.
  EXPECT_LT(looks_once_held, 100);
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
