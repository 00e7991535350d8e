#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <utility>

#include "platform/command_line/command_line_texts.h"
#include "platform/control/timekeeping.h"
#include "platform/keys/bios_keys.h"
#include "platform/files/picture_name.h"
#include "platform/text/cp437.h"
#include "platform/web/page_bridge.h"
#include "readout/readout.h"

namespace anglestep {

namespace {

WebPlatform* active_platform = nullptr;

// The program the last instance ran (for WebPlatform::last_picture_name()).
std::string& last_program() {
  static std::string program;
  return program;
}

// The program runs this long at a stretch, then lets the browser draw a
// frame: with the frame's own work it fits in a 60 Hz frame.
constexpr uint64_t us_per_stretch = 12000;
// While a link's keys are played at full speed, the stretches are longer:
// the page draws a few times a second and the walk gets most of the time.
constexpr double fast_stretch_ms = 100;
// Looks a second of virtual time holds at the top speed.
constexpr uint64_t fast_max_looks_per_second = 1000000;
constexpr uint64_t us_per_day = 86400ull * 1000000;
// Sleeps between keys at a prompt and while paused: short while a tune
// plays (its ticks run as the page wakes), long when all is still, so that
// a page at rest wakes about once a second.
constexpr double busy_wait_ms = 20;
constexpr double rest_wait_ms = 1000;
constexpr uint64_t play_out_limit_us = 2000000;
// The walk's looks come a frame's worth at a time; once the picture and
// its marks stood still this long, half a second's (so that a closed walk
// wakes the page about as often as a prompt does; a key wakes it at once).
constexpr uint64_t frame_granule_us = 16000;
constexpr uint64_t still_granule_us = 500000;
constexpr uint64_t still_after_us = 500000;

double now_ms() { return emscripten_get_now(); }

uint64_t cycles_to_us_rounded_up(uint64_t cycles) {
  return (cycles * 1000000 + timer_input_hz - 1) / timer_input_hz;
}

}  // namespace

WebPlatform* WebPlatform::active() { return active_platform; }

WebPlatform::WebPlatform(const Options& options, std::string program, KeyScript keys)
    : options_(options),
      program_(std::move(program)),
      start_ms_(now_ms()),
      pacer_(options.speed, 1000000, 0),
      hotkeys_(options.speed, true),
      script_(std::move(keys)),
      script_finished_(!script_.steps_left()),
      run_keys_(program_),
      language_(options.language == "nl" ? Language::dutch : Language::english) {
  const double day_ms = page_time_of_day_ms();
  day_offset_us_ = static_cast<uint64_t>(std::max(0.0, day_ms) * 1000.0);
  fast_forward_ = !script_finished_;
  last_fast_yield_ms_ = now_ms();
  // A link's script reads its first step at the very first look.
  looks_.allow(script_finished_ ? pacer_.batch() : 1);
  if (const int rate = page_audio_rate(); rate > 0) {
    // A tune starts a lead beyond the samples being rendered: the page asks
    // for the next ones at most that much late (or early).
    const int lead = std::max(page_audio_lead(), 256);
    audio_.emplace(rate, !options.raw_speaker, static_cast<uint32_t>(lead));
  }
  rgba_.resize(static_cast<size_t>(screen_width) * screen_height * 4);
  active_platform = this;
  page_speed_changed(options.speed);
}

WebPlatform::~WebPlatform() {
  if (audio_) last_note_log() = audio_->note_log();
  last_run_script() = run_script();
  last_program() = program_;
  if (active_platform == this) active_platform = nullptr;
}

std::string& WebPlatform::last_note_log() {
  static std::string log;
  return log;
}

std::string& WebPlatform::last_run_script() {
  static std::string script;
  return script;
}

std::string WebPlatform::last_picture_name() {
  return last_program().empty() ? std::string() : picture_file_name(last_program(), std::time(nullptr));
}

void WebPlatform::play_out() {
  // The last changes sit a lead behind the present; let the audio side
  // reach them, if it runs at all.
  if (!audio_) return;
  const uint64_t give_up = now_us() + play_out_limit_us;
  uint64_t rendered = audio_->samples_rendered();
  uint64_t last_progress = now_us();
  while (audio_->pending() != 0 && now_us() < give_up) {
    sleep_us(20000);
    if (audio_->samples_rendered() != rendered) {
      rendered = audio_->samples_rendered();
      last_progress = now_us();
    } else if (now_us() - last_progress > 200000) {
      break;  // nothing is rendering: no audio output runs
    }
  }
}

// ---- time ----

// Real time since the start, less what the fast-forward skipped; while it
// runs, its own virtual time.
uint64_t WebPlatform::now_ns() const {
  if (fast_forward_) return virtual_ns_;
  const double ns = std::max(0.0, now_ms() - start_ms_) * 1e6;
  const int64_t since = static_cast<int64_t>(ns) - skipped_ns_;
  return since > 0 ? static_cast<uint64_t>(since) : 0;
}

uint64_t WebPlatform::now_us() const { return now_ns() / 1000; }

uint64_t WebPlatform::now_cycles() const {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(now_ns()) * timer_input_hz / 1000000000u);
}

