#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "platform/backends.h"
#include "platform/command_line/command_line_texts.h"
#include "platform/control/timekeeping.h"
#include "platform/files/output_check.h"
#include "platform/keys/bios_keys.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_errors.h"

namespace anglestep {

namespace {

// The longest the line editor's wait sleeps before it looks around again.
constexpr int input_wait_ms = 50;

}  // namespace

SdlPlatform::SdlPlatform(const Options& options, std::string title)
    : options_(options),
      title_(std::move(title)),
      counter_hz_(SDL_GetPerformanceFrequency()),
      counter_base_ticks_(SDL_GetPerformanceCounter()),
      timing_(counter_hz_, counter_base_ticks_),
      audio_(!options.raw_speaker),
      pacer_(options.speed, counter_hz_, counter_base_ticks_),
      hotkeys_(options.speed, options.readout_strip, options.fill),
      script_(load_checked_script(options)),
      recordings_(options, title_),
      settings_(options.settings_file, options.saved, title_),
      language_(options.language == "nl" ? Language::dutch : Language::english),
      notices_(options.hint, notice_times_from(std::getenv("ANGLESTEP_NOTICE_MS"))) {
  // Ctrl+C and the like come to us as a flag, not as a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface straight to the X server, not through a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Presenting never waits for the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // What the sound server and the desktop call us.
  SDL_SetHint(SDL_HINT_APP_NAME, title_.c_str());
  std::string error;
  if (!audio_.open(error))
    std::cerr << title_ << ": " << fill(command_line_texts().no_sound, {error}) << "\n";
  looks_.allow(pacer_.batch());
}

SdlPlatform::~SdlPlatform() {
  timing_.finish(counter(), looks_.total());
  display_.close();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  audio_.close();
  // The rest of SDL (its D-Bus connection among it) goes only with SDL_Quit.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

uint64_t SdlPlatform::cycles_at(uint64_t counter_value) const {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(counter_value - counter_base_ticks_) * timer_input_hz /
                               counter_hz_);
}

// ---- events ----

void SdlPlatform::pump(int wait_ms) {
  if (replaying_ && wait_ms > 0) {
    // The wait passes at once.
    replay_counter_ += ticks_in_ms(static_cast<uint64_t>(wait_ms));
    wait_ms = 0;
  }
  if (!video_) {
    if (wait_ms > 0) sleep_ms(wait_ms);
    return;
  }
  SDL_Event event;
  if (wait_ms > 0 && SDL_WaitEventTimeout(&event, wait_ms)) handle(event);
  SDL_PumpEvents();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void SdlPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      request_quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          request_quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere would leave Ctrl or Alt held for ever.
          SDL_SetModState(KMOD_NONE);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          display_.invalidate();
          refit_once_framed();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      display_.renderer_reset();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        int x = 0, y = 0;
        if (display_.picture_at(event.button.x, event.button.y, x, y)) pointer_.down(ms_at(counter()), x, y);
      }
      break;
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      if (display_.picture_at(event.motion.x, event.motion.y, x, y)) pointer_.move(x, y);
      if (pointer_.held(ms_at(counter()))) notices_changed();
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        pointer_.up(ms_at(counter()));
        notices_changed();
      }
      break;
    case SDL_KEYDOWN:
      key_down(event.key);
      break;
    case SDL_KEYUP:
      // Text that comes after the key is let go is not the key's own.
      drop_text_ = false;
      text_scan_ = 0;
      break;
    case SDL_TEXTINPUT:
      text_input(event.text.text);
      break;
    default:
      break;
  }
}

