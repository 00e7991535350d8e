#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backends.h"
#include "platform/files/output_check.h"
#include "platform/text/cp437.h"
#include "platform/files/png_writer.h"
#include "readout/json_text.h"

namespace anglestep {

namespace {

// The synthesizer, the WAV file and the sample count in render_audio_until share this rate; if
// they differed, pitch or length would be wrong.
constexpr int audio_sample_rate_hz = 48000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(const Options& options) : HeadlessPlatform(options, load_checked_script(options)) {}

HeadlessPlatform::HeadlessPlatform(const Options& options, std::string_view script_text)
    : HeadlessPlatform(options, checked_script(options, parse_key_script_or_throw(script_text, options.script))) {}

HeadlessPlatform::HeadlessPlatform(const Options& options, KeyScript steps)
    : options_(options),
      start_cycles_(options.clock_cycles),
      units_per_cycle_(options.speed == 0 ? max_speed_equivalent : options.speed),
      speed_(options.speed),
      synth_(audio_sample_rate_hz, !options.raw_speaker) {
  std::string error;
  if (!options_.audio.empty() && !wav_.open(options_.audio, audio_sample_rate_hz, error))
    throw std::runtime_error("--audio: " + error);
  if (!options_.notes.empty() && !notes_file_.begin(options_.notes, error))
    throw std::runtime_error("--notes: " + error);
  if (!options_.readout.empty() && !readout_file_.begin(options_.readout, error))
    throw std::runtime_error("--readout: " + error);
  if (!options_.gif.empty()) {
    const GifSettings settings{options_.gif_fps, options_.speed == 0 ? options_.gif_steps : 0, !options_.gif_once};
    gif_ = std::make_unique<RunGif>(options_.gif, settings, PresentedFrame{pixels(), 0, 0});
  }
  const bool has_output = !options_.gif.empty() || !options_.shot.empty() || !options_.audio.empty() ||
                          !options_.notes.empty() || !options_.readout.empty();
  if (has_output && !options_.quiet && ProgressLine::wanted()) {
    progress_ = std::make_unique<ProgressLine>(script_seconds(steps, options_.speed));
  }
  script_ = KeyScriptPlayer(std::move(steps));
  timer_.run_due(start_cycles_);
  last_speaker_change_cycle_ = start_cycles_;
}

// An output never finished (the run did not begin) leaves the old file.
HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::finish_outputs() {
  std::string error;
  finish_gif();
  if (gif_)
    if (auto failure = gif_->commit()) report_failed_output(*failure);
  if (progress_) progress_->clear();
  if (notes_file_.is_open() && !notes_file_.commit(error)) report_failed_output("--notes: " + error);
  if (readout_file_.is_open()) {
    end_walk_record();  // the program ended inside a walk
    if (!readout_file_.commit(error)) report_failed_output("--readout: " + error);
  } else if (pairing_) {
    end_walk_record();
  }
  if (wav_.is_open()) {
    // A run stopped by a signal may be deep in a long idle, hours ahead in
    // virtual time: its sound ends a second after the speaker last changed
    // rather than in gigabytes of silence.
    uint64_t end_cycle = now_cycles();
    if (interrupted_) end_cycle = std::min(end_cycle, last_speaker_change_cycle_ + timer_input_hz);
    render_audio_until(end_cycle);
    if (!wav_.finish(error)) report_failed_output("--audio: " + error);
  }
  return Platform::finish_outputs();
}

void HeadlessPlatform::log_line(const std::string& line) {
  if (notes_file_.is_open()) notes_file_.write(line);
  if (keep_note_log_) note_log_ += line;
}

void HeadlessPlatform::write_console(std::string_view text) {
  ++calls_;
  console_output_.append(text);
  if (echo_console_) Platform::write_console(text);
}

void HeadlessPlatform::script_shot(const std::string& file, int line) {
  if (auto failure = save_shot(key_script_place(options_.script, line) + ": shot", file, pixels()))
    report_failed_output(*failure);
}

void HeadlessPlatform::pair(HeadlessPairing& pairing, Side side, ScriptSide first) {
  pairing_ = &pairing;
  side_ = side;
  script_.play_for(script_side(side), first);
}

void HeadlessPlatform::script_say(std::string_view caption) {
  if (!readout_wanted()) return;
  const std::string record = "{\"event\":\"say\",\"text\":" + json_string(utf8_of_cp437(caption)) + "}";
  if (pairing_) pairing_->caption_record(side_, record);
  else readout_file_.write(record + "\n");
}

void HeadlessPlatform::script_speed(uint32_t speed) {
  // The looks so far keep the time they took; those to come take the new one.
  // (less than a cycle of the old pace is let go).
  count_looks();
  spare_units_ = 0;
  units_per_cycle_ = speed == 0 ? max_speed_equivalent : speed;
  speed_ = speed;
}

void HeadlessPlatform::close_display() {
  ++calls_;
  if (display_closed_) return;
  display_closed_ = true;
  if (pairing_) pairing_->display_closing(side_);
  if (!options_.shot.empty())
    if (auto failure = save_shot("--shot", options_.shot, pixels())) report_failed_output(*failure);
  finish_gif();
}

// ---- the recording and the progress line ----

void HeadlessPlatform::present_frame() {
  // total() is enough here, because the callers have moved the pending looks into it; finish_gif
  // can come between services and adds pending() itself.
  gif_->present({pixels(), now_cycles() - start_cycles_, looks_.total()});
}

void HeadlessPlatform::finish_gif() {
  if (!gif_) return;
  if (auto failure = gif_->end({pixels(), now_cycles() - start_cycles_, looks_.total() + looks_.pending()}))
    report_failed_output(*failure);
}

uint64_t HeadlessPlatform::looks_until_frame() const {
  if (!gif_) return UINT64_MAX;
  const GifRecorder& gif = gif_->recorder();
  if (gif.by_steps()) return std::max<uint64_t>(1, gif.next_due_looks() - std::min(gif.next_due_looks(), looks_.total()));
  const uint64_t units = units_until(start_cycles_ + gif.next_due_cycles());
  return std::max<uint64_t>(1, (units + look_units_ - 1) / look_units_);
}

void HeadlessPlatform::show_progress() {
  services_until_progress_ = ProgressLine::services_between_checks;
  progress_->update(static_cast<double>(now_cycles() - start_cycles_) / timer_input_hz,
                    gif_ ? gif_->recorder().frames_written() : 0, gif_ != nullptr);
}

// ---- the readout ----

void HeadlessPlatform::walk_began(const WalkStart& start) {
  ++calls_;
  walking_ = true;
  if (pairing_) pairing_->walk_began(side_);
  if (!readout_wanted()) return;
  write_readout(walk_json(readout_.begin(start)));
}

void HeadlessPlatform::walk_ended() {
  ++calls_;
  walking_ = false;
  end_walk_record();
}

void HeadlessPlatform::write_readout(const std::string& record) {
  if (pairing_) pairing_->readout_record(side_, record);
  else readout_file_.write(record + "\n");
}

void HeadlessPlatform::end_walk_record() {
  const WalkRecord* walk = readout_.current();
  if (walk == nullptr) return;
  write_readout(end_json(*walk, progress_now(*walk, walk_snapshot(), false, speed_)));
  readout_.end();
}

// ---- time ----

void HeadlessPlatform::count_looks() { add_units(looks_.take() * look_units_); }

void HeadlessPlatform::run_due_ticks() { timer_.run_due(now_cycles()); }

void HeadlessPlatform::advance_to(uint64_t cycle) {
  count_looks();
  if (cycle > now_cycles()) {
    elapsed_cycles_ = cycle - start_cycles_;
    spare_units_ = 0;
  }
  run_due_ticks();
}

void HeadlessPlatform::answer_signals() {
  if (quit_signal_received()) {
    // Kept for finish_outputs, which then cuts the trailing silence of the sound file.
    interrupted_ = true;
    request_quit();
  }
  honour_quit();
}

uint64_t HeadlessPlatform::reads_until_change() const {
  const bool same_wait = calls_ == calls_at_read_ && looks_.total() + looks_.pending() == looks_at_read_ &&
                         !picture_changed_;
  if (!same_wait) return 1;
  // The program reads the clock again and again with nothing between only
  // while it waits for the count to move on (the title's blink): every read
  // before that would see what the last one saw. They are counted at once,
  // up to the read that sees the next tick, or a recording's next frame.
  uint64_t cycle = (cycles_at_read_ / cycles_per_clock_tick + 1) * cycles_per_clock_tick;
  if (gif_ && !gif_->recorder().by_steps()) cycle = std::min(cycle, start_cycles_ + gif_->recorder().next_due_cycles());
  const uint64_t units = units_until(cycle);
  if (units <= look_units_) return 1;
  return (units + look_units_ - 1) / look_units_;
}

uint32_t HeadlessPlatform::clock_ticks() {
  // A clock read takes as long as a look.
  count_looks();
  add_units(reads_until_change() * look_units_);
  run_due_ticks();
  record_if_due();
  tell_pairing();
  answer_signals();
  picture_changed_ = false;
  calls_at_read_ = calls_;
  looks_at_read_ = looks_.total() + looks_.pending();
  cycles_at_read_ = now_cycles();
  return static_cast<uint32_t>((cycles_at_read_ / cycles_per_clock_tick) % clock_ticks_per_day);
}

void HeadlessPlatform::wait_a_moment() {
  ++calls_;
  // To the next instant anything can change: a player tick, or with no
  // player running the next time-of-day tick.
  const uint64_t now_cycle = now_cycles();
  uint64_t target_cycle = (now_cycle / cycles_per_clock_tick + 1) * cycles_per_clock_tick;
  if (timer_.installed()) target_cycle = std::min(target_cycle, timer_.next_tick_cycle());
  advance_to(target_cycle);
  record_if_due();
  tell_pairing();
  answer_signals();
}

void HeadlessPlatform::install_player_timer(PlayerTicker* ticker) {
  ++calls_;
  timer_.install(ticker, now_cycles());
}

void HeadlessPlatform::uninstall_player_timer() {
  ++calls_;
  timer_.uninstall();
}

// The target is counted from the start of the run, not from the last call, so rounding does not
// build up: timer_input_hz cycles after the start is exactly 48000 samples. A moment already
// rendered adds nothing, and one before the start is turned away because the unsigned subtraction
// would wrap.
void HeadlessPlatform::render_audio_until(uint64_t cycle) {
  if (!wav_.is_open() || cycle < start_cycles_) return;
  // The speaker's state changes take effect from the sample of their moment.
  const uint64_t target_samples = (cycle - start_cycles_) * audio_sample_rate_hz / timer_input_hz;
  int16_t buffer[4096];
  while (audio_samples_ < target_samples) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(target_samples - audio_samples_, std::size(buffer)));
    synth_.render(buffer, n);
    wav_.append(buffer, n);
    audio_samples_ += n;
  }
}

