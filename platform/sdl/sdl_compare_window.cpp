/*
 * Two input paths meet here. Keyboard events and script steps both become entries in pending_,
 * which deliver() empties into the sides while their walks are stopped at the gate. run() starts a
 * thread for each program, then loops on the calling thread: it takes events, passes on a close or
 * quit signal, feeds the script and presents about sixty times a second until both sides have
 * ended. Script time, recorded keys and sound holds all read one clock, cycles_now(), which run()
 * starts anew. finish_outputs() writes the recording, so it belongs after run().
 */
#include "platform/sdl/sdl_compare_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/command_line/command_line_texts.h"
#include "platform/compare/turn_taking.h"
#include "platform/control/quit_signals.h"
#include "platform/files/output_check.h"
#include "platform/files/output_file.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_identity.h"
#include "platform/window/window_geometry.h"
#include "platform/text/text_picture.h"

namespace anglestep {

// The key script's steps, typed from the window's thread into the sides
// they address: one player for both, so that an idle or a wait holds both
// from one moment.
class SdlCompareWindow::ScriptTyper final : public KeyScriptTarget {
 public:
  explicit ScriptTyper(SdlCompareWindow& window) : window_(window) {}
  // Only queues the key: feed_script() calls deliver() once the player returns, so the keys of one
  // feed go out together. The recorder gets the sides the script addresses, not the ones the
  // window's keyboard is on.
  bool script_key(KeyStroke key) override {
    for (Side side : addressed()) window_.pending_.push_back({side, false, key});
    if (window_.recorder_) window_.recorder_->key(keyboard(), key, window_.cycles_now());
    return true;
  }
  void script_break() override {
    for (Side side : addressed()) window_.pending_.push_back({side, true, {}});
    if (window_.recorder_) window_.recorder_->break_request(keyboard(), window_.cycles_now());
  }
  void script_shot(const std::string&, int) override {}
  void script_say(std::string_view caption) override { window_.caption_ = std::string(caption); }
  void script_speed(uint32_t speed) override { window_.set_speed(speed); }
  bool script_presented() const override { return true; }

 private:
  // `both` leaves the switch and takes the return below it, which also covers a value outside the
  // three cases.
  std::vector<Side> addressed() const {
    switch (window_.script_.addressed()) {
      case ScriptSide::left: return {Side::left};
      case ScriptSide::right: return {Side::right};
      case ScriptSide::both: break;
    }
    return {Side::left, Side::right};
  }
  KeyboardSide keyboard() const {
    switch (window_.script_.addressed()) {
      case ScriptSide::left: return KeyboardSide::left;
      case ScriptSide::right: return KeyboardSide::right;
      case ScriptSide::both: break;
    }
    return KeyboardSide::both;
  }
  SdlCompareWindow& window_;
};

// One side's voice on the window's device.
class SdlCompareWindow::SideSpeaker final : public PairedSpeaker {
 public:
  // The side's index is its voice number, so it must stay below the two voices audio_ was built
  // with. lock() and unlock() pass no voice, since the lock belongs to the device that both sides
  // share.
  SideSpeaker(SdlAudio& audio, Side side) : audio_(audio), voice_(side_index(side)) {}
  void install(PlayerTicker* ticker, uint64_t now_cycles) override { audio_.install(ticker, now_cycles, voice_); }
  void uninstall() override { audio_.uninstall(voice_); }
  void set_divisor(uint16_t divisor) override { audio_.set_divisor(divisor, voice_); }
  void set_on(bool on) override { audio_.set_on(on, voice_); }
  void lock() override { audio_.lock(); }
  void unlock() override { audio_.unlock(); }
  void run_owed_ticks(uint64_t now_cycles) override { audio_.run_owed_ticks(now_cycles, voice_); }