void WebPlatform::pass_virtual_us(uint64_t us) { virtual_ns_ += us * 1000; }

void WebPlatform::end_fast_forward() {
  if (!fast_forward_) return;
  // Real time runs on from where the virtual time stood: the clock's tick
  // count goes on without a jump.
  const uint64_t real_ns = static_cast<uint64_t>(std::max(0.0, now_ms() - start_ms_) * 1e6);
  // (Virtual time mostly ran ahead of real time: the difference is then
  // negative, and time does not go back.)
  skipped_ns_ = static_cast<int64_t>(real_ns) - static_cast<int64_t>(virtual_ns_);
  fast_forward_ = false;
  if (replaying_) {
    // Back at the hold: its picture and caption, and none of what the
    // replay passed by.
    replaying_ = false;
    picture_changed_ = true;
    marks_shown_.reset();
    mirror_news_ = "s" + utf8_of_cp437(caption_) + "\n";
  }
  if (audio_) {
    audio_->set_divisor(now_cycles(), speaker_divisor_);
    audio_->set_on(now_cycles(), speaker_on_);
    if (speaker_on_) page_sound_wanted();
  }
  pacer_.resumed(now_us());
  last_yield_us_ = now_us();
}

void WebPlatform::run_due_ticks() { timer_.run_due(now_cycles()); }

void WebPlatform::sleep_us(uint64_t us, bool until_key) {
  if (fast_forward_) {
    // No sleeping: the time passes at once, and the browser gets the
    // processor only now and then.
    pass_virtual_us(std::max<uint64_t>(us, 1));
    if (now_ms() - last_fast_yield_ms_ >= fast_stretch_ms) {
      page_next_frame();
      last_fast_yield_ms_ = now_ms();
    }
    run_due_ticks();
    return;
  }
  page_sleep(static_cast<double>(us) / 1000.0, until_key);
  last_yield_us_ = now_us();
  run_due_ticks();
}

void WebPlatform::yield_if_frame_due() {
  if (fast_forward_) {
    if (now_ms() - last_fast_yield_ms_ < fast_stretch_ms) return;
    page_next_frame();
    last_fast_yield_ms_ = now_ms();
    run_due_ticks();
    return;
  }
  if (now_us() - last_yield_us_ < us_per_stretch) return;
  page_next_frame();
  last_yield_us_ = now_us();
  run_due_ticks();
}

void WebPlatform::hold_while_paused() {
  // A replay runs through a pause; going back ends the wait.
  if (!hotkeys_.paused() || replaying_) return;
  const PageRest before = rest_;
  tell_rest(PageRest::paused);
  while (hotkeys_.paused() && !step_ && !going_back_) {
    run_due_ticks();
    page_sleep(timer_.installed() ? busy_wait_ms : rest_wait_ms, true);
  }
  step_ = false;
  tell_rest(before);
  last_yield_us_ = now_us();
}

