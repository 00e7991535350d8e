/*
 * Turns music strings into timed speaker entries and plays them from a timer tick. parse_music()
 * hands each note to queue_entry(), which waits for room in a ring buffer and starts the player if
 * needed; player_tick() then counts down the current part and next_part() fetches what follows.
 * The foreground and the tick share the queue and the state, so the foreground touches them under
 * PlayerLock and releases it before waiting. After a spell of idleness the player uninstalls
 * itself, and the next note installs it again.
 */
#include "console/note_player.h"

#include <algorithm>
#include <optional>

namespace anglestep {

namespace {

// Octave-0 divisors, C to B; an octave up halves them (integer shift).
constexpr uint16_t pitch_table[12] = {18078, 17016, 16070, 15225, 14463, 13559,
                                      12761, 12052, 11418, 10847, 10220, 9642};
// Player ticks in 240 seconds: a whole note at tempo t lasts this / t.
constexpr uint32_t whole_note_constant = 139825;
// Once the sounded part has this few ticks left, the foreground call returns.
constexpr uint32_t return_margin_ticks = 10;
// Idle for this many 32-tick periods, the player takes itself off the timer.
constexpr int idle_periods = 2;
constexpr int ticks_per_period = 32;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  // At the end this yields '\0' without advancing. No command or mode letter matches it, so a
  // string that stops after "M" is a fault.
  char take() { return at_end() ? '\0' : text_[pos_++]; }

  void skip_blanks() {
    while (!at_end() && is_blank(text_[pos_])) ++pos_;
  }
  void skip_blanks_and_separators() {
    while (!at_end() && (is_blank(text_[pos_]) || text_[pos_] == ',' || text_[pos_] == ';')) ++pos_;
  }