 private:
  SdlAudio& audio_;
  int voice_;
};

// Options, script and output checks come before SDL is started, so their throws have nothing of
// SDL to undo. The destructor does not run when a constructor throws, so each later failure shuts
// the video subsystem down itself.
SdlCompareWindow::SdlCompareWindow(const Options& options, std::string title)
    : options_(options),
      title_(std::move(title)),
      gate_(options.speed),
      audio_(!options.raw_speaker, 2),
      hotkeys_(options.speed),
      shown_(size_t(side_by_side_width) * screen_height, 0),
      converted_(size_t(side_by_side_width), 0),
      script_speed_(options.speed),
      band_text_(size_t(side_by_side_width) * text_line_height, 0) {
  const CommandLineTexts& words = command_line_texts();
  // What the window of one has and this one not: better a word now than a
  // file or a strip missing later.
  std::string lacking;
  // With both options given, `lacking` becomes "--gif", the joining word, then "--readout-strip",
  // and one message names them both. The strip counts only when it is on and also marked as given.
  for (const auto& [given, option] : {std::pair{!options_.gif.empty(), "--gif"}, {options_.readout_strip && options_.given.readout_strip, "--readout-strip"}})
    if (given) lacking += (lacking.empty() ? "" : words.and_word) + std::string(option);
  if (!lacking.empty()) throw std::runtime_error(fill(words.compare_window_lacks, {lacking}));
  const KeyScript steps = load_run_script(options_);
  // Both sides share one gate and one apart_ watch. A side holds a plain pointer to its speaker,
  // which speakers_ owns; speakers_ is declared before sides_ in the class, so the sides are
  // destroyed first.
  for (Side side : {Side::left, Side::right}) {
    sides_[side_index(side)] = std::make_unique<PairedSide>(side, gate_, options_.speed, apart_);
    speakers_[side_index(side)] = std::make_unique<SideSpeaker>(audio_, side);
    sides_[side_index(side)]->use_speaker(speakers_[side_index(side)].get());
  }
  script_ = KeyScriptPlayer(steps);
  script_.play_for(ScriptSide::both, ScriptSide::left);
  // The output is checked here, before a window opens, though it is written only in
  // finish_outputs(). Without --record-keys recorder_ stays null, which every use of it tests.
  if (!options_.record_keys.empty()) {
    if (auto problem = check_outputs(options_, steps)) throw std::runtime_error(*problem);
    recorder_ = std::make_unique<SideRecorder>(title_);
  }
  // The hints have to be set before the video subsystem starts. The first keeps SDL from
  // installing its own handlers for interrupt and terminate signals, which run() learns of through
  // quit_signal_received().
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, title_.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(fill(words.window_failed, {SDL_GetError()}));
  SDL_Rect usable{0, 0, 1 << 15, 1 << 15};
  // A display that does not tell its bounds counts as 32768 square, so the size test below lets
  // the window open.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1 << 15, 1 << 15};
  if (usable.w < needed_width || usable.h < needed_height) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(fill(words.compare_does_not_fit, {std::to_string(needed_width),
                                                               std::to_string(needed_height), std::to_string(usable.w),
                                                               std::to_string(usable.h)}));
  }
  // The largest whole scale that fits both ways: 2560 x 1400 usable against 1280 x 504 needed
  // gives min(2, 2) = 2, so a requested 3 becomes 2. No requested scale means 1.
  const int fits = std::max(1, std::min(usable.w / needed_width, usable.h / needed_height));
  scale_ = std::min(options_.scale > 0 ? options_.scale : 1, fits);
  const int w = needed_width * scale_, h = needed_height * scale_;
  // Created hidden, so that its border and place are settled before it is first seen.
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                                 (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ && !options_.fullscreen) {
    // Two pictures at 1x are as wide as many screens (1280): where they fit
    // but their frame does not, the window goes without one rather than
    // stand a column of the right picture off the screen.
    WindowFrame frame;
    if (frame_before_mapping(window_, 500, frame) &&
        (w + frame.left + frame.right > usable.w || h + frame.top + frame.bottom > usable.h)) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      // Without a border there is no frame left to count when the window is centred.
      frame = {};
    }
    SDL_SetWindowPosition(window_, centred(usable.x, usable.w, w, frame.left, frame.right) - frame.left,
                          centred(usable.y, usable.h, h, frame.top, frame.bottom) - frame.top);
  }
  if (window_) SDL_ShowWindow(window_);
  // Straight to the window's surface, as the window of one: no GL texture,
  // and only the rows that changed go to the display.
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    // Copied before the clean-up, whose own SDL calls could replace the error text.
    const std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(fill(words.window_failed, {why}));
  }
  SDL_StartTextInput();
  std::string error;
  // No sound is no reason to stop: the message goes to standard error and the note player's ticks
  // follow the clock instead.
  if (!audio_.open(error)) std::fprintf(stderr, "%s: %s\n", title_.c_str(), fill(words.no_sound, {error}).c_str());
}