void WebPlatform::tell_rest(PageRest rest) {
  if (rest == rest_) return;
  rest_ = rest;
  if (rest == PageRest::prompt) {
    // The program waits at a prompt: said once, not again as it is typed at.
    const std::string line = text_row();
    if (!prompt_said_ && !line.empty()) {
      mirror_news_ += "p" + line + "\n";
      prompt_said_ = true;
    }
  }
  page_rest_changed(static_cast<int>(rest));
}

uint32_t WebPlatform::ticks_of_day() const {
  const uint64_t us = (day_offset_us_ + now_us()) % us_per_day;
  return bios_ticks_since_midnight(us * 1000);
}

uint32_t WebPlatform::clock_ticks() {
  run_due_ticks();
  hold_while_paused();
  yield_if_frame_due();
  const uint64_t read_at = now_us();
  uint32_t ticks = ticks_of_day();
  const uint64_t day_ns = (day_offset_us_ + read_at) % us_per_day * 1000;
  if (const uint64_t wait_ns = clock_wait_.sleep_ns(ticks, day_ns, read_at * 1000)) {
    sleep_us((wait_ns + 999) / 1000);
    ticks = ticks_of_day();
  }
  clock_wait_.given(ticks, now_us() * 1000);
  honour_quit();
  return ticks;
}

void WebPlatform::wait_a_moment() {
  run_due_ticks();
  const uint64_t now = now_cycles();
  uint64_t target = timer_.installed() ? timer_.next_tick_cycle() : now + cycles_per_player_tick;
  if (target <= now) target = now + 1;
  sleep_us(cycles_to_us_rounded_up(target - now));
  hold_while_paused();
  honour_quit();
}

// ---- note player timer and speaker ----

void WebPlatform::install_player_timer(PlayerTicker* ticker) { timer_.install(ticker, now_cycles()); }

void WebPlatform::uninstall_player_timer() { timer_.uninstall(); }

uint64_t WebPlatform::stamp() const { return timer_.in_tick() ? timer_.event_cycle() : now_cycles(); }

void WebPlatform::set_speaker_divisor(uint16_t divisor) {
  speaker_divisor_ = divisor;
  if (audio_ && !fast_forward_) audio_->set_divisor(stamp(), divisor);
}

void WebPlatform::set_speaker_on(bool on) {
  speaker_on_ = on;
  if (!audio_ || fast_forward_) return;
  audio_->set_on(stamp(), on);
  // An output that stopped asking while all was quiet starts again.
  if (on) page_sound_wanted();
}

void WebPlatform::note_started(uint16_t divisor, uint32_t sounded, uint16_t silent) {
  if (audio_ && !fast_forward_) audio_->note_started(stamp(), divisor, sounded, silent);
}

const float* WebPlatform::render_audio(size_t frames) {
  if (!audio_) return nullptr;
  // Like the timer interrupt: the program sleeps, the notes go on.
  run_due_ticks();
  audio_samples_.resize(frames);
  audio_out_.resize(frames);
  if (fast_forward_) std::fill(audio_samples_.begin(), audio_samples_.end(), int16_t{0});
  else audio_->render(audio_samples_.data(), frames, now_cycles());
  for (size_t i = 0; i < frames; ++i) audio_out_[i] = static_cast<float>(audio_samples_[i]) / 32768.0f;
  return audio_out_.data();
}

// ---- the picture and the text console ----

bool WebPlatform::display_available() {
  if (page_has_canvas()) return true;
  std::fputs("anglestep: this page has no canvas to draw on\n", stderr);
  return false;
}

void WebPlatform::open_display() {
  picture_changed_ = true;
  page_show_display(true);
}

void WebPlatform::close_display() { page_show_display(false); }

