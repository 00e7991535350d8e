#pragma once
// The one boundary between the console services and the machine underneath.
// Backends: platform/sdl (a real window, keyboard and audio),
// platform/headless (scripted keys, virtual time, file output) and
// platform/web (a page's canvas, DOM keys and Web Audio, with emscripten).
// Nothing above this header knows which backend runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace anglestep {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// The interval timer's input clock, and the units time is counted in.
inline constexpr uint32_t timer_input_hz = 1193180;
inline constexpr uint32_t cycles_per_clock_tick = 65536;   // one time-of-day tick
inline constexpr uint32_t clock_ticks_per_day = 1573040;   // the count wraps to 0 here
inline constexpr uint32_t cycles_per_player_tick = 2048;   // the note player's timer rate

// A keystroke as a PC BIOS reports it.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
};

// The walk as it last published itself, for what lives beside the picture
// (a readout, pause and single-step controls). The walk writes it just
// before every look that is not the inline common case, so before every
// present, pause or single step, and when a walk ends; between those it may
// be behind by the steps of one batch of looks. Plain values, read by the
// platform, never written by it.
struct WalkSnapshot {
  uint64_t steps = 0;  // steps of the current (or last) walk so far
  double angle = 0;    // degrees, after the last step
  double point_x = 0;  // the last step's point, before rounding
  double point_y = 0;
};

// What a walk draws: a dot at each point, or a radius to it.
enum class WalkStyle { dots, radii };

// A walk as it begins, for what lives beside the picture: the answer as
// typed and what the program made of it. Valid during walk_began() only.
struct WalkStart {
  std::string_view typed;  // the angle's answer line, code page 437
  double value = 0;        // what each step adds to the angle
  WalkStyle style = WalkStyle::dots;
  double start_angle = 0;  // the angle before the first step
  double radius = 0;       // the ring's, in pixels
};

// The note player's tick, driven by the platform's timer while installed.
class PlayerTicker {
 public:
  virtual void player_tick() = 0;

 protected:
  ~PlayerTicker() = default;
};

// Thrown from a look, a wait or a clock read when the backend wants the
// program run again from its start (a presenter going back in a lesson):
// the run-and-catch around the program starts it anew after begin_again().
struct ProgramRestart {};

class Platform {
 public:
  Platform();
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // ---- start-up survey ----
  // Whether a 640 x 480, 16-colour display can be had. When not, the backend
  // has said why on standard error.
  virtual bool display_available() = 0;
  // The process environment as "NAME=value" entries, as stored.
  virtual std::vector<std::string> environment() const;

  // ---- the picture ----
  // Row-major colour indices, 640 x 480; the screen service writes here and
  // calls mark_changed(); the backend presents it when it gets the chance.
  uint8_t* pixels() { return pixels_.data(); }
  const uint8_t* pixels() const { return pixels_.data(); }
  void mark_changed() { picture_changed_ = true; }
  virtual void open_display() = 0;   // the graphics mode is selected
  virtual void close_display() = 0;  // the start-up screen comes back

  // ---- the picture's text, as characters ----
  // What the screen service printed into the picture's 80 x 30 text grid,
  // for whatever shows the program's text as text (a mirror beside the
  // picture, a screen reader): code page 437, 0 where nothing was printed
  // since the last clear; `row` is the row written last (the prompt and
  // what is typed at it) and `first_row` the row that text began on (a
  // prompt and answer wrapped over rows: from the last cursor placement or
  // new line on), `version` counts the changes. The screen service writes
  // it; a backend reads it when it presents.
  struct TextGrid {
    static constexpr int rows = 30;
    static constexpr int columns = 80;
    std::array<uint8_t, rows * columns> cells{};
    int row = 1;
    int first_row = 1;
    uint64_t version = 0;
  };
  TextGrid& text_grid() { return text_grid_; }
  const TextGrid& text_grid() const { return text_grid_; }

  // ---- the text console: start-up messages and the failure report ----
  virtual void write_console(std::string_view text);

