#include "platform/web/audio_feed.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace anglestep {

namespace {

constexpr uint16_t no_divisor = 0;

// floor(a / b) for a signed a and a positive b.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

AudioFeed::AudioFeed(int sample_rate, bool cone_filter, uint32_t lead)
    : synth_(sample_rate, cone_filter), lead_(lead) {}

void AudioFeed::set_divisor(uint64_t cycle, uint16_t divisor) {
  push({cycle, Kind::divisor, divisor, false, 0, 0});
}

void AudioFeed::set_on(uint64_t cycle, bool on) { push({cycle, Kind::gate, no_divisor, on, 0, 0}); }

void AudioFeed::note_started(uint64_t cycle, uint16_t divisor, uint32_t sounded, uint16_t silent) {
  push({cycle, Kind::note, divisor, false, sounded, silent});
}

void AudioFeed::push(const Change& c) {
  if (pending_.size() >= pending_limit) {
    apply(pending_.front());
    pending_.pop_front();
  }
  pending_.push_back(c);
}

void AudioFeed::apply(const Change& c) {
  switch (c.kind) {
    case Kind::divisor: synth_.set_divisor(c.divisor); break;
    case Kind::gate:
      synth_.set_on(c.on);
      on_ = c.on;
      break;
    case Kind::note: break;
  }
}

void AudioFeed::anchor(uint64_t cycle, int64_t sample, uint64_t now_cycle, int64_t end) {
  anchored_ = true;
  anchor_cycle_ = cycle;
  anchor_sample_ = sample;
  latency_ = position(now_cycle) - end;
}

int64_t AudioFeed::age(uint64_t cycle, uint64_t now_cycle) const {
  if (cycle >= now_cycle) return 0;
  const uint64_t cycles = std::min<uint64_t>(now_cycle - cycle, uint64_t{timer_input_hz} * 3600);
  return static_cast<int64_t>(cycles * static_cast<uint64_t>(synth_.sample_rate()) / timer_input_hz);
}

int64_t AudioFeed::position(uint64_t cycle) const {
  const int64_t cycles = static_cast<int64_t>(cycle - anchor_cycle_);
  return anchor_sample_ + floor_div(cycles * synth_.sample_rate(), static_cast<int64_t>(timer_input_hz));
}

void AudioFeed::render(int16_t* out, size_t frames, uint64_t now_cycle) {
  const int64_t lead = lead_;
  const int64_t start = static_cast<int64_t>(rendered_);
  const int64_t end = start + static_cast<int64_t>(frames);
  if (!anchored_) {
    // A tune with changes older than this by now is past hearing: the rest
    // of it goes too, up to the next tune (the speaker turned on again).
    const int64_t stale = synth_.sample_rate() / 2;
    bool dropping = false;
    while (!pending_.empty()) {
      const Change& c = pending_.front();
      if (age(c.cycle, now_cycle) > stale) dropping = true;
      else if (!dropping || (c.kind == Kind::gate && c.on)) break;
      apply(c);
      pending_.pop_front();
    }
    if (!pending_.empty()) {
      const uint64_t first = pending_.front().cycle;
      anchor(first, std::max(start, end + lead - age(first, now_cycle)), now_cycle, end);
    }
  } else if (const int64_t drift = position(now_cycle) - end - latency_; drift > lead || drift < -lead) {
    // The two clocks have parted (the page was held up, or they run at
    // slightly different rates): count afresh from now.
    anchor(now_cycle, end + lead, now_cycle, end);
  }

  size_t done = 0;
  while (!pending_.empty()) {
    const Change c = pending_.front();
    const int64_t at = position(c.cycle);
    if (at >= end) break;
    if (at >= start) {
      const size_t offset = static_cast<size_t>(at - start);
      if (offset > done) {
        synth_.render(out + done, offset - done);
        done = offset;
      }
      if (log_.size() < log_limit) log_.push_back({rendered_ + offset, c});
    }
    apply(c);  // a late change only sets the state
    pending_.pop_front();
  }
  if (frames > done) synth_.render(out + done, frames - done);
  rendered_ += frames;
  if (pending_.empty() && !on_) anchored_ = false;
}

std::string AudioFeed::note_log() const {
  const double ticks_per_sample =
      static_cast<double>(timer_input_hz) / (static_cast<double>(cycles_per_player_tick) * synth_.sample_rate());
  auto ticks = [&](uint64_t samples) {
    return static_cast<uint64_t>(std::llround(static_cast<double>(samples) * ticks_per_sample));
  };
  // Times count from the first entry's, rounded once: rounding each
  // position on its own would put a note a tick early now and then (a
  // position is a whole sample, a tick 82.4 of them).
  const uint64_t first_sample = log_.empty() ? 0 : log_.front().sample;
  const uint64_t first_tick = ticks(first_sample);
  auto at = [&](uint64_t sample) { return std::to_string(first_tick + ticks(sample - first_sample)); };
  auto span = [&](uint64_t samples) { return std::to_string(ticks(samples)); };
  // The first divisor or gate change after entry i, or the end.
  auto next_change = [this](size_t i) {
    for (++i; i < log_.size(); ++i)
      if (log_[i].change.kind != Kind::note) return i;
    return log_.size();
  };
  std::string text;
  for (size_t i = 0; i < log_.size(); ++i) {
    const Rendered& r = log_[i];
    if (r.change.kind != Kind::note) continue;
    const size_t sound_end = next_change(i);
    if (sound_end == log_.size()) break;  // still sounding
    uint64_t silent = 0;
    if (r.change.silent != 0) {
      const size_t silence_end = next_change(sound_end);
      if (silence_end == log_.size()) break;
      silent = log_[silence_end].sample - log_[sound_end].sample;
    }
    text += "note " + at(r.sample) + " " + std::to_string(r.change.divisor) + " " +
            span(log_[sound_end].sample - r.sample) + " " + span(silent) + "\n";
  }
  return text;
}

}  // namespace anglestep
