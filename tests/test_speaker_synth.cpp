// The speaker as sound: pitch, silence above hearing, no aliases, no clicks,
// a moderate level; and the WAV file it is saved in.
#include <gtest/gtest.h>

#include "tests/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sound/speaker_synth.h"
#include "platform/sound/wav_writer.h"

namespace anglestep {
namespace {

constexpr int rate = 48000;
constexpr double pi = 3.14159265358979323846;

std::vector<int16_t> render(SpeakerSynth& synth, double seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
  synth.render(out.data(), out.size());
  return out;
}

std::vector<int16_t> tone(uint16_t divisor, bool cone, double seconds) {
  SpeakerSynth synth(rate, cone);
  synth.set_divisor(divisor);
  synth.set_on(true);
  return render(synth, seconds);
}

// Frequency from the rising zero crossings, interpolated between samples.
double measured_hz(const std::vector<int16_t>& s, size_t from, size_t count) {
  std::vector<double> crossings;
  for (size_t i = from + 1; i < from + count; ++i)
    if (s[i - 1] < 0 && s[i] >= 0)
      crossings.push_back(static_cast<double>(i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]));
  if (crossings.size() < 2) return 0.0;
  return (crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

// Amplitude of one frequency component (a single-bin Fourier sum).
double component(const std::vector<int16_t>& s, size_t from, size_t count, double hz) {
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < count; ++i) {
    // Hann window keeps the strong fundamental from leaking into the bin.
    const double w = 0.5 - 0.5 * std::cos(2.0 * pi * i / count);
    const double t = 2.0 * pi * hz * i / rate;
    re += w * s[from + i] * std::cos(t);
    im += w * s[from + i] * std::sin(t);
  }
  return std::sqrt(re * re + im * im) / (0.25 * count);
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

TEST(SpeakerSynth, PitchIsTheTimerInputOverTheDivisor) {
  struct Case {
    uint16_t divisor;
    double hz;
    bool through_cone;  // a small cone hardly sounds 66 Hz: its 3rd harmonic leads
  };
  const Case cases[] = {
      {2259, 528.19, true}, {1004, 1188.43, true}, {150, 7954.53, true}, {18078, 66.00, false}};
  for (bool cone : {false, true}) {
    for (const Case& c : cases) {
      if (cone && !c.through_cone) continue;
      const auto s = tone(c.divisor, cone, 0.2);
      // Some 80 ms after the onset has settled (longer for the low note).
      const size_t count = c.hz < 100 ? 8000 : 3840;
      EXPECT_NEAR(measured_hz(s, 960, count), c.hz, 1.0) << c.divisor << (cone ? " cone" : " raw");
    }
  }
}

TEST(SpeakerSynth, DivisorsAboveHearingAreSilence) {
  for (bool cone : {false, true}) {
    for (uint16_t divisor : {36, 40, 55, 70}) {
      const auto s = tone(divisor, cone, 0.05);
      EXPECT_EQ(peak(s, 0, s.size()), 0) << divisor;
    }
  }
}

TEST(SpeakerSynth, SpeakerGateOffIsSilence) {
  SpeakerSynth synth(rate, true);
  synth.set_divisor(2259);
  const auto s = render(synth, 0.05);
  EXPECT_EQ(peak(s, 0, s.size()), 0);
}

TEST(SpeakerSynth, HighNotesDoNotAlias) {
  // A plain square at 7954.5 Hz folds its 5th and 7th harmonics back to
  // 8227 and 7681 Hz, right beside the tone.
  for (bool cone : {false, true}) {
    const auto s = tone(150, cone, 0.3);
    const double fundamental = component(s, 2400, 9600, 1193180.0 / 150);
    ASSERT_GT(fundamental, 1000.0);
    for (double alias : {48000 - 5 * 7954.53, 7 * 7954.53 - 48000, 9 * 7954.53 - 48000})
      EXPECT_LT(component(s, 2400, 9600, alias), fundamental * 1e-3) << alias << (cone ? " cone" : " raw");
  }
}

TEST(SpeakerSynth, ModerateLevelWithoutClipping) {
  for (bool cone : {false, true}) {
    const char* what = cone ? " cone" : " raw";
    // The program's two tunes.
    for (uint16_t divisor : {2259, 2127, 2008, 1903, 1807, 1004}) {
      const int p = peak(tone(divisor, cone, 0.2), 0, 9600);
      EXPECT_GT(p, 32767 * 0.2) << divisor << what;
      EXPECT_LT(p, 32767 * 0.4) << divisor << what;
    }
    // Every audible pitch stays well inside the range.
    for (double divisor = 75; divisor <= 65535; divisor *= 1.4) {
      const int p = peak(tone(static_cast<uint16_t>(divisor), cone, 0.2), 0, 9600);
      EXPECT_LT(p, 32767 * 0.45) << divisor << what;
    }
  }
}

// Note edges fade over a millisecond or two: a click would be a full-size
// step right at the edge.
TEST(SpeakerSynth, NoClicksAtNoteEdges) {
  for (bool cone : {false, true}) {
    SpeakerSynth synth(rate, cone);
    synth.set_divisor(36);
    synth.set_on(true);
    render(synth, 0.01);
    synth.set_divisor(2259);  // note on
    const auto on = render(synth, 0.1);
    synth.set_divisor(36);  // note off: the silent part
    const auto off = render(synth, 0.02);
    const int full = peak(on, 2400, on.size());
    ASSERT_GT(full, 3000);
    const char* what = cone ? "cone" : "raw";

    EXPECT_LT(peak(on, 0, 5), full / 50) << what << ": first samples of the note";
    EXPECT_GT(peak(on, 96, 240), full / 2) << what << ": up to full level within 5 ms";

    EXPECT_LT(std::abs(off[0] - on.back()), full / 10) << what << ": the step at note off";
    EXPECT_GT(peak(off, 0, 20), full / 4) << what << ": still fading just after note off";
    EXPECT_LT(peak(off, 240, off.size()), full / 100) << what << ": silent 5 ms after note off";
  }
}

TEST(SpeakerSynth, NoteChangeKeepsThePhaseContinuous) {
  SpeakerSynth synth(rate, false);
  synth.set_divisor(18078);  // 66 Hz: long flat stretches between the edges
  synth.set_on(true);
  // Six and a quarter cycles: the change falls on the middle of a flat top.
  auto a = render(synth, 6.25 / (1193180.0 / 18078));
  synth.set_divisor(17016);
  auto b = render(synth, 0.01);
  const int full = peak(a, 2400, a.size());
  EXPECT_LT(std::abs(b[0] - a.back()), full / 20);
}

TEST(WavWriter, WritesA16BitMonoPcmFile) {
  const std::string path = testing::temp_path("speaker_test.wav");
  const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
  std::string error;
  ASSERT_TRUE(write_wav(path, samples, rate, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  ASSERT_EQ(bytes.size(), 44u + 10u);
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  auto tag = [&](size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); };
  EXPECT_EQ(tag(0), "RIFF");
  EXPECT_EQ(u32(4), 46u);
  EXPECT_EQ(tag(8), "WAVE");
  EXPECT_EQ(tag(12), "fmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1u);   // PCM
  EXPECT_EQ(u16(22), 1u);   // mono
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u32(28), 96000u);
  EXPECT_EQ(u16(32), 2u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(tag(36), "data");
  EXPECT_EQ(u32(40), 10u);
  const std::vector<uint8_t> data(bytes.begin() + 44, bytes.end());
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80}));
}

TEST(WavWriter, UnwritablePathFailsWithAMessage) {
  std::string error;
  EXPECT_FALSE(write_wav("/nonexistent-folder/x.wav", {0, 0}, rate, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace anglestep