SdlCompareWindow::~SdlCompareWindow() {
  // The device closes before anything else goes, so that its callback no longer runs when the
  // voices and the sides' speakers are destroyed.
  audio_.close();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL as a whole is shut down only when no other part of the program still has a subsystem
  // running.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlCompareWindow::gets_keys(Side side) const {
  // With the keyboard linked, the side still running goes on getting keys after the other has
  // ended. present() colours the band by this same test.
  if (sides_[side_index(side)]->ended()) return false;
  return keyboard_reaches(keyboard_, side);
}

uint64_t SdlCompareWindow::cycles_now() const {
  // Multiplied before it is divided, so that parts of a second count: 2,500,000 microseconds give
  // two and a half times timer_input_hz.
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_).count() *
      timer_input_hz / 1000000);
}

bool SdlCompareWindow::lesson_playing() const {
  // A hold after the last step still counts as playing, until the presenter goes on. A script
  // without holds never shuts the keyboard out.
  return script_.script().holds() && (script_.steps_left() || script_.held());
}

void SdlCompareWindow::give(KeyStroke key) {
  // A key pressed during a lesson is dropped altogether: neither side gets it and it is not
  // recorded.
  if (lesson_playing()) return;
  for (Side side : {Side::left, Side::right})
    if (gets_keys(side)) pending_.push_back({side, false, key});
  deliver();
  if (recorder_) recorder_->key(keyboard_, key, cycles_now());
}

void SdlCompareWindow::deliver() {
  if (pending_.empty()) return;
  // A key for a walking side reaches it at the gate, the gate held: keys
  // given to both walks stop them at the same step.
  bool walking = false;
  for (const Given& given : pending_) walking = walking || gate_.walking(given.side);
  // Remembers a hold that was there before, such as the Pause key's, so that the gate is let go at
  // the end only if this call held it.
  const bool held = gate_.held();
  if (walking) {
    gate_.hold(true);
    // Waits at most half a second, and the result is not looked at: the keys go out even if a walk
    // has not reached the gate by then.
    gate_.settle(std::chrono::milliseconds(500), std::chrono::milliseconds(0));
  }
  for (const Given& given : pending_) {
    PairedSide& side = *sides_[side_index(given.side)];
    if (side.ended()) continue;  // its program took its last key
    if (given.is_break) side.give_break();
    else side.give_key(given.key);
  }
  pending_.clear();
  if (walking && !held) gate_.hold(false);
}

bool SdlCompareWindow::finish_outputs() {
  if (!recorder_) return true;
  std::string error;
  if (write_output(options_.record_keys, recorder_->finish(), error)) return true;
  std::fprintf(stderr, "%s: --record-keys: %s\n", title_.c_str(), error.c_str());
  return false;
}

void SdlCompareWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // What the window showed may be lost or of another size, so the next present() draws the
      // whole surface again.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
        shown_all_ = false;
      // A modifier let go while another window has the focus sends no release here, and would
      // otherwise still count as down.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SDL_SetModState(KMOD_NONE);
      break;
    case SDL_KEYDOWN:
      key_down(event.key);
      break;
    case SDL_KEYUP:
      drop_text_ = false;
      text_scan_ = 0;
      break;
    case SDL_TEXTINPUT:
      text_input(event.text.text);
      break;
    // In the pictures' own pixels: the window's less where they are shown,
    // over their scale.
    case SDL_MOUSEBUTTONDOWN:
      // With the pictures starting at x = 100 and shown at scale 2, a press at 140 is stored as
      // (140 - 100) / 2 = 20.
      pressed_ = true;
      moved_away_ = false;
      press_x_ = (event.button.x - shown_left_) / shown_scale_;
      press_y_ = (event.button.y - shown_top_) / shown_scale_;
      press_ms_ = event.button.timestamp;
      break;
    case SDL_MOUSEMOTION:
      // Once set, this stays set until the next press, so dragging away and coming back is not a
      // tap.
      if (pressed_ && (std::abs((event.motion.x - shown_left_) / shown_scale_ - press_x_) > tap_slack_px ||
                       std::abs((event.motion.y - shown_top_) / shown_scale_ - press_y_) > tap_slack_px))
        moved_away_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (pressed_)
        if (const auto side = tapped(press_x_, press_y_, press_ms_, (event.button.x - shown_left_) / shown_scale_,
                                     (event.button.y - shown_top_) / shown_scale_, event.button.timestamp,
                                     moved_away_))
          keyboard_ = *side == Side::left ? KeyboardSide::left : KeyboardSide::right;
      pressed_ = false;
      break;
    default:
      break;
  }
}

