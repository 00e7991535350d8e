#pragma once
// The browser: the picture on a canvas, keys from the page's key events,
// the speaker through Web Audio, real time from the page's clocks. The
// program's blocking waits sleep through ASYNCIFY, giving the page the
// processor; the page calls back in (keys, frames, audio) only while the
// program sleeps, so nothing here needs a lock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/control/hotkey_machine.h"
#include "platform/control/look_pacer.h"
#include "platform/control/look_tally.h"
#include "platform/control/pointer_hold.h"
#include "platform/control/timekeeping.h"
#include "platform/command_line/options.h"
#include "platform/text/palette.h"
#include "platform/platform.h"
#include "platform/keys/key_recorder.h"
#include "platform/keys/key_script_player.h"
#include "platform/sound/player_timer.h"
#include "platform/web/audio_feed.h"
#include "platform/web/dom_keys.h"
#include "platform/web/link_script.h"
#include "platform/web/page_marks.h"
#include "readout/angle_nudge.h"
#include "platform/web/page_bits.h"
#include "readout/labels.h"
#include "readout/walk_readout.h"

namespace anglestep {

// What the program is doing, for the page's controls and readiness signals.
enum class PageRest : int {
  running = page_rest_running,  // walking, drawing, playing
  prompt = page_rest_prompt,    // waiting for a key at a prompt: nothing changes
  paused = page_rest_paused,    // held by the pause control
};

// One thing the page's live region is to say about the walk.
struct ReadoutNews {
  std::string text;  // UTF-8
  bool kept;         // a walk's turn or its close: never replaced by a newer one
};

class WebPlatform final : public Platform, private KeyScriptTarget {
 public:
  // `program` names the edition ("anglestep-en"); `keys`, a key script from
  // the page's link, is played at the looks as a headless run plays it.
  WebPlatform(const Options& options, std::string program, KeyScript keys = {});
  ~WebPlatform() override;

  // The one instance the page's calls go to (nullptr when none runs).
  static WebPlatform* active();
  // The note log of the audio output as it stood when the last instance went.
  static std::string& last_note_log();
  // The last instance's whole run as a key script (run_script() at its end),
  // and the name a picture saved now would have had from it, so that a run
  // can still be saved once the program has ended.
  static std::string& last_run_script();
  static std::string last_picture_name();

  // At the end: waits (a little) until the sound queued so far was rendered.
  void play_out();

  bool display_available() override;
  void open_display() override;
  void close_display() override;
  void write_console(std::string_view text) override;
  void wait_for_input() override;
  uint32_t clock_ticks() override;
  void install_player_timer(PlayerTicker* ticker) override;
  void uninstall_player_timer() override;
  void set_speaker_divisor(uint16_t divisor) override;
  void set_speaker_on(bool on) override;
  void wait_a_moment() override;
  void note_started(uint16_t divisor, uint32_t sounded, uint16_t silent) override;
  void walk_began(const WalkStart& start) override;
  void walk_ended() override;
  // Going back in a lesson: the program runs again from its start, in
  // virtual time and silently, up to the hold gone back to.
  void begin_again() override;

