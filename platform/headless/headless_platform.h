#pragma once
// The headless machine: no window, no audio device, fully deterministic.
// Time is virtual, counted in timer input cycles; keys come from a script.

#include <memory>
#include <string>
#include <vector>

#include "platform/compare/sides.h"
#include "platform/control/look_tally.h"
#include "platform/control/quit_signals.h"
#include "platform/files/output_file.h"
#include "platform/keys/key_script_player.h"
#include "platform/command_line/options.h"
#include "platform/platform.h"
#include "platform/record/run_gif.h"
#include "platform/record/progress_line.h"
#include "platform/sound/player_timer.h"
#include "platform/sound/speaker_synth.h"
#include "platform/sound/wav_writer.h"
#include "readout/walk_readout.h"

namespace anglestep {

class HeadlessPlatform;

// What one of two programs side by side tells the run of both
// (headless_compare), from its own thread, while it has the turn.
class HeadlessPairing {
 public:
  // At every service: its time moved on, its walk's snapshot fresh.
  virtual void serviced(Side side) = 0;
  virtual void walk_began(Side side) = 0;
  // A readout record, one JSON line without its end.
  virtual void readout_record(Side side, const std::string& record) = 0;
  // A caption's record (a caption is for the class, of no side).
  virtual void caption_record(Side side, const std::string& record) = 0;
  // The picture as the display closes (where a single run saves --shot).
  virtual void display_closing(Side side) = 0;

 protected:
  ~HeadlessPairing() = default;
};

class HeadlessPlatform final : public Platform, private KeyScriptTarget {
 public:
  // Throws std::runtime_error when the script or an output file is unusable.
  explicit HeadlessPlatform(const Options& options);
  // For tests: a script given as text.
  HeadlessPlatform(const Options& options, std::string_view script_text);
  // With the script already read, its outputs already checked.
  HeadlessPlatform(const Options& options, KeyScript script);
  ~HeadlessPlatform() override;

  bool display_available() override { return true; }
  void open_display() override {}
  void close_display() override;
  void write_console(std::string_view text) override;
  void wait_for_input() override {
    ++calls_;
    answer_signals();
  }
  uint32_t clock_ticks() override;
  void install_player_timer(PlayerTicker* ticker) override;
  void uninstall_player_timer() override;
  void set_speaker_divisor(uint16_t divisor) override;
  void set_speaker_on(bool on) override;
  void lock_player() override { ++calls_; }
  void wait_a_moment() override;
  void note_started(uint16_t divisor, uint32_t sounded_ticks, uint16_t silent_ticks) override;
  void play_returned() override;
  void walk_began(const WalkStart& start) override;
  void walk_ended() override;
  bool finish_outputs() override;

  // Virtual time since midnight of the start day, in timer input cycles.
  // Every look at the keyboard moves it on by 1/speed s.
  uint64_t now_cycles() const {
    return start_cycles_ + elapsed_cycles_ + (spare_units_ + looks_.pending() * look_units_) / units_per_cycle_;
  }
  // What the run wrote to the text console (also passed to standard output).
  const std::string& console_output() const { return console_output_; }
  // The note log as written to --notes, kept in memory only when asked for
  // (a long run must not grow).
  void set_keep_note_log(bool keep) { keep_note_log_ = keep; }
  const std::string& note_log() const { return note_log_; }
  bool display_closed() const { return display_closed_; }
  // When false, console output is kept but not written to standard output.
  void set_echo_console(bool echo) { echo_console_ = echo; }

  // One of two side by side: its script types for `side`, addressed to
  // `first` until its first `side` line; the pairing is told what it needs.
  void pair(HeadlessPairing& pairing, Side side, ScriptSide first);
  uint64_t cycles_since_start() const { return now_cycles() - start_cycles_; }
  uint64_t looks_done() const { return looks_.total() + looks_.pending(); }
  bool walking() const { return walking_; }
 protected:
  bool look_serviced(KeyStroke& key) override;

