#include "platform/headless/headless_platform.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/backends.h"
#include "platform/files/png_writer.h"
#include "platform/control/quit_signals.h"

namespace anglestep {

namespace {

std::string read_all(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr int audio_rate = 48000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(const Options& options)
    : HeadlessPlatform(options, [&]() -> std::string {
        if (options.script.empty()) return {};
        if (options.script == "-") return read_all(std::cin);
        std::ifstream in(options.script, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read the key script '" + options.script + "'");
        return read_all(in);
      }()) {}

HeadlessPlatform::HeadlessPlatform(const Options& options, std::string_view script_text)
    : options_(options),
      start_cycles_(options.clock_cycles),
      units_per_cycle_(options.speed == 0 ? max_speed_equivalent : options.speed),
      synth_(audio_rate, !options.raw_speaker) {
  load_script(script_text);
  for (const std::string* path : {&options_.shot, &options_.notes, &options_.audio})
    if (!path->empty()) check_output_path(*path);
  for (const ScriptStep& step : steps_)
    if (step.kind == ScriptStep::Kind::shot) check_output_path(step.file);
  std::string error;
  if (!options_.audio.empty() && !wav_.open(options_.audio, audio_rate, error)) throw std::runtime_error(error);
  if (!options_.notes.empty() && !(notes_file_ = std::fopen(options_.notes.c_str(), "wb")))
    throw std::runtime_error("cannot write '" + options_.notes + "'");
  look_units_ = timer_input_hz;
  event_cycle_ = start_cycles_;
  last_speaker_change_ = start_cycles_;
  install_quit_signal_handlers();
}

HeadlessPlatform::~HeadlessPlatform() {
  restore_quit_signal_handlers();
  std::string error;
  if (notes_file_ && std::fclose(notes_file_) != 0)
    std::cerr << "anglestep: cannot write the note log '" << options_.notes << "'\n";
  if (wav_.is_open()) {
    // A run stopped by a signal may be deep in a long idle, hours ahead in
    // virtual time: its sound ends a second after the speaker last changed
    // rather than in gigabytes of silence.
    uint64_t end = now_cycles();
    if (interrupted_) end = std::min(end, last_speaker_change_ + timer_input_hz);
    render_audio_until(end);
    if (!wav_.close(error)) std::cerr << "anglestep: " << error << "\n";
  }
}

void HeadlessPlatform::log_line(const std::string& line) {
  if (notes_file_) std::fputs(line.c_str(), notes_file_);
  if (keep_note_log_) note_log_ += line;
}

void HeadlessPlatform::load_script(std::string_view text) {
  ScriptError error;
  if (!parse_key_script(text, steps_, error)) {
    std::string name = options_.script.empty() ? "script" : options_.script == "-" ? "standard input" : options_.script;
    throw std::runtime_error(name + ", line " + std::to_string(error.line) + ": " + error.message);
  }
}

void HeadlessPlatform::check_output_path(const std::string& path) const {
  // Refuse an unwritable output before the run rather than lose it after.
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) throw std::runtime_error("cannot write '" + path + "': it is a folder");
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) throw std::runtime_error("cannot write '" + path + "'");
  std::fclose(f);
  if (!existed) std::remove(path.c_str());
}

void HeadlessPlatform::write_console(std::string_view text) {
  console_output_.append(text);
  if (echo_console_) Platform::write_console(text);
}

void HeadlessPlatform::save_shot(const std::string& path) {
  std::string error;
  if (!write_indexed_png(path, pixels(), error)) std::cerr << "anglestep: " << error << "\n";
}

void HeadlessPlatform::close_display() {
  if (display_closed_) return;
  display_closed_ = true;
  if (!options_.shot.empty()) save_shot(options_.shot);
}

// ---- time ----

void HeadlessPlatform::run_due_ticks() {
  const uint64_t now = now_cycles();
  while (ticker_ && next_tick_cycle_ <= now) {
    event_cycle_ = next_tick_cycle_;
    next_tick_cycle_ += cycles_per_player_tick;
    ticker_->player_tick();  // may uninstall
  }
  event_cycle_ = now;
}

void HeadlessPlatform::advance_to(uint64_t cycle) {
  if (cycle > now_cycles()) virtual_units_ = (cycle - start_cycles_) * units_per_cycle_;
  run_due_ticks();
}

void HeadlessPlatform::answer_signals() {
  if (quit_signal_received()) {
    interrupted_ = true;
    request_quit();
  }
  honour_quit();
}

uint32_t HeadlessPlatform::clock_ticks() {
  virtual_units_ += look_units_;
  run_due_ticks();
  answer_signals();
  return static_cast<uint32_t>((now_cycles() / cycles_per_clock_tick) % clock_ticks_per_day);
}

void HeadlessPlatform::wait_a_moment() {
  // To the next instant anything can change: a player tick, or with no
  // player running the next time-of-day tick.
  const uint64_t now = now_cycles();
  uint64_t target = (now / cycles_per_clock_tick + 1) * cycles_per_clock_tick;
  if (ticker_) target = std::min(target, next_tick_cycle_);
  advance_to(target);
  answer_signals();
}

void HeadlessPlatform::install_player_timer(PlayerTicker* ticker) {
  ticker_ = ticker;
  next_tick_cycle_ = now_cycles() + cycles_per_player_tick;
}

void HeadlessPlatform::uninstall_player_timer() { ticker_ = nullptr; }

void HeadlessPlatform::render_audio_until(uint64_t cycle) {
  if (!wav_.is_open() || cycle < start_cycles_) return;
  // The speaker's state changes take effect from the sample of their moment.
  const uint64_t target = (cycle - start_cycles_) * audio_rate / timer_input_hz;
  int16_t buffer[4096];
  while (audio_samples_ < target) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(target - audio_samples_, std::size(buffer)));
    synth_.render(buffer, n);
    wav_.append(buffer, n);
    audio_samples_ += n;
  }
}