  // ---- calls from the page ----
  int key_down(const DomKeyEvent& event);  // page_key_action_* bits
  // The picture as RGBA bytes when it changed since the last call, else nullptr.
  const uint8_t* frame_if_changed();
  // The next `frames` mono samples, -1 to 1; nullptr without audio.
  const float* render_audio(size_t frames);
  // Nothing more to sound until the speaker turns on again (and the page
  // hears of it through page_sound_wanted()).
  bool audio_quiet() const { return !audio_ || audio_->quiet(); }
  const AudioFeed* audio() const { return audio_ ? &*audio_ : nullptr; }
  // The name a picture saved now gets.
  std::string picture_name() const;
  // What of the page's own shows (page_toggle_* bits): the list of angles
  // to try (Ctrl+F2, the page's menu of them; a digit 1 to 9 types that
  // one), the halo and large step count (Ctrl+Insert), the magnifier
  // (Ctrl+Delete).
  int toggles() const {
    return (presets_shown_ ? page_toggle_presets : 0) | (hotkeys_.walk_marks_shown() ? page_toggle_walk_marks : 0) |
           (hotkeys_.magnifier_shown() ? page_toggle_magnifier : 0);
  }
  // The walks so far, as the shortest key script that gives the picture
  // shown now, for a link.
  std::string walk_script() const { return link_keys_.script(in_look_ ? looks_done() : looks_done() + 1); }
  // The run so far as a key script to download: the keys, the looks
  // between them and those up to now, so that a headless replay ends on
  // the picture the page shows now.
  std::string run_script() const;
  // The readout panel's lines (UTF-8, one a line) when they changed since
  // the last call, else nullptr; read from the walk's snapshot, at the
  // page's frames. news() then holds what the live region is to say (the
  // newest first), emptied by the call after.
  const std::string* readout_if_changed();
  const std::vector<ReadoutNews>& news() const { return news_; }
  // The text mirror's line (the text written last: the prompt and what is
  // typed at it, over as many rows as it runs, UTF-8) when it changed since the last call, else
  // nullptr; and what the page's log region is to say since the last
  // call, one a line: "p" and a prompt, "a" and the line as answered, "w"
  // and the steps of a walk that ended, "n" and a notice (why a nudge
  // typed nothing).
  const std::string* mirror_if_changed();
  std::string take_mirror_news();
  // A pointer on the picture (page_pointer_* kind, picture pixels): held
  // there, it shows the magnifier under it. True when a release made a tap
  // (the page's own: the picture takes the focus).
  bool pointer(int kind, int x, int y);
  // The layer over the picture (RGBA, transparent where the picture shows
  // through: the halo, the step count, the magnifier) when it changed
  // since the last call, else nullptr.
  const uint8_t* marks_if_changed();
  // Beside another program (the page's side-by-side view): every step of
  // a walk is looked at, and its point's pixel kept (x + 65536 y, from the
  // walk's first step), so that the page can tell where two walks part.
  void follow_steps() { follow_steps_ = true; }
  const std::vector<uint32_t>& walk_pixels() const { return walk_pixels_; }
  // Walks begun so far (a new one starts a new comparison).
  uint64_t walks_begun() const { return walks_begun_; }

 protected:
  bool look_serviced(KeyStroke& key) override;

 private:
  uint64_t now_ns() const;
  uint64_t now_us() const;
  // From the start (the cover pressed) to the end of a link's key script,
  // time is virtual: the keys play at full speed and silently, so that the
  // link opens at once on the picture it describes; then real time runs on.
  void pass_virtual_us(uint64_t us);
  void end_fast_forward();
  uint64_t now_cycles() const;
  // Timer cycles since the program's run began (again, after going back).
  uint64_t run_cycles() const { return now_cycles() - run_start_cycles_; }
  void run_due_ticks();
  // Sleeps (or, for 0, yields) and then catches up with the player ticks.
  void sleep_us(uint64_t us, bool until_key = false);
  void yield_if_frame_due();
  // Pause holds the program here until the next key; the timer runs on.
  void hold_while_paused();
  uint32_t ticks_of_day() const;
  // The timer cycle a speaker change belongs to: its tick's, or now.
  uint64_t stamp() const;
  void tell_rest(PageRest rest);
  // Ctrl+Up / Ctrl+Down: types the next angle for the user, or says why not.
  void nudge(int direction, bool finer);
  // Types for the user, as a person would.
  void type_keys(const std::string& keys);
  AnglePlace angle_place() const;
  // The link's script gives its keys at this look, if it is their time, and
  // says how many looks may pass before it must be asked again.
  int64_t play_link_script(int64_t batch);
  bool script_key(KeyStroke key) override { return push_key(key); }
  void script_break() override;
  void script_say(std::string_view caption) override;
  void script_speed(uint32_t speed) override;
  // A script with a hold is a lesson: the presenter's keys are the page's.
  bool script_presented() const override { return script_.script().holds(); }
  // PageDown / PageUp and the keys a lesson keeps from the program: true
  // when the key goes no further.
  bool lesson_took(const DomKeyEvent& event, const DomKeyMeaning& meaning);
  // A digit while the presets show: types that one (or says why not).
  bool preset_took(const DomKeyEvent& event);
  // PageUp: back to the hold before (see KeyScriptPlayer::hold_before).
  void go_back();
  // Tells the page whether the lesson holds, at which hold, and whether
  // there is one to go back to.
  void tell_lesson();
  // The looks done so far, the one the program sleeps in counted.
  uint64_t looks_done() const { return looks_.total() + looks_.pending(); }
  void script_shot(const std::string&, int) override {}  // a link's script has none