void SdlPlatform::key_down(const SDL_KeyboardEvent& key) {
  const KeyDescription described = describe_sdl_key(key.keysym.scancode, key.keysym.mod);
  if (lesson_took(described) || preset_took(described)) {
    drop_text_ = true;
    return;
  }
  const HotkeyOutcome o = hotkeys_.key_down(decide_key_down(described), key.repeat != 0);
  if (o.action == KeyAction::modifier) return;
  if (o.pause_changed) {
    audio_.hold(paused(), cycles_at(counter()));
    notices_.pause_changed(ms_at(counter()), paused());
    notices_changed();
  }
  text_scan_ = o.action == KeyAction::text ? o.stroke.scan : 0;
  // A key a PC does not have may still type a character (scan code 0 then
  // gives way to the US layout's key for it); with Ctrl or Alt nothing does.
  const bool unknown_key = o.action == KeyAction::none && !o.taken && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT));
  drop_text_ = o.action != KeyAction::text && !unknown_key;
  if ((o.action == KeyAction::keystroke || o.action == KeyAction::text) && notices_.key_typed(ms_at(counter())))
    notices_changed();
  switch (o.action) {
    case KeyAction::keystroke: push_key(o.stroke); break;
    case KeyAction::break_request:
      request_break();
      recordings_.break_requested(looks_.total(), cycles_at(counter()));
      // In a walk the program sees the break only at its next key.
      if (readout_.current()) {
        notices_.break_waits(ms_at(counter()));
        notices_changed();
      }
      break;
    case KeyAction::record_gif: toggle_recording(); break;
    case KeyAction::toggle_readout:
      show_strip(strip_shown());
      settings_.change([&](WindowSettings& s) { s.readout_strip = strip_shown(); });
      break;
    case KeyAction::toggle_fullscreen:
      display_.toggle_fullscreen();
      if (SDL_Window* w = window())
        settings_.change([&](WindowSettings& s) { s.fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0; });
      break;
    case KeyAction::toggle_walk_marks:
    case KeyAction::toggle_magnifier: notices_changed(); break;
    case KeyAction::toggle_fill:
      display_.set_fill(fills());
      settings_.change([&](WindowSettings& s) { s.fill = fills(); });
      notices_.fill_changed(ms_at(counter()), fills());
      notices_changed();
      break;
    case KeyAction::show_help:
      notices_.help_pressed();
      notices_changed();
      // Once the list has been seen, the hint naming its key is not needed again.
      if (notices_.help()) settings_.change([](WindowSettings& s) { s.hint = false; });
      break;
    case KeyAction::save_picture: save_picture(); break;
    case KeyAction::nudge_up:
    case KeyAction::nudge_down: nudge(o.action == KeyAction::nudge_up ? 1 : -1, described.modifiers.shift); break;
    case KeyAction::show_presets:
      presets_shown_ = !presets_shown_;
      notices_changed();
      break;
    case KeyAction::slower:
    case KeyAction::faster:
    case KeyAction::teaching_speed:
    case KeyAction::full_speed:
      pacer_.set_speed(hotkeys_.speed(), counter());
      update_title();
      settings_.change([&](WindowSettings& s) { s.speed = speed(); });
      notices_.speed_changed(ms_at(counter()));
      notices_changed();
      break;
    default: break;
  }
  // The strip tells the speed and the pause.
  if (o.taken) strip_due_ = true;
}

void SdlPlatform::text_input(const char* utf8) {
  const bool drop = drop_text_ || paused();
  const uint8_t scan = text_scan_;
  drop_text_ = false;
  text_scan_ = 0;
  if (drop) return;
  for (const KeyStroke& key : keystrokes_of_text(utf8, scan)) push_key(key);
}

// ---- the key script ----

void SdlPlatform::do_due_work(uint64_t now) {
  if (quit_signal_received() || x_window_lost()) request_quit();
  // A replay shows only where it ends.
  if (!replaying_) present_if_due(now);
  audio_.run_owed_ticks(cycles_at(now));
  if (!keys_waiting()) script_.feed(looks_.total(), cycles_at(now), *this);
  if (replaying_ && script_.held()) end_replay();
  timing_.report_if_due(now, looks_.total());
}

void SdlPlatform::sleep_ms(int ms) {
  if (replaying_) replay_counter_ += ticks_in_ms(static_cast<uint64_t>(ms));
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SdlPlatform::sleep_until(uint64_t target) {
  if (replaying_) {
    replay_counter_ = std::max(replay_counter_, target);
    do_due_work(counter());
    return;
  }
  // Long sleeps (a slow speed) go in slices, so the window stays alive.
  for (;;) {
    const uint64_t now = counter();
    if (now >= target || quit_requested()) return;
    const uint64_t left = target - now;
    if (left <= ticks_in_ms(10)) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(
          static_cast<int64_t>(static_cast<unsigned __int128>(left) * 1000000000u / counter_hz_)));
      return;
    }
    pump(10);
    do_due_work(counter());
  }
}

void SdlPlatform::hold_while_paused() {
  update_title();
  while (paused() && !quit_requested()) {
    pump(10);
    do_due_work(counter());
    if (hotkeys_.take_step()) break;
  }
  update_title();
}