void HeadlessPlatform::set_speaker_divisor(uint16_t divisor) {
  render_audio_until(event_cycle_);
  last_speaker_change_ = event_cycle_;
  synth_.set_divisor(divisor);
}

void HeadlessPlatform::set_speaker_on(bool on) {
  render_audio_until(event_cycle_);
  last_speaker_change_ = event_cycle_;
  synth_.set_on(on);
}

void HeadlessPlatform::note_started(uint16_t divisor, uint32_t sounded, uint16_t silent) {
  log_line("note " + std::to_string(player_ticks_since_start(event_cycle_)) + " " + std::to_string(divisor) +
           " " + std::to_string(sounded) + " " + std::to_string(silent) + "\n");
}

void HeadlessPlatform::play_returned() {
  log_line("return " + std::to_string(player_ticks_since_start(now_cycles())) + "\n");
}

// ---- keyboard ----

void HeadlessPlatform::take_idle_batch() {
  // Long idles go in batches, so that a signal is still answered promptly.
  const uint64_t batch = std::min<uint64_t>(idle_left_, 1u << 16);
  idle_left_ -= batch;
  looks_before_service_ = static_cast<int64_t>(batch);
}

bool HeadlessPlatform::look_serviced(KeyStroke& key) {
  virtual_units_ += look_units_;
  run_due_ticks();
  answer_signals();
  looks_before_service_ = 1;
  if (pop_key(key)) return true;
  if (idle_left_ > 0) {
    take_idle_batch();
    return false;
  }
  while (true) {
    if (waiting_) {
      if (now_cycles() < wait_until_) return false;
      waiting_ = false;
    }
    if (next_step_ >= steps_.size()) {
      request_quit();
      honour_quit();
      return false;
    }
    const ScriptStep& step = steps_[next_step_++];
    switch (step.kind) {
      case ScriptStep::Kind::keys: {
        bool broke = false;
        for (const ScriptKey& k : step.keys) {
          if (k.is_break) {
            request_break();
            broke = true;
          } else {
            push_key(k.stroke);
          }
        }
        if (pop_key(key)) return true;
        if (broke) return false;  // this look sees the break request, no key
        break;
      }
      case ScriptStep::Kind::idle:
        if (step.looks == 0) break;
        idle_left_ = step.looks;
        take_idle_batch();
        return false;
      case ScriptStep::Kind::wait:
        waiting_ = true;
        wait_until_ = now_cycles() + step.wait_cycles;
        break;
      case ScriptStep::Kind::shot:
        save_shot(step.file);
        break;
    }
  }
}

std::unique_ptr<Platform> make_headless_platform(const Options& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace anglestep
