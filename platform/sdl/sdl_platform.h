#pragma once
// The machine as a real window: the picture in an SDL window, the keyboard
// from its key events, the speaker through an SDL audio device, real time.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control/hotkey_machine.h"
#include "platform/control/look_pacer.h"
#include "platform/control/look_tally.h"
#include "platform/control/pointer_hold.h"
#include "platform/control/quit_signals.h"
#include "platform/control/timekeeping.h"
#include "platform/files/settings_file.h"
#include "platform/control/window_notices.h"
#include "platform/keys/key_script_player.h"
#include "platform/command_line/options.h"
#include "platform/platform.h"
#include "platform/record/recordings.h"
#include "platform/window/run_timing.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/window/window_geometry.h"
#include "readout/angle_nudge.h"
#include "readout/labels.h"
#include "readout/strip_picture.h"
#include "readout/walk_readout.h"

namespace anglestep {

class SdlPlatform final : public Platform, private KeyScriptTarget {
 public:
  // `title` names the edition in the window title. Throws
  // std::runtime_error when the key script cannot be read.
  SdlPlatform(const Options& options, std::string title);
  ~SdlPlatform() override;

  bool display_available() override;
  void open_display() override;
  void close_display() override;
  void wait_for_input() override;
  uint32_t clock_ticks() override;
  void install_player_timer(PlayerTicker* ticker) override;
  void uninstall_player_timer() override;
  void set_speaker_divisor(uint16_t divisor) override;
  void set_speaker_on(bool on) override;
  void lock_player() override { audio_.lock(); }
  void unlock_player() override { audio_.unlock(); }
  void wait_a_moment() override;
  void walk_began(const WalkStart& start) override;
  void walk_ended() override;
  bool finish_outputs() override;
  void begin_again() override;

  // Looks per second now (0: max); the window keys change it.
  uint32_t speed() const { return pacer_.speed(); }
  bool has_sound() const { return audio_.has_device(); }
  bool paused() const { return hotkeys_.paused(); }
  // Whether the readout strip shows beside the picture (Ctrl+F6).
  bool strip_shown() const { return hotkeys_.readout_shown(); }
  // The window, while the display is open (for tests).
  SDL_Window* window() const { return display_.window(); }
  // How the picture reaches the window: "window surface" or a renderer name.
  std::string presentation() const { return display_.path_name(); }
  // Whether the picture fills the output (Ctrl+F8, --fill).
  bool fills() const { return hotkeys_.fill(); }
  // What shows over or beside the picture, and where it went at the last
  // present (for tests).
  const WindowNotices& notices() const { return notices_; }
  const std::vector<SDL_Rect>& layer_rects() const { return display_.layer_rects(); }
  // Picture rows the window keeps free below the picture now.
  int band_height() const { return display_.band_height(); }
  // Whether the window shows all there is to show (for tests).
  bool presented_all() const { return !picture_changed_ && !layers_due_ && !display_.needs_redraw(); }
  // Shows the picture at once, whatever the pacing (for benchmarks).
  void present_now();

 protected:
  bool look_serviced(KeyStroke& key) override;

 private:
  // Real time, less what replays skipped; during a replay, its own virtual time.
  uint64_t counter() const { return replaying_ ? replay_counter_ : SDL_GetPerformanceCounter() + skipped_ticks_; }
  // Nanoseconds since midnight, on the same clock.
  uint64_t day_ns() const;
  uint64_t cycles_at(uint64_t counter_value) const;
  uint64_t ticks_in_ms(uint64_t ms) const { return counter_hz_ * ms / 1000; }

  // Handles what the window and the keyboard sent; waits up to `wait_ms`
  // for the first event when none is waiting.
  void pump(int wait_ms);
  void handle(const SDL_Event& event);
  void key_down(const SDL_KeyboardEvent& key);
  void text_input(const char* utf8);
  // The work every service owes now: signals, the picture, the player ticks
  // without an audio device, the key script.
  void do_due_work(uint64_t now);
  void present_if_due(uint64_t now);
  int ms_until_present_due(uint64_t now) const;
  // How long a wait may sleep, at most `longest` ms: 0 when keys wait or
  // the script types on, else until the next present or chore falls due.
  int ms_to_sleep(uint64_t now, int longest) const;
  void sleep_until(uint64_t target);
  void sleep_ms(int ms);
  void hold_while_paused();