  Options options_;
  std::string program_;
  double start_ms_;             // the page's monotonic clock at the start
  bool fast_forward_ = false;
  uint64_t virtual_ns_ = 0;     // the fast-forward's time since the start
  int64_t skipped_ns_ = 0;      // real time less virtual time at the fast-forward's end
  // Going back: the replay to the hold `replay_to_` has been asked for, or runs
  // (a fast-forward that shows nothing of itself until it holds).
  bool going_back_ = false;
  bool replaying_ = false;
  size_t replay_to_ = 0;
  uint64_t run_start_cycles_ = 0;
  std::string caption_;  // the lesson's caption now (code page 437)
  double last_fast_yield_ms_ = 0;
  uint16_t speaker_divisor_ = 0;  // the speaker as the program last set it
  bool speaker_on_ = false;
  uint64_t day_offset_us_ = 0;  // local time of day at the start
  uint64_t last_yield_us_ = 0;
  uint64_t last_change_us_ = 0;  // the picture, its marks or the keys last changed
  LookPacer pacer_;
  LookTally looks_{looks_before_service_};
  HotkeyMachine hotkeys_;
  bool step_ = false;  // single step: let one look through, then hold again
  PageRest rest_ = PageRest::running;
  KeyScriptPlayer script_;
  bool script_finished_ = false;
  LinkRecorder link_keys_;
  KeyRecorder run_keys_;
  bool in_look_ = false;  // the program sleeps inside a look (not at a prompt or in a tune)
  // A program that spins on the clock sleeps until it moves on; a reading
  // long after the last one (the program did other work) is not a wait.
  ClockTickWait clock_wait_{1000000};

  PlayerTimer timer_;

  std::optional<AudioFeed> audio_;
  std::vector<float> audio_out_;
  std::vector<int16_t> audio_samples_;
  std::vector<uint8_t> rgba_;

  WalkReadout readout_;
  Language language_;
  struct PanelState {
    uint64_t walks = 0, steps = 0;
    bool walking = false, paused = false;
    uint32_t speed = 0;
    bool operator==(const PanelState&) const = default;
  };
  std::optional<PanelState> panel_state_;
  std::string panel_;
  std::vector<ReadoutNews> news_;
  size_t returns_told_ = 0;  // near returns of this walk the live region has had
  std::string text_row() const;
  uint64_t mirror_version_ = ~uint64_t{0};
  std::string mirror_;
  std::string mirror_news_;
  bool prompt_said_ = false;  // the log region had the prompt waiting now
  bool any_key_taken_ = false;
  bool lesson_held_ = false;  // the page was told the script holds
  bool presets_shown_ = false;
  bool after_walk_ = false;  // a walk ended (or the title did) and no key was taken since
  std::vector<uint8_t> presented_;  // the indices last converted for the page
  PointerHold pointer_;
  std::optional<PageMarks> marks_shown_;
  std::vector<uint8_t> marks_picture_;  // the picture the magnifier showed
  std::vector<uint8_t> marks_rgba_;
  // Lets `batch` looks pass, or one while every step is followed.
  void allow_looks(int64_t batch);
  void keep_walk_pixel();
  // Beside another program: waits until the one clock of both walks lets
  // this walk take its next step, or a key comes.
  void wait_at_gate();
  uint64_t keys_given_ = 0;  // key events from the page so far
  bool follow_steps_ = false;
  bool gated_walk_ = false;     // a walk under way beside another: every step looked at
  bool walk_followed_ = false;  // and no step of it missed
  uint64_t walks_begun_ = 0;
  std::vector<uint32_t> walk_pixels_;
  PackedPalette palette_rgba_ = packed_palette(0, 8, 16, 0xFF000000u);  // RGBA bytes
};

}  // namespace anglestep