  // ---- keyboard ----
  // One look at the keyboard: true with the oldest waiting keystroke taken
  // from the buffer, false when none waits. The common case stays inline.
  bool look(KeyStroke& key) {
    return look(key, [] {});
  }
  // The same, calling before_service() first whenever the look is not the
  // common case: the walk publishes its snapshot there.
  template <class BeforeService>
  bool look(KeyStroke& key, BeforeService&& before_service) {
    if (--looks_before_service_ > 0 && key_head_ == key_tail_) return false;
    before_service();
    return look_serviced(key);
  }
  // The same look for a loop that looks at every step: the countdown in
  // the loop's own locals, where stores to the picture cannot make the
  // compiler reload it. Between two serviced looks no key arrives, so the
  // keys-waiting test is taken once a service. Take the countdown before
  // the loop, look with it, and put it back before anything else looks.
  struct LookCountdown {
    int64_t left = 1;
    bool keys = false;
  };
  LookCountdown take_countdown() const { return {looks_before_service_, key_head_ != key_tail_}; }
  void put_countdown(const LookCountdown& countdown) { looks_before_service_ = countdown.left; }
  template <class BeforeService>
  bool look(KeyStroke& key, LookCountdown& countdown, BeforeService&& before_service) {
    if (--countdown.left > 0 && !countdown.keys) [[likely]]
      return false;
    looks_before_service_ = countdown.left;
    // Taken again however the service ends: a backend that ends the
    // program from it may have moved the countdown before it did.
    struct Retake {
      Platform& platform;
      LookCountdown& countdown;
      ~Retake() { countdown = platform.take_countdown(); }
    } retake{*this, countdown};
    before_service();
    return look_serviced(key);
  }
  WalkSnapshot& walk_snapshot() { return walk_snapshot_; }
  const WalkSnapshot& walk_snapshot() const { return walk_snapshot_; }
  // A walk begins (its snapshot at 0 steps) and ends (its snapshot final),
  // told once each, outside the walk's loop. A program that ends inside a
  // walk ends it without walk_ended(): finish_outputs() finds it open.
  virtual void walk_began(const WalkStart& /*start*/) {}
  virtual void walk_ended() {}
  // A look of the line editor, which waits for a typed key. It counts like
  // any other; a real-time backend paces only the walk's looks, so typing
  // keeps its own pace at every speed.
  bool look_while_typing(KeyStroke& key) {
    typing_ = true;
    const bool got = look(key);
    typing_ = false;
    return got;
  }
  // Drops every waiting keystroke.
  void flush_keys() { key_head_ = key_tail_; }
  // The break request (Ctrl+Break); reading it clears it.
  bool take_break_request() {
    bool b = break_requested_;
    break_requested_ = false;
    return b;
  }
  // The line editor found no key: give the processor back until input may
  // have arrived (a window sleeps on its event queue; headless returns).
  virtual void wait_for_input() = 0;

  // ---- clock ----
  // The time-of-day tick count since midnight, 0 to 1,573,039.
  virtual uint32_t clock_ticks() = 0;

  // ---- note player timer and speaker ----
  // While installed, the platform calls ticker->player_tick() once every
  // 2048 timer input cycles.
  virtual void install_player_timer(PlayerTicker* ticker) = 0;
  virtual void uninstall_player_timer() = 0;
  // Channel 2 divisor and the speaker gate; the player calls these, also
  // from inside player_tick().
  virtual void set_speaker_divisor(uint16_t divisor) = 0;
  virtual void set_speaker_on(bool on) = 0;
  // Excludes player_tick() while held (the queue is shared with it).
  virtual void lock_player() {}
  virtual void unlock_player() {}
  // A blocking wait's one step: returns once at least one player tick (or,
  // with no player timer installed, some time) has passed. A window sleeps,
  // headless moves virtual time to the next tick.
  virtual void wait_a_moment() = 0;

  // ---- observers of the note player (headless note log) ----
  virtual void note_started(uint16_t /*divisor*/, uint32_t /*sounded_ticks*/, uint16_t /*silent_ticks*/) {}
  virtual void play_returned() {}

  // ---- ending from outside (window closed, signal, script exhausted) ----
  // The handler is called at most once, from a look, a wait or a clock read,
  // and does not return (it ends the program).
  void set_quit_handler(std::function<void()> handler) { quit_handler_ = std::move(handler); }
  bool quit_requested() const { return quit_requested_; }
  // The program unwound with ProgramRestart: the machine as it was at the
  // start (picture, text, keys), for the program to run again.
  virtual void begin_again();

  // ---- outputs ----
  // Puts the run's outputs in place once the program has ended. False when
  // any output of the run could not be written (each said on standard
  // error); the run's status is then 2.
  virtual bool finish_outputs() { return !output_failed_; }

 protected:
  // A write that failed: said on standard error, and the run fails with it.
  void report_failed_output(const std::string& message);
  // Everything a look does beyond the inline common case.
  virtual bool look_serviced(KeyStroke& key) = 0;

  // For backends: the keyboard buffer. A PC buffer holds 15 keys; this one
  // is larger so that a script can type a long answer ahead.
  static constexpr size_t key_capacity = 4096;
  bool push_key(KeyStroke key);  // false when the buffer is full
  bool pop_key(KeyStroke& key);
  bool keys_waiting() const { return key_head_ != key_tail_; }
  void request_break() { break_requested_ = true; }
  void request_quit() { quit_requested_ = true; }
  // The program starts again at the next look, wait or clock read.
  void request_restart() { restart_requested_ = true; }
  // Calls the quit handler when an end was requested (and not yet handled);
  // else throws ProgramRestart when a restart was.
  void honour_quit();

  std::array<uint8_t, screen_width * screen_height> pixels_{};
  bool picture_changed_ = false;
  WalkSnapshot walk_snapshot_;
  TextGrid text_grid_;

  // Looks left before look_serviced() must run; 1 means every look. A
  // backend counts the looks done with a LookTally over it.
  int64_t looks_before_service_ = 1;
  // The look in progress is the line editor's (look_while_typing).
  bool typing_ = false;

 private:
  std::array<KeyStroke, key_capacity> keys_{};
  size_t key_head_ = 0;
  size_t key_tail_ = 0;
  bool break_requested_ = false;
  bool quit_requested_ = false;
  bool quit_handled_ = false;
  bool restart_requested_ = false;
  bool output_failed_ = false;
  std::function<void()> quit_handler_;
};

}  // namespace anglestep
