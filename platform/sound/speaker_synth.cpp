#include "platform/sound/speaker_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace anglestep {

namespace {

constexpr double pi = 3.14159265358979323846;

// Nominal square amplitude as a fraction of full scale; with the ringing of
// the band limit the peaks stay near 30 %.
constexpr double output_level = 0.26;
// The cone's high-pass turns the flat tops of low notes into slopes with
// taller edges; this keeps its peaks near the plain wave's.
constexpr double cone_gain = 0.66;
// Note edges fade in and out over this long, so that they do not click.
constexpr double ramp_seconds = 0.0015;
// Above this the speaker's tone is out of hearing: silence, not an alias.
constexpr double audible_limit_hz = 16000.0;
// Harmonics fade out between these two frequencies (scaled down for low
// sample rates), which keeps the wave free of aliases and of harsh ringing.
constexpr double harmonic_stop_hz = 18000.0;
constexpr double harmonic_pass_fraction = 2.0 / 3.0;
// A small speaker cone: no deep bass, a soft top. The high-pass is
// critically damped so that it adds no ringing of its own.
constexpr double cone_lowpass_hz = 6000.0;
constexpr double cone_lowpass_q = 0.70710678118654752;
constexpr double cone_highpass_hz = 120.0;
constexpr double cone_highpass_q = 0.5;

enum class Pass { low, high };

// The usual second-order audio filter coefficients for a corner frequency.
void design(double& b0, double& b1, double& b2, double& a1, double& a2, Pass pass,
            double corner_hz, double q, int sample_rate_hz) {
  const double w0 = 2.0 * pi * std::min(corner_hz, 0.45 * sample_rate_hz) / sample_rate_hz;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double edge = pass == Pass::low ? (1.0 - cosw) / 2.0 : (1.0 + cosw) / 2.0;
  b0 = edge / a0;
  b1 = (pass == Pass::low ? 2.0 * edge : -2.0 * edge) / a0;
  b2 = edge / a0;
  a1 = -2.0 * cosw / a0;
  a2 = (1.0 - alpha) / a0;
}

double pit_frequency(uint16_t divisor) {
  // The timer counts a divisor of 0 as 65536.
  return static_cast<double>(timer_input_hz) / (divisor == 0 ? 65536.0 : divisor);
}

}  // namespace

double SpeakerSynth::Biquad::step(double x) {
  const double y = b0 * x + z1;
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  // Let a decayed tail reach true zero instead of crawling through denormals.
  if (std::fabs(z1) < 1e-18 && std::fabs(z2) < 1e-18 && x == 0.0) z1 = z2 = 0.0;
  return y;
}

SpeakerSynth::SpeakerSynth(int sample_rate_hz, bool cone_filter)
    : sample_rate_hz_(sample_rate_hz), cone_filter_(cone_filter) {
  ramp_step_per_sample_ = 1.0 / std::max(1.0, ramp_seconds * sample_rate_hz_);
  harmonic_stop_hz_ = std::min(harmonic_stop_hz, 0.42 * sample_rate_hz_);
  harmonic_pass_hz_ = harmonic_pass_fraction * harmonic_stop_hz_;
  audible_limit_hz_ = std::min(audible_limit_hz, harmonic_stop_hz_);
  design(lowpass_.b0, lowpass_.b1, lowpass_.b2, lowpass_.a1, lowpass_.a2, Pass::low,
         cone_lowpass_hz, cone_lowpass_q, sample_rate_hz_);
  design(highpass_.b0, highpass_.b1, highpass_.b2, highpass_.a1, highpass_.a2, Pass::high,
         cone_highpass_hz, cone_highpass_q, sample_rate_hz_);
}

bool SpeakerSynth::audible(uint16_t divisor) const {
  return pit_frequency(divisor) <= audible_limit_hz_;
}

void SpeakerSynth::set_divisor(uint16_t divisor) {
  divisor_ = divisor;
  // An inaudible divisor keeps the old tone, so that it can fade out.
  if (audible(divisor)) tune(divisor);
}

void SpeakerSynth::set_on(bool on) { on_ = on; }

bool SpeakerSynth::sounding() const { return on_ && audible(divisor_) && frequency_hz_ > 0.0; }

bool SpeakerSynth::at_rest() const {
  return !sounding() && ramp_ == 0.0 && lowpass_.at_rest() && highpass_.at_rest();
}

void SpeakerSynth::tune(uint16_t divisor) {
  const double hz = pit_frequency(divisor);
  if (hz == frequency_hz_) return;
  frequency_hz_ = hz;
  // Fourier series of a square wave, odd harmonics 4 / (pi n), tapered to
  // nothing below the Nyquist frequency. The fundamental is never tapered.
  harmonics_.clear();
  harmonics_.push_back(4.0 / pi);
  for (int n = 3;; n += 2) {
    const double h = n * hz;
    if (h >= harmonic_stop_hz_) break;
    double taper = 1.0;
    if (h > harmonic_pass_hz_) {
      const double x = (h - harmonic_pass_hz_) / (harmonic_stop_hz_ - harmonic_pass_hz_);
      taper = 0.5 * (1.0 + std::cos(pi * x));
    }
    harmonics_.push_back(4.0 / (pi * n) * taper);
  }
}

double SpeakerSynth::square_sample() const {
  // sin((n + 2) t) = 2 cos(2 t) sin(n t) - sin((n - 2) t): one sine and one
  // cosine per sample, however many harmonics there are.
  const double t = 2.0 * pi * phase_periods_;
  const double s1 = std::sin(t);
  const double c2 = 2.0 * std::cos(2.0 * t);
  double previous = -s1;
  double current = s1;
  double sum = harmonics_[0] * current;
  for (size_t k = 1; k < harmonics_.size(); ++k) {
    const double next = c2 * current - previous;
    previous = current;
    current = next;
    sum += harmonics_[k] * current;
  }
  return sum;
}

void SpeakerSynth::render(int16_t* out, size_t frames) {
  const double target = sounding() ? 1.0 : 0.0;
  const double phase_step_periods = frequency_hz_ / sample_rate_hz_;
  for (size_t i = 0; i < frames; ++i) {
    if (ramp_ < target) ramp_ = std::min(target, ramp_ + ramp_step_per_sample_);
    else if (ramp_ > target) ramp_ = std::max(target, ramp_ - ramp_step_per_sample_);
    double x = 0.0;
    if (ramp_ > 0.0) {
      const double shaped = ramp_ * ramp_ * (3.0 - 2.0 * ramp_);  // smooth at both ends
      x = output_level * shaped * square_sample();
    }
    phase_periods_ += phase_step_periods;
    phase_periods_ -= std::floor(phase_periods_);
    double y = x;
    if (cone_filter_) {
      if (x == 0.0 && lowpass_.at_rest() && highpass_.at_rest()) {
        y = 0.0;
      } else {
        y = cone_gain * highpass_.step(lowpass_.step(x));
      }
    }
    const double scaled = std::round(y * 32767.0);
    out[i] = static_cast<int16_t>(std::clamp(scaled, -32767.0, 32767.0));
  }
}

}  // namespace anglestep