void SdlCompareWindow::key_down(const SDL_KeyboardEvent& key) {
  const SDL_Keymod mods = static_cast<SDL_Keymod>(key.keysym.mod);
  // Caps Lock and Num Lock are not looked at, so the arrows work with either on.
  const bool ctrl_only = (mods & KMOD_CTRL) && !(mods & (KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
  if (ctrl_only && (key.keysym.scancode == SDL_SCANCODE_LEFT || key.keysym.scancode == SDL_SCANCODE_RIGHT)) {
    // Left, both (linked), right: the arrows move the keyboard along.
    keyboard_ = move_keyboard(keyboard_, key.keysym.scancode == SDL_SCANCODE_LEFT);
    drop_text_ = true;
    return;
  }
  const KeyDescription described = describe_sdl_key(key.keysym.scancode, key.keysym.mod);
  const KeyModifiers& m = described.modifiers;
  if (described.key == PcKey::pgdn && !m.ctrl && !m.alt && !m.shift && script_.script().holds()) {
    // The presenter goes on, on both sides (with no hold waiting, nothing).
    const uint64_t looks = script_looks(cycles_now());
    script_.go_on(looks);
    drop_text_ = true;
    return;
  }
  const HotkeyOutcome o = hotkeys_.key_down(decide_key_down(described), key.repeat != 0);
  // Returns before the text fields below are touched, so pressing Shift or Ctrl alone does not
  // change how the next text is treated.
  if (o.action == KeyAction::modifier) return;
  // The walks and the sound are held and let go together.
  if (o.pause_changed) {
    gate_.hold(hotkeys_.paused());
    audio_.hold(hotkeys_.paused(), cycles_now());
  }
  // A text key gives no keystroke here. SDL sends its characters in a text event afterwards, and
  // text_input() joins them to this scan code.
  text_scan_ = o.action == KeyAction::text ? o.stroke.scan : 0;
  // A key the hotkeys neither know nor took, pressed without Ctrl or Alt, may still type
  // something, so its text is let through. After any other action but text, the text is dropped,
  // or one press would count twice.
  const bool unknown_key = o.action == KeyAction::none && !o.taken && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT));
  drop_text_ = o.action != KeyAction::text && !unknown_key;
  switch (o.action) {
    case KeyAction::keystroke: give(o.stroke); break;
    case KeyAction::break_request:
      // The same rules as in give(): nothing during a lesson, only sides that get keys, and
      // recorded after delivery.
      if (lesson_playing()) break;
      for (Side side : {Side::left, Side::right})
        if (gets_keys(side)) pending_.push_back({side, true, {}});
      deliver();
      if (recorder_) recorder_->break_request(keyboard_, cycles_now());
      break;
    case KeyAction::single_step:
      while (hotkeys_.take_step()) gate_.single_step();
      break;
    case KeyAction::slower:
    case KeyAction::faster:
      // hotkeys_ has already moved to the new speed; this carries it to the gate and to the
      // script's count of looks.
      set_speed(hotkeys_.speed());
      break;
    case KeyAction::toggle_fullscreen: {
      // The desktop kind of full screen includes this flag's bit, so the test finds it too.
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    }
    default: break;
  }
}