void HeadlessPlatform::set_speaker_divisor(uint16_t divisor) {
  ++calls_;
  render_audio_until(timer_.event_cycle());
  last_speaker_change_cycle_ = timer_.event_cycle();
  synth_.set_divisor(divisor);
}

void HeadlessPlatform::set_speaker_on(bool on) {
  ++calls_;
  render_audio_until(timer_.event_cycle());
  last_speaker_change_cycle_ = timer_.event_cycle();
  synth_.set_on(on);
}

void HeadlessPlatform::note_started(uint16_t divisor, uint32_t sounded_ticks, uint16_t silent_ticks) {
  // Times are in player ticks since the start: a note at tick 120 with divisor 1000, 6 ticks
  // sounded and 2 silent gives "note 120 1000 6 2".
  log_line("note " + std::to_string(player_ticks_since_start(timer_.event_cycle())) + " " + std::to_string(divisor) +
           " " + std::to_string(sounded_ticks) + " " + std::to_string(silent_ticks) + "\n");
}

void HeadlessPlatform::play_returned() {
  log_line("return " + std::to_string(player_ticks_since_start(now_cycles())) + "\n");
}

// ---- keyboard ----

bool HeadlessPlatform::look_serviced(KeyStroke& key) {
  ++calls_;
  count_looks();
  run_due_ticks();
  record_if_due();
  tell_pairing();
  answer_signals();
  looks_.allow(1);
  if (pop_key(key)) return true;
  const KeyScriptPlayer::State state = script_.feed(looks_.total(), now_cycles(), *this);
  if (pop_key(key)) return true;
  if (state == KeyScriptPlayer::State::finished) {
    request_quit();
    honour_quit();
  } else if (const uint64_t idle_looks = script_.idle_looks_left(looks_.total()); idle_looks && !(pairing_ && walking_)) {
    // (Two side by side compare every step of their walks.)
    // Long idles go in batches, so that a signal is still answered promptly.
    // A recording stops them at its next frame.
    looks_.allow(static_cast<int64_t>(std::min<uint64_t>({idle_looks, 1u << 16, looks_until_frame()})));
  }
  return false;
}

std::unique_ptr<Platform> make_headless_platform(const Options& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace anglestep