  // An unsigned decimal number after optional blanks. A number too large
  // for 16 bits is read to its end and counts as missing.
  std::optional<uint32_t> number() {
    skip_blanks();
    if (at_end() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
    uint32_t value = 0;
    bool too_large = false;
    while (!at_end() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // The digits are consumed even when the number is refused, so parsing resumes behind it.
      // With the clamp the largest intermediate value is 655369, well inside 32 bits.
      value = value * 10 + static_cast<uint32_t>(text_[pos_++] - '0');
      if (value > 0xFFFF) {
        too_large = true;
        value = 0xFFFF + 1;  // stays small enough to go on multiplying
      }
    }
    if (too_large) return std::nullopt;
    return value;
  }

  int dots() {
    int n = 0;
    while (!at_end() && text_[pos_] == '.') {
      ++pos_;
      ++n;
    }
    return n;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A length of 1 to 64 where one may stand; nullopt for a bad one, the
// default length when none is given.
std::optional<int> optional_length(MusicReader& in, const MusicSettings& settings) {
  const std::optional<uint32_t> n = in.number();
  // number() reports an oversized number as missing too, so "C70000" gets the default length while
  // "C65" is a fault.
  if (!n) return settings.default_length;
  if (*n < 1 || *n > 64) return std::nullopt;
  return static_cast<int>(*n);
}

// Splits a note into sounded and silent ticks; length must be at least 1. With 1165 ticks to the
// whole note, a dotted quarter is 291 + 145 = 436 ticks; normal articulation makes 436 >> 3 = 54
// of them silent and leaves 382 sounded. At the slowest tempo a whole note has 4369 ticks and dots
// less than double that, so the silent part fits 16 bits.
NoteEntry make_entry(uint16_t divisor, int length, int dots, const MusicSettings& settings) {
  uint32_t dot_ticks = settings.whole_note_ticks / static_cast<uint32_t>(length);
  uint32_t note_ticks = dot_ticks;
  for (int i = 0; i < dots && dot_ticks != 0; ++i) {
    dot_ticks >>= 1;
    note_ticks += dot_ticks;
  }
  uint32_t silent_ticks = 0;
  switch (settings.articulation) {
    case Articulation::normal: silent_ticks = note_ticks >> 3; break;
    case Articulation::staccato: silent_ticks = note_ticks >> 1; break;
    case Articulation::legato: silent_ticks = 0; break;
  }
  return NoteEntry{divisor, note_ticks - silent_ticks, static_cast<uint16_t>(silent_ticks)};
}

// Expects semitone 0 to 11. For A in octave 4 this gives 10847 >> 4 = 677.
uint16_t note_divisor(int semitone, int octave) {
  return static_cast<uint16_t>(pitch_table[semitone] >> octave);
}

}  // namespace

int parse_music(std::string_view music, MusicSettings& settings,
                const std::function<void(const NoteEntry&)>& queue) {
  constexpr int fault = error_illegal_call;
  MusicReader in(music);
  for (;;) {
    in.skip_blanks_and_separators();
    if (in.at_end()) return 0;
    const char command = upper(in.take());
    switch (command) {
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
        static constexpr int semitone_of[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
        int semitone = semitone_of[command - 'A'];
        in.skip_blanks();
        const char accidental = in.peek();
        if (accidental == '#' || accidental == '+') {
          in.take();
          // Refusing these sharps, and the flats of C and F below, also keeps the table index in
          // range: a raised B would be 12 and a lowered C would be -1.
          if (command == 'E' || command == 'B') return fault;
          ++semitone;
        } else if (accidental == '-') {
          in.take();
          if (command == 'C' || command == 'F') return fault;
          --semitone;
        }
        const std::optional<int> length = optional_length(in, settings);
        if (!length) return fault;
        const int dots = in.dots();
        queue(make_entry(note_divisor(semitone, settings.octave), *length, dots, settings));
        break;
      }
      case 'N': {
        const std::optional<uint32_t> n = in.number();
        if (!n || *n > 84) return fault;
        const int dots = in.dots();
        const uint16_t divisor =
            *n == 0 ? silence_divisor : note_divisor(static_cast<int>((*n - 1) % 12), static_cast<int>((*n - 1) / 12));
        queue(make_entry(divisor, settings.default_length, dots, settings));
        break;
      }
      case 'P': {
        const std::optional<int> length = optional_length(in, settings);
        if (!length) return fault;
        const int dots = in.dots();
        queue(make_entry(silence_divisor, *length, dots, settings));
        break;
      }
      case 'L': {
        const std::optional<uint32_t> n = in.number();
        if (!n || *n < 1 || *n > 64) return fault;
        settings.default_length = static_cast<int>(*n);
        break;
      }
      case 'O': {
        const std::optional<uint32_t> n = in.number();
        if (!n || *n > 6) return fault;
        settings.octave = static_cast<int>(*n);
        break;
      }
      case '>':
        // Steps past either end of the octave range stay at the limit, whereas "O7" is a fault.
        settings.octave = std::min(settings.octave + 1, 6);
        break;
      case '<':
        settings.octave = std::max(settings.octave - 1, 0);
        break;
      case 'T': {
        const std::optional<uint32_t> n = in.number();
        if (!n || *n < 32 || *n > 255) return fault;
        settings.tempo = static_cast<int>(*n);
        // The accepted tempos give 4369 ticks at 32 down to 548 at 255. Entries already queued
        // keep their lengths.
        settings.whole_note_ticks = whole_note_constant / *n;
        break;
      }
      case 'M':
        // The letter must follow directly: no blanks in between.
        switch (upper(in.take())) {
          case 'N': settings.articulation = Articulation::normal; break;
          case 'L': settings.articulation = Articulation::legato; break;
          case 'S': settings.articulation = Articulation::staccato; break;
          case 'F': settings.background = false; break;
          case 'B': settings.background = true; break;
          default: return fault;
        }
        break;
      default:
        return fault;
    }
  }
}

// ---- the player ----

namespace {

// Holds the platform's player lock: the tick sees the shared state only
// before or after a change, never in between.
class PlayerLock {
 public:
  // Must not be held across a wait, or the tick could not make the progress being waited for.
  // install() and uninstall() take no lock themselves; foreground callers hold it around them.
  explicit PlayerLock(Platform& platform) : platform_(platform) { platform_.lock_player(); }
  ~PlayerLock() { platform_.unlock_player(); }
  PlayerLock(const PlayerLock&) = delete;
  PlayerLock& operator=(const PlayerLock&) = delete;

 private:
  Platform& platform_;
};

}  // namespace

NotePlayer::NotePlayer(Frame& frame, Platform& platform) : frame_(frame), platform_(platform) {}

void NotePlayer::play_notes(std::string_view music, int location) {
  abandoned_ = false;
  const int result = parse_music(music, settings_, [this](const NoteEntry& e) { queue_entry(e); });
  // Tested before the result: after an abandoned wait the parser still runs through the rest of
  // the string with nothing being queued, and a fault found there is not reported.
  if (abandoned_) return;  // an end was requested while waiting for room
  if (result != 0) frame_.raise_error(result, location);
  // Read after the whole string is parsed, so the last MF or MB in it decides whether this call
  // waits.
  if (!settings_.background && !wait_until(&NotePlayer::nearly_done_locked)) return;
  platform_.play_returned();
}

void NotePlayer::queue_entry(const NoteEntry& e) {
  if (abandoned_) return;
  if (!wait_until(&NotePlayer::has_room_locked)) {
    abandoned_ = true;
    return;
  }
  bool starting;
  {
    PlayerLock lock(platform_);
    starting = state_ == State::not_installed;
  }
  // Only this side installs, so the state cannot change during the wait.
  if (starting && !wait_for_clock_tick()) {
    abandoned_ = true;
    return;
  }
  PlayerLock lock(platform_);
  // The state is read afresh because the idle countdown may have removed the player since the last
  // look. The room found earlier still exists, as entries are added only here.
  if (state_ == State::not_installed) {
    install();
  } else if (state_ == State::idle) {
    // Starts on the next tick, without waiting for the clock.
    state_ = State::playing;
    part_ticks_left_ = 1;
    in_sounded_part_ = false;
    pending_silent_ticks_ = 0;
  }
  // Stored under the same lock as the start above; a tick in between would find the queue empty
  // and go idle.
  queue_[write_index_] = e;
  write_index_ = (write_index_ + 1) % note_queue_capacity;
  ++count_;
}

void NotePlayer::drain() { wait_until(&NotePlayer::drained_locked); }

void NotePlayer::shut_down() {
  // Drained means idle or not installed, so the timer may still be running and has to be taken off
  // below.
  bool played_out = wait_until(&NotePlayer::drained_locked);
  if (played_out) {
    bool still_installed;
    {
      PlayerLock lock(platform_);
      still_installed = state_ != State::not_installed;
    }
    if (!still_installed) return;
    played_out = wait_for_clock_tick();
  }
  if (!played_out) {
    discard();  // an end was requested meanwhile: stop at once
    return;
  }
  PlayerLock lock(platform_);
  // The idle countdown may have got there first.
  if (state_ != State::not_installed) uninstall();
}

NotePlayer::~NotePlayer() { discard(); }

void NotePlayer::discard() {
  PlayerLock lock(platform_);
  count_ = 0;
  read_index_ = write_index_ = 0;
  if (state_ != State::not_installed) uninstall();
}

void NotePlayer::player_tick() {
  if (state_ == State::not_installed) return;
  // The zero test comes first because decrementing an unsigned zero would wrap to a huge count.
  if (state_ == State::playing && (part_ticks_left_ == 0 || --part_ticks_left_ == 0)) next_part();
  if (++ticks_into_period_ >= ticks_per_period) {
    ticks_into_period_ = 0;
    // The period counter also runs while notes play, so the first idle period may be partly used
    // up: the player comes off 32 to 63 ticks after going idle.
    if (state_ == State::idle && --idle_periods_left_ <= 0) uninstall();
  }
}

void NotePlayer::next_part() {
  for (;;) {
    // The sounded part has just ended, so its silence comes before the next entry. Legato notes
    // have none and go straight on to the queue.
    if (in_sounded_part_ && pending_silent_ticks_ != 0) {
      in_sounded_part_ = false;
      part_ticks_left_ = pending_silent_ticks_;
      pending_silent_ticks_ = 0;
      send_divisor(silence_divisor);
    } else if (count_ > 0) {
      const NoteEntry e = queue_[read_index_];
      read_index_ = (read_index_ + 1) % note_queue_capacity;
      --count_;
      in_sounded_part_ = true;
      part_ticks_left_ = e.sounded_ticks;
      pending_silent_ticks_ = e.silent_ticks;
      send_divisor(e.divisor);
      platform_.note_started(e.divisor, e.sounded_ticks, e.silent_ticks);
    } else {
      in_sounded_part_ = false;
      part_ticks_left_ = 0;
      send_divisor(silence_divisor);
      state_ = State::idle;
      idle_periods_left_ = idle_periods;
      return;
    }
    if (part_ticks_left_ != 0) return;  // an empty part ends at once
  }
}

void NotePlayer::install() {
  state_ = State::playing;
  part_ticks_left_ = 1;  // the first entry starts on the first tick
  in_sounded_part_ = false;
  pending_silent_ticks_ = 0;
  ticks_into_period_ = 0;
  // The silence divisor is set before the speaker goes on, so no earlier pitch is heard, and the
  // timer is installed last, when the state is ready for a tick.
  send_divisor(silence_divisor);
  platform_.set_speaker_on(true);
  platform_.install_player_timer(this);
}

void NotePlayer::uninstall() {
  // Reached from player_tick() as well as from the foreground. The queue is left as it is;
  // discard() empties it first.
  state_ = State::not_installed;
  part_ticks_left_ = 0;
  in_sounded_part_ = false;
  pending_silent_ticks_ = 0;
  platform_.set_speaker_on(false);
  platform_.uninstall_player_timer();
}

void NotePlayer::send_divisor(uint16_t divisor) {
  // The timer cannot be programmed faster than the silence divisor.
  platform_.set_speaker_divisor(std::max(divisor, silence_divisor));
}

bool NotePlayer::drained_locked() const { return state_ != State::playing; }

bool NotePlayer::has_room_locked() const { return count_ < note_queue_capacity; }

bool NotePlayer::nearly_done_locked() const {
  // For a last note with 382 sounded ticks this holds once 372 have passed. The remaining 10 and
  // the silent part play on after play_notes() returns.
  return count_ == 0 &&
         (state_ != State::playing || !in_sounded_part_ || part_ticks_left_ <= return_margin_ticks);
}

bool NotePlayer::wait_until(bool (NotePlayer::*done)() const) {
  for (;;) {
    {
      PlayerLock lock(platform_);
      // The condition is tested before the quit request, so a wait that is already satisfied
      // succeeds even when an end is pending. The predicate runs under the lock and must not take
      // it again.
      if ((this->*done)()) return true;
    }
    platform_.wait_a_moment();
    if (platform_.quit_requested()) return false;
  }
}

bool NotePlayer::wait_for_clock_tick() {
  const uint32_t start_ticks = platform_.clock_ticks();
  do {
    platform_.wait_a_moment();
    if (platform_.quit_requested()) return false;
  } while (platform_.clock_ticks() == start_ticks);
  return true;
}

}  // namespace anglestep