void WebPlatform::write_console(std::string_view text) {
  page_write_console(text);
  Platform::write_console(text);
}

std::string WebPlatform::picture_name() const { return picture_file_name(program_, std::time(nullptr)); }

// ---- keyboard ----

std::string WebPlatform::run_script() const {
  KeyRecorder so_far = run_keys_;
  return so_far.finish(looks_done(), run_cycles(), in_look_);
}

void WebPlatform::script_break() {
  request_break();
  run_keys_.break_request(looks_done(), run_cycles());
}

bool WebPlatform::look_serviced(KeyStroke& key) {
  in_look_ = true;
  const uint64_t looks = looks_.take();
  keep_walk_pixel();
  if (fast_forward_) {
    // A link's keys at full speed: each look takes its share of a second
    // of virtual time, as in a headless run.
    const uint64_t per_second = hotkeys_.speed() == 0 ? fast_max_looks_per_second : hotkeys_.speed();
    virtual_ns_ += looks * 1000000000ull / per_second;
    yield_if_frame_due();
  } else {
    // The page shows nothing finer than its frames, and while nothing on
    // it changes (a closed walk) not even those: the looks come in bursts
    // a frame apart, or half a second, at the same pace.
    const uint64_t now = now_us();
    pacer_.set_granularity_us(now > last_change_us_ + still_after_us ? still_granule_us : frame_granule_us);
    if (const uint64_t due = pacer_.service(looks, now); due > now) sleep_us(due - now, true);
    else yield_if_frame_due();
  }
  if (gated_walk_ && !fast_forward_) wait_at_gate();
  hold_while_paused();
  run_due_ticks();
  // Going back starts the program again here.
  honour_quit();
  pacer_.resumed(now_us());
  // A held program sees every look, so that a single step is one look.
  allow_looks(play_link_script(hotkeys_.paused() && !replaying_ ? 1 : pacer_.batch()));
  in_look_ = false;
  if (!pop_key(key)) return false;
  // Enter at a prompt: the answer as it stands on the line.
  if (typing_ && key.character == '\r') {
    mirror_news_ += "a" + text_row() + "\n";
    prompt_said_ = false;
  }
  // The key that ends the title's wait leaves the first prompt empty.
  after_walk_ = !any_key_taken_ && !typing_;
  link_keys_.took(looks_.total(), key,
                  typing_ ? LinkRecorder::Place::prompt
                          : any_key_taken_ ? LinkRecorder::Place::walk : LinkRecorder::Place::title);
  any_key_taken_ = true;
  run_keys_.key(key, looks_.total(), run_cycles());
  last_change_us_ = now_us();  // what it does is shown at the frames again
  tell_rest(PageRest::running);
  return true;
}

void WebPlatform::allow_looks(int64_t batch) { looks_.allow(gated_walk_ ? 1 : batch); }

void WebPlatform::wait_at_gate() {
  const uint64_t keys = keys_given_;
  while (page_steps_allowed(walk_snapshot().steps) < 1 && keys == keys_given_ && !keys_waiting()) {
    // Asked again a frame on, or, while nothing changes, as the pacer
    // would (a hold's end and a single step wake it at once).
    run_due_ticks();
    const bool still = now_us() - last_change_us_ > still_after_us;
    page_sleep(static_cast<double>(still ? still_granule_us : frame_granule_us) / 1000.0, true);
  }
  last_yield_us_ = now_us();
}

void WebPlatform::keep_walk_pixel() {
  if (!walk_followed_) return;
  const WalkSnapshot& walk = walk_snapshot();
  if (walk.steps == walk_pixels_.size()) return;  // a look between steps
  // A step missed, or more kept than a comparison needs: no more.
  constexpr size_t kept_steps = size_t{1} << 20;
  if (walk.steps != walk_pixels_.size() + 1 || walk_pixels_.size() >= kept_steps) {
    walk_followed_ = false;
    return;
  }
  const auto x = static_cast<uint32_t>(std::lrint(walk.point_x)) & 0xFFFF;
  const auto y = static_cast<uint32_t>(std::lrint(walk.point_y)) & 0xFFFF;
  walk_pixels_.push_back(x | y << 16);
}