bool SdlPlatform::look_serviced(KeyStroke& key) {
  const uint64_t looked = looks_.take();
  if (replaying_) {
    // Each look its share of a second of virtual time, as headless has it.
    replay_counter_ += looked * counter_hz_ / (speed() == 0 ? max_speed_equivalent : speed());
  }
  uint64_t now = counter();
  if (now >= next_pump_ticks_) {
    pump(0);
    do_due_work(now);
    next_pump_ticks_ = now + ticks_in_ms(1);
  }
  if (paused()) {
    hold_while_paused();
    now = counter();
  }
  // The speed paces the walk; the line editor's looks wait for typing only,
  // and a single step (still paused) holds again at the very next look.
  const bool paced = !typing_ && !paused();
  if (const uint64_t until = paced ? pacer_.service(looked, now) : 0) {
    sleep_until(until);
    now = counter();
  }
  pacer_.resumed(now);
  looks_.allow(paced ? pacer_.batch() : 1);
  const bool got = pop_key(key);
  if (got) {
    recordings_.key_taken(key, looks_.total(), cycles_at(now));
    // The key that ends the title's wait leaves the first prompt empty.
    after_walk_ = !any_key_taken_ && !typing_;
    any_key_taken_ = true;
  }
  // A quit noticed here comes at this look (a replay of the keys ends there).
  if (quit_requested()) quit_in_look_ = true;
  honour_quit();
  return got;
}

int SdlPlatform::ms_to_sleep(uint64_t now, int longest) const {
  if (keys_waiting() || quit_requested()) return 0;
  int wait = longest;
  if (picture_changed_ || (strip_due_ && strip_shown()) || display_.needs_redraw() || layers_due_)
    wait = std::min(wait, std::max(1, ms_until_present_due(now)));
  // A layer that goes by itself goes on time.
  if (layers_change_ms_ != 0) {
    const uint64_t ms = ms_at(now);
    wait = std::min<int>(wait, layers_change_ms_ > ms ? static_cast<int>(layers_change_ms_ - ms) : 0);
  }
  if (!audio_.has_device()) wait = std::min(wait, 5);  // the player ticks run from here
  // A script still running types on its own: only its waits may sleep.
  const uint64_t now_cycles = cycles_at(now);
  if (script_.waiting(now_cycles))
    wait = std::min<int>(wait, static_cast<int>((script_.wait_until_cycles() - now_cycles) * 1000 / timer_input_hz) + 1);
  else if (script_.steps_left())
    wait = 0;
  return wait;
}

void SdlPlatform::wait_for_input() {
  uint64_t now = counter();
  do_due_work(now);
  pump(ms_to_sleep(now, input_wait_ms));
  now = counter();
  next_pump_ticks_ = now + ticks_in_ms(1);
  do_due_work(now);
  honour_quit();
}

uint32_t SdlPlatform::clock_ticks() {
  const uint64_t day_ns = this->day_ns();
  uint32_t ticks = bios_ticks_since_midnight(day_ns);
  if (const uint64_t wait_ns = clock_wait_.sleep_ns(ticks, day_ns, 0)) {
    // Asleep on events and due work, at least a millisecond.
    const int wait_ms = static_cast<int>(std::min<uint64_t>((wait_ns + 999999) / 1000000, 1000));
    pump(std::max(1, ms_to_sleep(counter(), wait_ms)));
    const uint64_t now = counter();
    next_pump_ticks_ = now + ticks_in_ms(1);
    do_due_work(now);
    if (paused()) hold_while_paused();
    ticks = bios_ticks_since_midnight(this->day_ns());
  } else {
    do_due_work(counter());
  }
  clock_wait_.given(ticks, 0);
  honour_quit();
  return ticks;
}

void SdlPlatform::wait_a_moment() {
  sleep_ms(1);
  pump(0);
  // A note wait holds too: the player's ticks stand still meanwhile.
  if (paused()) hold_while_paused();
  const uint64_t now = counter();
  next_pump_ticks_ = now + ticks_in_ms(1);
  do_due_work(now);
  honour_quit();
}

// ---- the speaker ----

void SdlPlatform::install_player_timer(PlayerTicker* ticker) { audio_.install(ticker, cycles_at(counter())); }
void SdlPlatform::uninstall_player_timer() { audio_.uninstall(); }
void SdlPlatform::set_speaker_divisor(uint16_t divisor) { audio_.set_divisor(divisor); }
void SdlPlatform::set_speaker_on(bool on) { audio_.set_on(on); }

std::unique_ptr<Platform> make_sdl_platform(const Options& options, const std::string& title) {
  return std::make_unique<SdlPlatform>(options, title);
}

}  // namespace anglestep
