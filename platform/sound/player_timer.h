#pragma once
// The note player's timer, for every backend: while a ticker is installed it
// runs player_tick() once every 2048 timer input cycles, each at its own
// instant. A backend only says what time it is (run_due), or, where an
// audio device asks for samples, renders them through it (render) so that
// each tick falls between the samples it belongs to.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/sound/speaker_synth.h"

namespace anglestep {

// Counts timer input cycles against audio samples with an integer
// accumulator, so the player tick keeps its exact rate for ever.
class SampleTickCounter {
 public:
  explicit SampleTickCounter(uint32_t sample_rate_hz = 48000) : sample_rate_hz_(sample_rate_hz) {}
  // Starts a fresh tick period (a newly installed player timer).
  void restart() { phase_ = 0; }
  // Samples to render before the next tick falls due (at least 1).
  uint32_t samples_before_tick() const;
  // Moves on by `samples` (at most samples_before_tick()); true when the
  // tick fell due within them.
  bool advance(uint32_t samples);

 private:
  uint32_t sample_rate_hz_;
  uint64_t phase_ = 0;  // in cycles times the sample rate
};

class PlayerTimer {
 public:
  explicit PlayerTimer(uint32_t sample_rate_hz = 48000) : samples_(sample_rate_hz) {}

  // The first tick falls 2048 cycles after `now_cycles`.
  void install(PlayerTicker* ticker, uint64_t now_cycles);
  void uninstall() { ticker_ = nullptr; }
  bool installed() const { return ticker_ != nullptr; }
  uint64_t next_tick_cycle() const { return next_tick_cycle_; }

  // Runs every tick due by `now_cycles`. A call from inside a tick (the
  // page's audio asking while the program sleeps in one) does nothing.
  void run_due(uint64_t now_cycles);
  // Whether a tick runs now, and the instant speaker changes belong to: the
  // running tick's, else the `now_cycles` of the last run_due().
  bool in_tick() const { return in_tick_; }
  uint64_t event_cycle() const { return event_cycle_; }

  // The next `frames` samples of `synth`, the ticks run at the samples they
  // fall on (an audio callback: real time is the samples' own).
  void render(SpeakerSynth& synth, int16_t* out, size_t frames);

 private:
  PlayerTicker* ticker_ = nullptr;
  uint64_t next_tick_cycle_ = 0;
  uint64_t event_cycle_ = 0;
  bool in_tick_ = false;
  SampleTickCounter samples_;
};

}  // namespace anglestep
