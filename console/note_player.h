#pragma once
// The note player: music strings, the 32-entry note queue, and the player
// tick that sounds the queue on the speaker.

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/start_and_end.h"
#include "platform/platform.h"

namespace anglestep {

struct NoteEntry {
  uint16_t divisor = 0;   // channel 2 divisor of the sounded part
  uint32_t sounded_ticks = 0;
  uint16_t silent_ticks = 0;
  bool operator==(const NoteEntry&) const = default;
};

enum class Articulation { normal, legato, staccato };

// Settings that persist from one music string to the next.
struct MusicSettings {
  int octave = 4;
  int default_length = 4;
  int tempo = 120;
  uint32_t whole_note_ticks = 1165;  // floor(139825 / tempo)
  Articulation articulation = Articulation::normal;
  bool background = false;
};

inline constexpr uint16_t silence_divisor = 36;
inline constexpr int note_queue_capacity = 32;

// Reads a music string left to right, calling `queue` for every note or
// pause as soon as it is read. Returns 0, or 5 at the first fault (entries
// queued before it stand).
int parse_music(std::string_view music, MusicSettings& settings,
                const std::function<void(const NoteEntry&)>& queue);

class NotePlayer final : public PlayerTicker {
 public:
  NotePlayer(Frame& frame, Platform& platform);
  // The platform's timer must not tick a player that is gone.
  ~NotePlayer();
  NotePlayer(const NotePlayer&) = delete;
  NotePlayer& operator=(const NotePlayer&) = delete;

  void play_notes(std::string_view music, int location);
  // Waits until every queued note, silent parts included, has played.
  void drain();
  // End of the run: drain, then uninstall (after the next clock tick).
  void shut_down();
  // Ending promptly from outside: the queue is dropped, the speaker stops.
  void discard();

  void player_tick() override;

  const MusicSettings& settings() const { return settings_; }
  bool installed() const { return state_ != State::not_installed; }

 private:
  enum class State { not_installed, idle, playing };
  void queue_entry(const NoteEntry& e);
  void install();
  void uninstall();
  bool drained_locked() const;
  bool has_room_locked() const;
  // The foreground return point: the last queued entry has started and its
  // part now sounding has at most 10 ticks left (or only silence is left).
  bool nearly_done_locked() const;
  // Loops on wait_a_moment() until `done` holds (read under the lock);
  // false when an end was requested instead.
  bool wait_until(bool (NotePlayer::*done)() const);
  // Waits for the next change of the time-of-day count; false likewise.
  bool wait_for_clock_tick();
  void send_divisor(uint16_t divisor);
  // Moves on at the end of a part: the silent part, the next entry, or idle.
  void next_part();

  Frame& frame_;
  Platform& platform_;
  MusicSettings settings_;
  NoteEntry queue_[note_queue_capacity];
  int count_ = 0;
  int read_index_ = 0;
  int write_index_ = 0;
  uint32_t part_ticks_left_ = 0;      // of the part now playing
  uint16_t pending_silent_ticks_ = 0;  // of the note now playing
  bool in_sounded_part_ = false;
  int ticks_into_period_ = 0;         // counts 32 player ticks
  int idle_periods_left_ = 0;
  State state_ = State::not_installed;
  bool abandoned_ = false;       // an end was requested while play_notes waited
};

}  // namespace anglestep
