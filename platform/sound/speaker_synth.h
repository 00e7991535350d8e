#pragma once
// The PC speaker as sound: a square wave at 1,193,180 / divisor Hz, band
// limited, silent for divisors above the audible range, with no clicks at
// note edges, and by default through a gentle filter like a small speaker
// cone. Used by the window's audio callback and by the headless WAV output,
// so both sound the same.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anglestep {

class SpeakerSynth {
 public:
  explicit SpeakerSynth(int sample_rate_hz = 48000, bool cone_filter = true);

  // The speaker state from now on (channel 2 divisor, speaker gate).
  void set_divisor(uint16_t divisor);
  void set_on(bool on);

  // The next `frames` mono samples.
  void render(int16_t* out, size_t frames);

  int sample_rate() const { return sample_rate_hz_; }
  // Silent from now on until the state changes: faded out, no filter tail.
  bool at_rest() const;

 private:
  // A second-order section, transposed direct form II.
  struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
    double step(double x);
    bool at_rest() const { return z1 == 0.0 && z2 == 0.0; }
  };
  bool audible(uint16_t divisor) const;
  bool sounding() const;
  void tune(uint16_t divisor);
  double square_sample() const;

  int sample_rate_hz_;
  bool cone_filter_;
  uint16_t divisor_ = 0;
  bool on_ = false;
  double frequency_hz_ = 0.0;  // of the last audible divisor; kept while fading out
  double phase_periods_ = 0.0; // of the wave, 0 to 1, running on across notes
  double ramp_ = 0.0;          // the edge ramp, 0 (silent) to 1 (full)
  double ramp_step_per_sample_ = 0.0;
  double audible_limit_hz_ = 0.0;
  double harmonic_stop_hz_ = 0.0;
  double harmonic_pass_hz_ = 0.0;
  std::vector<double> harmonics_;  // weights of harmonics 1, 3, 5, ...
  Biquad lowpass_;
  Biquad highpass_;
};

}  // namespace anglestep