 private:
  bool script_key(KeyStroke key) override { return push_key(key); }
  void script_break() override { request_break(); }
  void script_shot(const std::string& file, int line) override;
  void script_say(std::string_view caption) override;
  void script_speed(uint32_t speed) override;
  // Moves virtual time on by the looks done since the last time this ran.
  void count_looks();
  void answer_signals();
  void advance_to(uint64_t cycle);
  // How many clock reads this one stands for (see clock_ticks()).
  uint64_t reads_until_change() const;
  void run_due_ticks();
  uint64_t player_ticks_since_start(uint64_t cycle) const {
    return (cycle - start_cycles_) / cycles_per_player_tick;
  }
  void log_line(const std::string& line);
  // The --readout end record of the walk under way, if any.
  void end_walk_record();
  bool readout_wanted() const { return readout_file_.is_open() || pairing_ != nullptr; }
  void write_readout(const std::string& record);
  void tell_pairing() {
    if (pairing_) pairing_->serviced(side_);
  }
  // Renders the speaker's sound up to a moment, into the --audio file.
  void render_audio_until(uint64_t cycle);
  // At every service: the recording's frame when one is due, the progress line.
  void record_if_due() {
    if (gif_ && gif_->recorder().due(now_cycles() - start_cycles_, looks_.total())) present_frame();
    if (progress_ && --services_until_progress_ == 0) show_progress();
  }
  void present_frame();
  void show_progress();
  // Looks that may pass before the recording wants the next frame.
  uint64_t looks_until_frame() const;
  void finish_gif();

  // First in, last out: the handlers are there before any file is touched.
  QuitSignalGuard quit_guard_;
  Options options_;
  KeyScriptPlayer script_;
  LookTally looks_{looks_before_service_};

  // Virtual time: whole timer cycles since the start, and units of 1/speed
  // cycle beyond them, so that a look (1/speed s) is a whole timer_input_hz
  // units. Kept apart, a count of units alone would overflow within a year
  // of virtual time at full speed (a long idle at the title).
  uint64_t start_cycles_;
  uint64_t units_per_cycle_;
  uint64_t elapsed_cycles_ = 0;
  uint64_t spare_units_ = 0;  // below units_per_cycle_
  uint32_t speed_;  // as --speed gives it, 0 for max; a script may change it
  static constexpr uint64_t look_units_ = timer_input_hz;
  void add_units(uint64_t units) {
    spare_units_ += units;
    elapsed_cycles_ += spare_units_ / units_per_cycle_;
    spare_units_ %= units_per_cycle_;
  }
  // Units from now (looks not yet counted aside) until `cycle`; 0 once there.
  uint64_t units_until(uint64_t cycle) const {
    const uint64_t now = start_cycles_ + elapsed_cycles_;
    return cycle <= now ? 0 : (cycle - now) * units_per_cycle_ - spare_units_;
  }

  PlayerTimer timer_;

  // The program's calls into this backend other than clock reads, and what
  // the last clock read saw: a read with nothing between it and the last
  // (no call, no look, no drawing) is the same wait going on.
  uint64_t calls_ = 0;
  uint64_t calls_at_read_ = UINT64_MAX;
  uint64_t looks_at_read_ = 0;
  uint64_t cycles_at_read_ = 0;

  SpeakerSynth synth_;
  WavStream wav_;
  uint64_t audio_samples_ = 0;  // rendered so far
  uint64_t last_speaker_change_cycle_ = 0;
  bool interrupted_ = false;  // a signal ended the run

  std::unique_ptr<RunGif> gif_;
  std::unique_ptr<ProgressLine> progress_;
  uint32_t services_until_progress_ = 1;

  std::string console_output_;
  OutputFile notes_file_;
  OutputFile readout_file_;
  WalkReadout readout_;
  bool keep_note_log_ = false;
  std::string note_log_;
  bool echo_console_ = true;
  bool display_closed_ = false;

  HeadlessPairing* pairing_ = nullptr;
  Side side_ = Side::left;
  bool walking_ = false;
};

}  // namespace anglestep
