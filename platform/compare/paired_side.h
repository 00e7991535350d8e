#pragma once
// One of two programs side by side in a window, as the program sees its
// machine: real time, keys handed over by the window's thread, its walk
// paced by the pair's one clock (StepGate). It owns no window and no sound
// device: the window's thread presents its picture while it is held at a
// look or a wait (picture_lock() is its own while its program runs), and
// its speaker is the window's (a PairedSpeaker); with none its note
// player's ticks run from the clock, silent.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/compare/apart_watch.h"
#include "platform/compare/sides.h"
#include "platform/compare/step_gate.h"
#include "platform/control/look_pacer.h"
#include "platform/control/look_tally.h"
#include "platform/platform.h"
#include "platform/sound/player_timer.h"

namespace anglestep {

// A side's speaker on the window's sound device: its note player's ticks
// run from the device (or, with none, from run_owed_ticks()).
class PairedSpeaker {
 public:
  virtual void install(PlayerTicker* ticker, uint64_t now_cycles) = 0;
  virtual void uninstall() = 0;
  virtual void set_divisor(uint16_t divisor) = 0;
  virtual void set_on(bool on) = 0;
  // Excludes the ticks while held.
  virtual void lock() = 0;
  virtual void unlock() = 0;
  virtual void run_owed_ticks(uint64_t now_cycles) = 0;

 protected:
  ~PairedSpeaker() = default;
};

class PairedSide final : public Platform {
 public:
  // `speed`: the looks a second outside a walk (the walk goes by the gate);
  // `apart`: told the points of its walks until the pair parts.
  PairedSide(Side side, StepGate& gate, uint32_t speed, SharedApartWatch& apart);
  ~PairedSide() override;

  // Runs `program` on this side (from its own thread) with the picture
  // lock held while it runs; its exit status.
  int run(const std::function<int(Platform&)>& program);

  // Before run(): the speaker it sounds on (none: silent).
  void use_speaker(PairedSpeaker* speaker) { speaker_ = speaker; }
  // From the window's thread: a keystroke, the break, the end.
  void give_key(KeyStroke key);
  void give_break();
  void end();
  // Held while the program runs between looks and waits: the window's
  // thread takes it to read the picture.
  std::mutex& picture_lock() { return picture_mutex_; }
  bool display_open() const { return display_open_; }
  // Whether the picture changed since the last call (with picture_lock()).
  bool take_picture_changed() {
    const bool changed = picture_changed_;
    picture_changed_ = false;
    return changed;
  }
  bool ended() const { return ended_; }

  bool display_available() override { return true; }
  void open_display() override { display_open_ = true; }
  void close_display() override { display_open_ = false; }
  void write_console(std::string_view text) override;
  void wait_for_input() override;
  uint32_t clock_ticks() override;
  void install_player_timer(PlayerTicker* ticker) override;
  void uninstall_player_timer() override;
  void set_speaker_divisor(uint16_t divisor) override;
  void set_speaker_on(bool on) override;
  void lock_player() override;
  void unlock_player() override;
  void wait_a_moment() override;
  void walk_began(const WalkStart& start) override;
  void walk_ended() override;

 protected:
  bool look_serviced(KeyStroke& key) override;

 private:
  uint64_t counter() const;
  uint64_t cycles_now() const;
  // Takes what the window's thread handed over; true when a key waits.
  bool take_inbox();
  bool inbox_waiting() const;
  // Lets go of the picture while it sleeps `how_long` or until a key comes.
  void sleep(std::chrono::milliseconds how_long);
  void due_work();
  // The walk's points go to the pair's watch: one a look, in batches.
  void keep_point();
  void hand_points();

  Side side_;
  StepGate& gate_;
  SharedApartWatch& apart_;
  // While the pair has not parted, the walk is serviced at every step (its
  // point kept) and the gate's steps are taken one look at a time.
  bool watching_ = false;
  uint64_t granted_ = 0;
  std::vector<SharedApartWatch::Point> points_;
  uint64_t counter_base_;
  LookPacer pacer_;
  LookTally looks_{looks_before_service_};
  PlayerTimer timer_;
  PairedSpeaker* speaker_ = nullptr;
  bool walking_ = false;
  std::atomic<bool> display_open_{false};
  std::atomic<bool> ended_{false};

  std::mutex picture_mutex_;
  mutable std::mutex inbox_mutex_;
  std::condition_variable inbox_changed_;
  std::vector<KeyStroke> inbox_;
  bool break_given_ = false;
  bool end_given_ = false;
  // Whether any of the three is there, readable without inbox_mutex_: the
  // gate asks while it holds its own lock, and a key is given holding
  // inbox_mutex_ and then the gate's.
  std::atomic<bool> inbox_full_{false};
  uint32_t last_clock_ = 0;
  bool clock_read_ = false;
};

}  // namespace anglestep