void SdlCompareWindow::text_input(const char* utf8) {
  // Both fields are read and then cleared before the return, so they apply to one text event only,
  // even when it is dropped.
  const bool drop = drop_text_ || hotkeys_.paused();
  const uint8_t scan = text_scan_;
  drop_text_ = false;
  text_scan_ = 0;
  if (drop) return;
  for (const KeyStroke& key : keystrokes_of_text(utf8, scan)) give(key);
}

uint64_t SdlCompareWindow::script_looks(uint64_t cycles) const {
  // Speed 0 has no rate to multiply by, so max_speed_equivalent stands in and the script's idles
  // still end.
  const uint64_t speed = script_speed_ == 0 ? max_speed_equivalent : script_speed_;
  // At 50 looks a second, two seconds after a change made at look 100, this gives 100 + 2 * 50 =
  // 200. The product is taken in 128 bits so that it cannot overflow before the division. `cycles`
  // must not be earlier than the last change, or the unsigned difference wraps.
  return looks_at_speed_change_ +
         static_cast<uint64_t>(static_cast<unsigned __int128>(cycles - speed_since_cycles_) * speed / timer_input_hz);
}

void SdlCompareWindow::set_speed(uint32_t speed) {
  // The looks so far keep the time they took; those to come take the new one.
  const uint64_t cycles = cycles_now();
  // Has to come before the next two lines, which change the values script_looks() counts from.
  looks_at_speed_change_ = script_looks(cycles);
  speed_since_cycles_ = cycles;
  script_speed_ = speed;
  hotkeys_.set_speed(speed);
  gate_.set_speed(hotkeys_.speed());
}

void SdlCompareWindow::feed_script() {
  // As a script is played into one program: its next step once the keys
  // before it are taken, on both sides, so that an idle begins where the
  // programs took the keys before it.
  for (Side side : {Side::left, Side::right})
    if (!sides_[side_index(side)]->ended() && gate_.busy(side)) return;
  // The script's idles count looks at the speed, on the window's clock.
  const uint64_t cycles = cycles_now();
  const uint64_t looks = script_looks(cycles);
  ScriptTyper target(*this);
  script_.feed(looks, cycles, target);
  deliver();
}

int SdlCompareWindow::run(const std::function<int(Platform&, Side)>& program) {
  started_ = last_advance_ = std::chrono::steady_clock::now();
  std::array<int, 2> status{0, 0};
  std::array<std::thread, 2> threads;
  for (Side side : {Side::left, Side::right})
    threads[side_index(side)] = std::thread([&, side] {
      // `side` is captured by value because the loop variable is gone when the thread runs. The
      // rest is captured by reference and lives until the joins below.
      PairedSide& s = *sides_[side_index(side)];
      try {
        status[side_index(side)] = s.run([&](Platform& p) { return program(p, side); });
      } catch (...) {
        // An exception leaving a thread's function would end the whole process, so it becomes
        // status 2 for this side.
        status[side_index(side)] = 2;
      }
    });
  const auto frame = std::chrono::microseconds(1000000 / 60);
  auto next = std::chrono::steady_clock::now();
  while (!(sides_[0]->ended() && sides_[1]->ended())) {
    SDL_Event event;
    // Already past `next` this is zero or negative, so the wait below is at least 1 ms; on time it
    // is at most about 16 ms.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(1, wait.count())))) handle(event);
    while (SDL_PollEvent(&event)) handle(event);
    // Closing does not leave the loop: the sides are told to end, again on each pass, and the loop
    // goes on until both have.
    if (closed_ || quit_signal_received())
      for (auto& s : sides_) s->end();
    feed_script();
    if (std::chrono::steady_clock::now() >= next) {
      present();
      next += frame;
      // After a long delay the pace starts afresh instead of catching up in a burst: with `next`
      // at 100 ms and the present done at 150 ms, 116.7 is already past, so the next one is due at
      // 166.7 ms.
      if (next < std::chrono::steady_clock::now()) next = std::chrono::steady_clock::now() + frame;
    }
  }
  for (std::thread& t : threads) t.join();
  // Both programs are done, so this shows whatever they drew after the loop's last present.
  present();
  return status[0] != 0 ? status[0] : status[1];
}

}  // namespace anglestep
