#include "platform/web/audio_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "platform/platform.h"

namespace anglestep {
namespace {

constexpr int rate = 48000;
constexpr size_t frames = 2048;  // per request of the output, as the page asks
constexpr uint64_t tick = cycles_per_player_tick;
constexpr uint64_t second = timer_input_hz;
constexpr uint16_t silence = 36;

struct Event {
  enum Kind { divisor, gate, note } kind;
  uint64_t cycle;
  uint16_t value;
  bool on = false;
};

// A tune as the note player sends it: the speaker on and silent, each note
// on its tick (49 ticks sounded, 6 silent), silence when idle, then off.
std::vector<Event> tune(uint64_t start, const std::vector<uint16_t>& divisors) {
  std::vector<Event> events = {{Event::divisor, start, silence}, {Event::gate, start, 0, true}};
  uint64_t at = start + tick;
  for (uint16_t d : divisors) {
    events.push_back({Event::divisor, at, d});
    events.push_back({Event::note, at, d});
    events.push_back({Event::divisor, at + 49 * tick, silence});
    at += 55 * tick;
  }
  events.push_back({Event::divisor, at, silence});
  events.push_back({Event::gate, at + 64 * tick, 0, false});
  return events;
}

// The program and the output side by side: before every request of the
// output, the program has made the changes that fall due by then.
class Session {
 public:
  explicit Session(std::vector<Event> events) : events_(std::move(events)) {}

  // Makes the changes due by `cycle` without any output running.
  void program_until(uint64_t cycle) {
    while (next_ < events_.size() && events_[next_].cycle <= cycle) push(events_[next_++]);
  }

  // The output runs from `from` until `until` (program time, in cycles).
  void output(uint64_t from, uint64_t until) {
    for (uint64_t n = 0;; ++n) {
      const uint64_t now = from + n * frames * second / rate;
      if (now >= until) break;
      program_until(now);
      std::vector<int16_t> buffer(frames);
      feed_.render(buffer.data(), frames, now);
      sound_.insert(sound_.end(), buffer.begin(), buffer.end());
    }
  }

  AudioFeed& feed() { return feed_; }
  const std::vector<int16_t>& sound() const { return sound_; }

 private:
  void push(const Event& e) {
    switch (e.kind) {
      case Event::divisor: feed_.set_divisor(e.cycle, e.value); break;
      case Event::gate: feed_.set_on(e.cycle, e.on); break;
      case Event::note: feed_.note_started(e.cycle, e.value, 49, 6); break;
    }
  }

  AudioFeed feed_{rate, false, frames};
  std::vector<Event> events_;
  size_t next_ = 0;
  std::vector<int16_t> sound_;
};

struct Note {
  long t;
  int divisor, sounded, silent;
};

std::vector<Note> notes_of(const std::string& log) {
  std::vector<Note> notes;
  std::istringstream in(log);
  std::string word;
  Note n{};
  while (in >> word >> n.t >> n.divisor >> n.sounded >> n.silent) {
    EXPECT_EQ(word, "note");
    notes.push_back(n);
  }
  return notes;
}

double loudness(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

const std::vector<uint16_t> jingle = {2259, 2127, 2008, 1903, 1807, 1903, 2008, 2127, 2259};

TEST(AudioFeed, EveryNoteSoundsAtItsOwnInstantAndLength) {
  Session s(tune(second, jingle));
  s.output(0, 3 * second);
  const std::vector<Note> notes = notes_of(s.feed().note_log());
  ASSERT_EQ(notes.size(), jingle.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].divisor, jingle[i]);
    EXPECT_EQ(notes[i].sounded, 49);
    EXPECT_EQ(notes[i].silent, 6);
    EXPECT_EQ(notes[i].t - notes[0].t, long(55 * i)) << i;
  }
  // The sound itself starts where the log says the first note does.
  const size_t at = size_t(double(notes[0].t) * tick * rate / second);
  EXPECT_LT(loudness(s.sound(), at - 1000, at - 50), 1.0);
  EXPECT_GT(loudness(s.sound(), at + 500, at + 3000), 1000.0);
  EXPECT_EQ(s.feed().pending(), 0u);
}

TEST(AudioFeed, ATuneThatBeganJustBeforeTheOutputStartedIsPlayedWhole) {
  Session s(tune(2 * second - second / 10, jingle));
  s.output(2 * second, 4 * second);
  const std::vector<Note> notes = notes_of(s.feed().note_log());
  ASSERT_EQ(notes.size(), jingle.size());
  for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].t - notes[0].t, long(55 * i)) << i;
}

TEST(AudioFeed, ATuneFromLongBeforeTheOutputStartedIsNotHeardButTheNextOneIs) {
  // The first tune plays while no output runs (the page may not sound yet);
  // the second begins when the output has just started.
  std::vector<Event> events = tune(0, jingle);
  const std::vector<Event> beep = tune(2 * second, {1004, 1004});
  events.insert(events.end(), beep.begin(), beep.end());
  Session s(events);
  s.program_until(2 * second + second / 20);
  s.output(2 * second + second / 10, 4 * second);
  const std::vector<Note> notes = notes_of(s.feed().note_log());
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].divisor, 1004);
  EXPECT_EQ(notes[1].t - notes[0].t, 55);
}

TEST(AudioFeed, WithNoOutputTheWaitingChangesStayBounded) {
  AudioFeed feed(rate, true, frames);
  for (uint64_t i = 0; i < 3 * AudioFeed::pending_limit; ++i) feed.set_divisor(i * tick, uint16_t(1000 + i % 7));
  EXPECT_EQ(feed.pending(), AudioFeed::pending_limit);
}

}  // namespace
}  // namespace anglestep

namespace anglestep {
namespace {

// The page renders ahead in uneven top-ups, holding SOUND_AHEAD queued, and
// is now and then held up: the tune's notes keep their spacing and lengths.
TEST(AudioFeed, UnevenTopUpsAndAHeldUpPageKeepEveryNoteInPlace) {
  const std::vector<Event> events = tune(second, jingle);
  AudioFeed feed(rate, false, 2048);
  const uint64_t ahead = rate / 5;
  uint64_t sent = 0;
  size_t next = 0;
  // Calls every 21 ms of program time, with three holds of 100 ms.
  for (uint64_t now = second; now < 3 * second;) {
    while (next < events.size() && events[next].cycle <= now) {
      const Event& e = events[next++];
      if (e.kind == Event::divisor) feed.set_divisor(e.cycle, e.value);
      else if (e.kind == Event::gate) feed.set_on(e.cycle, e.on);
      else feed.note_started(e.cycle, e.value, 49, 6);
    }
    const uint64_t played = (now - second) * rate / second;
    if (played + ahead > sent) {
      std::vector<int16_t> buffer(played + ahead - sent);
      feed.render(buffer.data(), buffer.size(), now);
      sent += buffer.size();
    }
    const bool hold = now > second + second / 5 && now < second + second * 7 / 10 && next % 5 == 0;
    now += hold ? second / 10 : second * 21 / 1000;
  }
  const std::vector<Note> notes = notes_of(feed.note_log());
  ASSERT_EQ(notes.size(), jingle.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].t - notes[0].t, long(55 * i)) << i;
    EXPECT_EQ(notes[i].sounded, 49) << i;
  }
  EXPECT_TRUE(feed.quiet());
}

}  // namespace
}  // namespace anglestep
