#pragma once
// Carries the speaker from the program's timeline to the audio output.
// The program side stamps every change with the timer cycle it belongs to
// (player ticks run in bursts when the page gets the processor, but each
// keeps its exact instant); the audio side renders them with the speaker
// synthesiser at sample positions that keep those instants' spacing exact.
// A tune is placed a fixed lead behind the end of the samples being rendered
// when its first change reaches the audio side, or as soon as can be when it
// reaches it later than that (the output was just starting). Measured from
// the end, the placement holds whether the output asks for even blocks as it
// plays or the page renders ahead in uneven ones. A tune that began more
// than half a second before it could be placed (no output ran), and any
// change that comes too late to be placed, set the speaker's state without
// being heard. Single-threaded: the page calls render() between program steps.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/sound/speaker_synth.h"

namespace anglestep {

class AudioFeed {
 public:
  // `lead` is in samples: how far beyond the end of a render() a tune
  // starts, enough to cover the unevenness of the calls (the clocks' jitter
  // and how late a call may come).
  AudioFeed(int sample_rate, bool cone_filter, uint32_t lead);

  // ---- the program side ----
  void set_divisor(uint64_t cycle, uint16_t divisor);
  void set_on(uint64_t cycle, bool on);
  // A note of the note player starts (right after its divisor was set).
  void note_started(uint64_t cycle, uint16_t divisor, uint32_t sounded, uint16_t silent);

  // ---- the audio side ----
  // The next `frames` samples; `now_cycle` is the program's timeline now.
  void render(int16_t* out, size_t frames, uint64_t now_cycle);

  // What was sounded, in the note log's format ("note T DIVISOR SOUNDED
  // SILENT", times in player ticks, T since the first sample), measured at
  // the sample positions where the changes were rendered.
  std::string note_log() const;

  // Nothing waits, the speaker is off and its sound has died away: the
  // output may stop asking until the speaker turns on again.
  bool quiet() const { return pending_.empty() && !on_ && synth_.at_rest(); }

  int sample_rate() const { return synth_.sample_rate(); }
  uint64_t samples_rendered() const { return rendered_; }
  size_t pending() const { return pending_.size(); }

  // Beyond this many waiting changes (no audio is running) the oldest are
  // applied unheard.
  static constexpr size_t pending_limit = 4096;

 private:
  enum class Kind : uint8_t { divisor, gate, note };
  struct Change {
    uint64_t cycle;
    Kind kind;
    uint16_t divisor;
    bool on;
    uint32_t sounded;
    uint16_t silent;
  };
  struct Rendered {
    uint64_t sample;
    Change change;
  };

  void push(const Change& c);
  void apply(const Change& c);
  // `end`: the end of the samples being rendered, which the latency counts to.
  void anchor(uint64_t cycle, int64_t sample, uint64_t now_cycle, int64_t end);
  // How long before now a change was made, in samples.
  int64_t age(uint64_t cycle, uint64_t now_cycle) const;
  // The sample position of a cycle on the current anchor (may lie before 0).
  int64_t position(uint64_t cycle) const;

  SpeakerSynth synth_;
  uint32_t lead_;
  std::deque<Change> pending_;
  uint64_t rendered_ = 0;
  bool anchored_ = false;
  uint64_t anchor_cycle_ = 0;
  int64_t anchor_sample_ = 0;
  int64_t latency_ = 0;  // from the program's present to the end of a render, on this anchor
  bool on_ = false;
  std::vector<Rendered> log_;
  static constexpr size_t log_limit = 1 << 16;
};

}  // namespace anglestep