int64_t WebPlatform::play_link_script(int64_t batch) {
  if (script_finished_) return batch;
  if (!keys_waiting() && script_.feed(looks_.total(), now_cycles(), *this) == KeyScriptPlayer::State::finished) {
    script_finished_ = true;
    end_fast_forward();
    page_link_script_done();
    return batch;
  }
  // A lesson opens at its first hold as a link opens at its end: what came
  // before in virtual time, from there on real time.
  if (script_.held() != lesson_held_) {
    lesson_held_ = script_.held();
    if (lesson_held_) end_fast_forward();
    tell_lesson();
  }
  // An idle ends on its very look; anything else is asked at every look.
  const uint64_t idle = script_.idle_looks_left(looks_.total());
  return idle > 0 ? std::min<int64_t>(batch, static_cast<int64_t>(std::min<uint64_t>(idle, 1u << 30))) : 1;
}

void WebPlatform::wait_for_input() {
  run_due_ticks();
  if (!keys_waiting()) {
    if (!script_finished_ && !script_.waiting(now_cycles()) && !script_.held()) {
      yield_if_frame_due();  // the link's next keys come at the next look
    } else {
      tell_rest(PageRest::prompt);
      const bool busy = timer_.installed() || !script_finished_;
      sleep_us(static_cast<uint64_t>((busy ? busy_wait_ms : rest_wait_ms) * 1000), true);
    }
  }
  hold_while_paused();
  honour_quit();
}

int WebPlatform::key_down(const DomKeyEvent& event) {
  // A replay going back takes a moment and is not to be steered.
  if (replaying_ || going_back_) return page_key_action_swallow;
  ++keys_given_;
  last_change_us_ = now_us();
  const DomKeyMeaning meaning = translate_dom_key(event);
  if (lesson_took(event, meaning) || preset_took(event)) return page_key_action_swallow | page_key_action_wake;
  const HotkeyOutcome o = hotkeys_.key_down(key_decision(meaning), false);
  int action = meaning.swallow ? page_key_action_swallow : 0;
  // A sleep that waits for keys ends for a key the program gets, a break,
  // the end of a pause and a new speed (a still walk sleeps long). A pause
  // waits for the pace's own time: woken early, the walk would run ahead.
  if (o.action == KeyAction::keystroke || o.action == KeyAction::break_request ||
      o.action == KeyAction::single_step || (o.pause_changed && !hotkeys_.paused()))
    action |= page_key_action_wake;
  if (o.pause_changed) {
    step_ = false;
    page_paused_changed(hotkeys_.paused());
  }
  switch (o.action) {
    case KeyAction::keystroke: push_key(o.stroke); break;
    case KeyAction::break_request:
      request_break();
      run_keys_.break_request(looks_done(), run_cycles());
      break;
    case KeyAction::nudge_up:
    case KeyAction::nudge_down:
      nudge(o.action == KeyAction::nudge_up ? 1 : -1, event.shift);
      action |= page_key_action_wake;
      break;
    case KeyAction::show_presets: presets_shown_ = !presets_shown_; break;
    case KeyAction::toggle_fullscreen: action |= page_key_action_fullscreen; break;
    case KeyAction::save_picture: action |= page_key_action_save; break;
    case KeyAction::toggle_readout: action |= page_key_action_readout; break;
    case KeyAction::single_step: step_ = true; break;
    case KeyAction::slower:
    case KeyAction::faster:
    case KeyAction::teaching_speed:
    case KeyAction::full_speed:
      pacer_.set_speed(hotkeys_.speed(), now_us());
      allow_looks(pacer_.batch());
      page_speed_changed(hotkeys_.speed());
      action |= page_key_action_wake;
      break;
    default: break;
  }
  return action;
}

}  // namespace anglestep
