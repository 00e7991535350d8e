#pragma once
// Two programs side by side in one window: the window's thread owns SDL,
// hands the keys to the side that has the keyboard (or to both, linked),
// and presents both pictures at one scale, each at the same step of its
// walk while both walk (StepGate); each program runs on a thread of its own
// over a PairedSide. A band under the pictures shows who has the keyboard,
// and a line under it a lesson's caption and when the two walks parted.

#include <SDL.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line/options.h"
#include "platform/compare/keyboard_focus.h"
#include "platform/compare/paired_side.h"
#include "platform/compare/side_recorder.h"
#include "platform/compare/step_gate.h"
#include "platform/control/hotkey_machine.h"
#include "platform/keys/key_script_player.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/text/palette.h"

namespace anglestep {

class SdlCompareWindow {
 public:
  // Throws std::runtime_error with the one line to say when there is no
  // display, the two pictures do not fit it at 1x, or the script is bad.
  SdlCompareWindow(const Options& options, std::string title);
  ~SdlCompareWindow();

  // Runs `program` on each side until both have ended or the window
  // closes; the left's status, or the right's when the left's is 0.
  int run(const std::function<int(Platform&, Side)>& program);
  // Writes --record-keys; false when it could not be (said on standard error).
  bool finish_outputs();

  // For tests: called at every present (the window presents when a
  // picture changed) with each side's step count, and
  // whether it walks, as the pictures shown hold them.
  struct Present {
    uint64_t steps[2];
    bool walking[2];
    bool settled;  // both walks were at the gate
  };
  std::function<void(const Present&)> on_present;
  // The pictures of the last present, side by side (for tests).
  const std::vector<uint8_t>& shown() const { return shown_; }
  KeyboardSide keyboard() const { return keyboard_; }
  SDL_Window* window() const { return window_; }

  // The band's line of text, as shown (for tests): palette indices,
  // 1280 x 16.
  const std::vector<uint8_t>& band_text() const { return band_text_; }

  // Usable width and height the window needs at scale 1: the pictures, the
  // keyboard's band and a line of text.
  static constexpr int keyboard_band_height = 8;
  static constexpr int text_line_height = 16;
  static constexpr int band_height = keyboard_band_height + text_line_height;
  static constexpr int needed_width = 2 * 640;
  static constexpr int needed_height = 480 + band_height;

 private:
  class ScriptTyper;
  class SideSpeaker;
  void handle(const SDL_Event& event);
  void key_down(const SDL_KeyboardEvent& key);
  void text_input(const char* utf8);
  void give(KeyStroke key);
  // Hands the keys and breaks gathered to their sides.
  void deliver();
  struct Given {
    Side side;
    bool is_break;
    KeyStroke key;
  };
  std::vector<Given> pending_;
  bool gets_keys(Side side) const;
  void present();
  void feed_script();
  // A lesson (a script with holds) is playing: the keys stay out of it.
  bool lesson_playing() const;
  // The looks the script counts, on the window's clock at the script's speed.
  uint64_t script_looks(uint64_t cycles) const;
  void set_speed(uint32_t speed);
  // The caption and "apart after N steps" as the band's line shows them;
  // true when that changed.
  bool draw_band_text();

  Options options_;
  std::string title_;
  StepGate gate_;
  SharedApartWatch apart_;
  // Both sides' speakers on one device, their sound added: each program
  // is heard as it would be alone, whoever has the keyboard.
  SdlAudio audio_;
  std::array<std::unique_ptr<SideSpeaker>, 2> speakers_;
  std::array<std::unique_ptr<PairedSide>, 2> sides_;
  HotkeyMachine hotkeys_;
  KeyboardSide keyboard_ = KeyboardSide::left;
  SDL_Window* window_ = nullptr;
  int scale_ = 1;
  std::vector<uint8_t> shown_;
  std::vector<uint32_t> converted_;  // one row
  uint8_t text_scan_ = 0;
  bool drop_text_ = false;
  bool closed_ = false;
  // The window shows all there is to show: no picture, band or exposure new.
  bool shown_all_ = false;
  KeyboardSide shown_keyboard_ = KeyboardSide::left;
  // Where the pictures are in the window, and at what scale.
  int shown_left_ = 0, shown_top_ = 0, shown_scale_ = 1;
  // A tap: a press let go within 300 ms without moving gives that picture
  // the keyboard.
  bool pressed_ = false;
  bool moved_away_ = false;
  int press_x_ = 0, press_y_ = 0;
  uint32_t press_ms_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_advance_;
  KeyScriptPlayer script_;
  uint32_t script_speed_ = 0;  // looks a second, as the script set it
  uint64_t speed_since_cycles_ = 0, looks_at_speed_change_ = 0;
  std::string caption_;  // code page 437
  std::optional<uint64_t> shown_apart_;
  std::string shown_caption_;
  bool band_text_drawn_ = false;
  std::vector<uint8_t> band_text_;
  uint64_t cycles_now() const;
  // --record-keys: what went to which side.
  std::unique_ptr<SideRecorder> recorder_;
};

}  // namespace anglestep
