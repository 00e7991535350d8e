/*
 * Runs player ticks against one of two clocks: run_due() compares cycle times given by the caller,
 * while render() lets the number of samples produced decide when a tick falls. Both call the
 * installed ticker with in_tick_ set, and look at ticker_ again after each tick because a tick may
 * uninstall it.
 */
#include "platform/sound/player_timer.h"

#include <algorithm>

namespace anglestep {

namespace {
// One player tick in the counter's phase units, cycles times the sample rate.
constexpr uint64_t phase_per_player_tick(uint32_t sample_rate_hz) {
  return static_cast<uint64_t>(cycles_per_player_tick) * sample_rate_hz;
}
}  // namespace

uint32_t SampleTickCounter::samples_before_tick() const {
  const uint64_t phase_left = phase_per_player_tick(sample_rate_hz_) - phase_;
  // Rounded up, since a tick inside a sample is reached only once that sample is counted.
  return static_cast<uint32_t>((phase_left + timer_input_hz - 1) / timer_input_hz);
}

bool SampleTickCounter::advance(uint32_t samples) {
  phase_ += static_cast<uint64_t>(samples) * timer_input_hz;
  if (phase_ < phase_per_player_tick(sample_rate_hz_)) return false;
  // The remainder carries over, so rounding never adds up: at 48000 Hz a period is 98,304,000
  // units and a sample adds 1,193,180, so the first tick comes after 83 samples and leaves
  // 729,940.
  phase_ -= phase_per_player_tick(sample_rate_hz_);
  return true;
}

void PlayerTimer::install(PlayerTicker* ticker, uint64_t now_cycles) {
  ticker_ = ticker;
  samples_.restart();
  next_tick_cycle_ = now_cycles + cycles_per_player_tick;
}

void PlayerTimer::run_due(uint64_t now_cycles) {
  if (in_tick_) return;
  while (ticker_ && next_tick_cycle_ <= now_cycles) {
    event_cycle_ = next_tick_cycle_;
    // Moved on before the tick runs, so that an install() made inside it keeps its own due time.
    next_tick_cycle_ += cycles_per_player_tick;
    in_tick_ = true;
    ticker_->player_tick();  // may change the speaker or uninstall
    in_tick_ = false;
  }
  event_cycle_ = now_cycles;
}

void PlayerTimer::render(SpeakerSynth& synth, int16_t* out, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    if (!ticker_) {
      synth.render(out + done, frames - done);
      return;
    }
    const size_t n = std::min<size_t>(samples_.samples_before_tick(), frames - done);
    synth.render(out + done, n);
    done += n;
    if (samples_.advance(static_cast<uint32_t>(n))) {
      in_tick_ = true;
      ticker_->player_tick();
      in_tick_ = false;
    }
  }
}

}  // namespace anglestep