  std::string window_title() const;
  void update_title();
  void save_picture();
  // The window's layers over and beside the picture: what shows now,
  // handed to the display when it changed.
  uint64_t ms_at(uint64_t counter_value) const { return (counter_value - counter_base_ticks_) * 1000 / counter_hz_; }
  void update_layers(uint64_t now);
  std::vector<SdlDisplay::Layer> layers_at(uint64_t ms) const;
  bool layers_due(uint64_t now) const;
  // Something the layers show changed.
  void notices_changed() { layers_due_ = true; }
  std::string caption_;  // the script's caption, code page 437
  bool after_walk_ = false;  // a walk ended (or the title did) and no key was taken since
  bool any_key_taken_ = false;
  bool presets_shown_ = false;
  std::vector<std::string> with_notice(std::vector<std::string> lines) const;
  // The step count in large type: whether it shows, and the count shown.
  bool count_shown_now() const;
  bool magnifier_now() const;
  // A pointer held on the picture shows the magnifier under it.
  PointerHold pointer_;
  bool pointer_magnified_ = false;
  uint64_t count_at_ = UINT64_MAX;
  void toggle_recording();
  // A window the user resized chose a scale, kept for the next start.
  void keep_window_scale();
  PresentedFrame frame_now(uint64_t now) const { return {pixels(), cycles_at(now), looks_.total() + looks_.pending()}; }
  bool script_key(KeyStroke key) override;
  void script_break() override;
  void script_shot(const std::string& file, int line) override;
  void script_say(std::string_view caption) override;
  void script_speed(uint32_t speed) override;
  bool script_presented() const override { return script_.script().holds(); }
  // A key the presenter's keys take, or one a lesson keeps from the
  // program while it plays: true when it goes no further.
  bool lesson_took(const KeyDescription& key);
  // PageUp: the program again from its start, played silently at full
  // speed in virtual time up to the hold before this one, where it shows.
  void go_back();
  // The replay reached its hold: real time and sound go on from there.
  void end_replay();
  size_t replay_to_ = 0;  // the hold the replay stops at
  bool replaying_ = false;
  uint64_t replay_counter_ = 0;
  uint64_t replay_from_counter_ = 0;  // where the virtual time began
  uint64_t replay_day_ns_ = 0;        // the time of day it began at
  uint64_t skipped_ticks_ = 0;        // virtual time the replays put ahead of the real
  // Ctrl+Up / Ctrl+Down: types the next angle for the user, or says why not.
  void nudge(int direction, bool finer);
  // Where an angle typed for the user goes: how it must be typed there.
  AnglePlace angle_place() const;
  // The angle and the style typed as a person would, for `place`.
  void type_keys(const std::string& keys);
  void refuse_angle(const char* why);
  // A digit while the presets show: types that one. True when it did.
  bool preset_took(const KeyDescription& key);

  // First in, last out: the handlers are there before anything is opened.
  QuitSignalGuard quit_guard_;
  Options options_;
  std::string title_;
  uint64_t counter_hz_;
  uint64_t counter_base_ticks_;
  RunTiming timing_;
  bool video_ = false;
  SdlDisplay display_;
  SdlAudio audio_;
  std::string shown_title_;

  LookPacer pacer_;
  LookTally looks_{looks_before_service_};
  HotkeyMachine hotkeys_;
  uint64_t next_pump_ticks_ = 0;
  uint64_t last_present_ticks_ = 0;

  // Keys: the scan code for the text input that follows a key, or the
  // text to drop (a key that was already a keystroke, or a window key).
  uint8_t text_scan_ = 0;
  bool drop_text_ = false;

  ClockTickWait clock_wait_;

  KeyScriptPlayer script_;
  Recordings recordings_;
  SettingsKeeper settings_;
  int scale_ = 0;  // the window's whole scale as opened
  // The strip's fit to the desktop: the scale it took the window down from
  // (0: none) and the height it gave the window, which no user chose.
  int scale_before_strip_ = 0;
  int fitted_height_ = 0;
  // A window fitted before the desktop framed it (it did not say the frame
  // before): fitted again once, with the frame.
  void refit_once_framed();
  bool framed_ = false;
  int refit_tries_ = 0;
  bool quit_in_look_ = false;

  // The readout strip: the walks followed always, drawn only while shown,
  // at present time from the walk's snapshot.
  void show_strip(bool on);
  // The strip's columns on today's desktop, and its scale from `wanted`.
  StripFit strip_fit(int wanted, const WindowFrame& frame) const;
  // Picture rows kept free below the picture: captions, or notices while
  // the strip does not hold them.
  int band_rows() const;
  // Two lines of captions on a panel with half a cell's margin: a window
  // at scale 2 with them and a frame still fits 1080 rows.
  static constexpr int caption_margin = 4;
  static constexpr int caption_band_rows = 2 * 16 + 2 * caption_margin;
  void draw_strip();
  WalkReadout readout_;
  Language language_;
  StripPicture strip_;
  bool strip_due_ = false;  // its content may have changed

  WindowNotices notices_;
  bool layers_due_ = false;
  uint64_t layers_change_ms_ = 0;  // when one goes by itself; 0: none will
  std::string saved_text_;         // where the last picture went, or why not
};

}  // namespace anglestep
