// The window backend without a window: the speaker through SDL's file audio driver, ticks without a sound device, the clock, pacing, the key script, a missing display.
#ifdef ANGLESTEP_HAVE_SDL

#include "tests/process/sdl_fixture.h"

namespace anglestep {
namespace {

namespace fs = std::filesystem;

class CountingTicker : public PlayerTicker {
 public:
  explicit CountingTicker(Platform& platform) : platform_(platform) {}
  void player_tick() override {
    if (ticks_.fetch_add(1) == 0) {
      platform_.set_speaker_divisor(1193);  // 1,000.2 Hz
      platform_.set_speaker_on(true);
    }
  }
  int ticks() const { return ticks_; }

 private:
  Platform& platform_;
  std::atomic<int> ticks_{0};
};

TEST_F(SdlBackendTest, DiskAudioDriverRecordsTheSpeaker) {
  TempFolder folder;
  const std::string file = folder.path() + "/speaker.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Options options;
  options.raw_speaker = true;
  ::testing::internal::CaptureStderr();
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(platform->has_sound());
  CountingTicker ticker(*platform);
  platform->install_player_timer(&ticker);
  const auto start = Clock::now();
  while (ticker.ticks() < 300 && Clock::now() - start < std::chrono::seconds(10)) platform->wait_a_moment();
  platform->lock_player();
  platform->uninstall_player_timer();
  platform->unlock_player();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  platform.reset();  // closes the device and the file
  ASSERT_GE(ticker.ticks(), 300);
  // 300 ticks are 0.515 s of samples; the device plays them in real time.
  EXPECT_GE(seconds, 0.4);

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GE(samples.size(), 300u * 2048 * 48000 / 1193180);
  // The tone: a 1 kHz square wave crosses zero about 2,000 times a second.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  ASSERT_LT(first, samples.size()) << "only silence was recorded";
  size_t crossings = 0;
  for (size_t i = first + 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  const double tone_seconds = double(samples.size() - first) / 48000;
  EXPECT_NEAR(crossings / tone_seconds, 2000.4, 200);
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheTicksFollowTheClock) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(platform->has_sound());
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  CountingTicker ticker(*platform);
  platform->install_player_timer(&ticker);
  const auto start = Clock::now();
  while (ticker.ticks() < 200 && Clock::now() - start < std::chrono::seconds(10)) platform->wait_a_moment();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  platform->uninstall_player_timer();
  // A busy machine may see a few ticks fall due in one wait.
  ASSERT_GE(ticker.ticks(), 200);
  // 200 ticks take 0.343 s: the waits keep their lengths in silence.
  EXPECT_GE(seconds, (ticker.ticks() - 1) * 2048.0 / 1193180);
}

TEST_F(SdlBackendTest, ClockIsTheLocalTimeAsTheBiosCountsIt) {
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  if (seconds < 2 || seconds > 86397) GTEST_SKIP() << "too close to midnight";
  const double expected = seconds * 1193180.0 / 65536;
  const uint32_t ticks = platform->clock_ticks();
  EXPECT_NEAR(double(ticks), expected, 40.0);
  // Read in a loop, the count moves on tick by tick.
  uint32_t previous = platform->clock_ticks(), changes = 0;
  for (int i = 0; i < 400 && changes < 2; ++i) {
    const uint32_t t = platform->clock_ticks();
    if (t != previous) {
      EXPECT_GT(t, previous);
      EXPECT_LE(t, previous + 3);  // one tick at a time, or a few when the machine is busy
      ++changes;
    }
    previous = t;
  }
  EXPECT_EQ(changes, 2u);
}

TEST_F(SdlBackendTest, LooksArePacedToTheSpeed) {
  Options options;
  options.speed = 5000;
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  KeyStroke k;
  const auto start = Clock::now();
  for (int i = 0; i < 1000; ++i) platform->look(k);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(seconds, 0.19);  // 1,000 looks at 5,000 a second
}

TEST_F(SdlBackendTest, KeyScriptTypesAheadOfTheKeyboard) {
  TempFolder folder;
  const std::string script = folder.path() + "/keys.txt";
  std::ofstream(script) << "type \"ab\"\nwait 0.2\nkey f1\nshot " << folder.path() << "/shot.png\n";
  Options options;
  options.script = script;
  auto platform = std::make_unique<SdlPlatform>(options, "anglestep-test");
  std::vector<KeyStroke> got;
  const auto start = Clock::now();
  double f1_after = 0;
  while (got.size() < 3 && Clock::now() - start < std::chrono::seconds(5)) {
    KeyStroke k;
    if (!platform->look(k)) continue;
    got.push_back(k);
    if (got.size() == 3) f1_after = std::chrono::duration<double>(Clock::now() - start).count();
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].character, 'a');
  EXPECT_EQ(got[1].character, 'b');
  EXPECT_EQ(got[2].scan, 0x3B);
  EXPECT_GE(f1_after, 0.2);
  // The shot is the step after the key: it runs at one of the next services,
  // inside a look, so look until it has been taken.
  KeyStroke k;
  bool shot = false;
  while (!shot && Clock::now() - start < std::chrono::seconds(5)) {
    platform->look(k);
    shot = testing::read_indexed_png(folder.path() + "/shot.png").ok;
  }
  EXPECT_TRUE(shot);

  options.script = folder.path() + "/missing.txt";
  EXPECT_THROW(SdlPlatform(options, "anglestep-test"), std::runtime_error);
}

TEST_F(SdlBackendTest, DisplayFailureNamesTheDisplay) {
  const char* display = std::getenv("DISPLAY");
  const std::string previous = display ? display : "";
  ::setenv("DISPLAY", ":9999", 1);
  // Left to choose, SDL must not settle for a driver that shows nothing.
  ::unsetenv("SDL_VIDEODRIVER");
  auto platform = std::make_unique<SdlPlatform>(Options{}, "anglestep-test");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(platform->display_available());
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (display) ::setenv("DISPLAY", previous.c_str(), 1);
  else ::unsetenv("DISPLAY");
  EXPECT_NE(said.find("cannot open a window on display ':9999'"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
