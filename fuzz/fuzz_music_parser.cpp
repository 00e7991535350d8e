// The music-string parser: it answers 0 or 5 and nothing else, refuses
// exactly the strings the grammar refuses, stops at the first fault
// (what follows is never read), queues only notes the speaker can sound, and
// leaves the settings in their ranges. A string cut at a ";" parses as its
// two halves played one after the other.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/note_player.h"

namespace {

using anglestep::MusicSettings;
using anglestep::NoteEntry;

constexpr std::uint16_t octave_0[12] = {18078, 17016, 16070, 15225, 14463, 13559,
                                        12761, 12052, 11418, 10847, 10220, 9642};

struct Parsed {
  int result = 0;
  std::vector<NoteEntry> entries;
};

std::string_view music_of_the_failure;

[[noreturn]] void fail(const char* what) {
  const std::string_view m = music_of_the_failure;
  std::fprintf(stderr, "parse_music property failed: %s\n  music (%zu bytes): \"%.*s\"\n", what, m.size(),
               static_cast<int>(m.size() > 200 ? 200 : m.size()), m.data());
  std::abort();
}

Parsed parse(std::string_view music, MusicSettings& settings) {
  Parsed p;
  p.result = anglestep::parse_music(music, settings, [&](const NoteEntry& e) { p.entries.push_back(e); });
  return p;
}

bool same_settings(const MusicSettings& a, const MusicSettings& b) {
  return a.octave == b.octave && a.default_length == b.default_length && a.tempo == b.tempo &&
         a.whole_note_ticks == b.whole_note_ticks && a.articulation == b.articulation && a.background == b.background;
}

bool pitch_of_some_note(std::uint16_t divisor) {
  if (divisor == anglestep::silence_divisor) return true;
  for (std::uint16_t d : octave_0)
    for (int octave = 0; octave <= 6; ++octave)
      if (divisor == d >> octave) return true;
  return false;
}

void check_entry(const NoteEntry& e) {
  if (!pitch_of_some_note(e.divisor)) fail("a divisor that is neither a note nor the silence");
  const std::uint32_t d = e.sounded_ticks + e.silent_ticks;
  // The longest base length is a whole note at tempo 32 (4369 ticks); dots
  // add less than as much again. The shortest is a 64th at tempo 255.
  if (d < 548 / 64 || d >= 2 * (139825 / 32)) fail("a note length out of range");
  if (e.silent_ticks != 0 && e.silent_ticks != d >> 3 && e.silent_ticks != d >> 1) fail("a silent part that no articulation gives");
}

void check_settings(const MusicSettings& s) {
  if (s.octave < 0 || s.octave > 6) fail("octave out of range");
  if (s.default_length < 1 || s.default_length > 64) fail("default length out of range");
  if (s.tempo < 32 || s.tempo > 255) fail("tempo out of range");
  if (s.whole_note_ticks != 139825u / static_cast<std::uint32_t>(s.tempo)) fail("whole-note time not the tempo's");
}

// What a music string must give, read by the grammar alone: refused or not,
// and how many notes and pauses come before the end or the fault.
struct Expected {
  bool refused = false;
  std::size_t queued = 0;
};

Expected by_the_grammar(std::string_view music) {
  Expected x;
  std::size_t i = 0;
  auto blank = [&](std::size_t at) {
    return at < music.size() && (music[at] == ' ' || music[at] == '\t' || music[at] == '\n');
  };
  // A number, blanks before it allowed; -1 when missing (none, or beyond 16 bits).
  auto number = [&]() -> long {
    while (blank(i)) ++i;
    long n = -1;
    for (; i < music.size() && music[i] >= '0' && music[i] <= '9'; ++i) {
      n = std::min(100000L, std::max(n, 0L) * 10 + (music[i] - '0'));
    }
    return n > 65535 ? -1 : n;
  };
  auto dots = [&] {
    while (i < music.size() && music[i] == '.') ++i;
  };
  auto refuse = [&] {
    x.refused = true;
    return x;
  };
  for (;;) {
    while (i < music.size() && (blank(i) || music[i] == ',' || music[i] == ';')) ++i;
    if (i == music.size()) return x;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
    if (c >= 'A' && c <= 'G') {
      while (blank(i)) ++i;
      if (i < music.size() && (music[i] == '#' || music[i] == '+')) {
        if (c == 'E' || c == 'B') return refuse();
        ++i;
      } else if (i < music.size() && music[i] == '-') {
        if (c == 'C' || c == 'F') return refuse();
        ++i;
      }
      const long length = number();
      if (length == 0 || length > 64) return refuse();
      dots();
      ++x.queued;
    } else if (c == 'N' || c == 'P') {
      const long n = number();
      if (c == 'N' ? n < 0 || n > 84 : n == 0 || n > 64) return refuse();
      dots();
      ++x.queued;
    } else if (c == 'L' || c == 'O' || c == 'T') {
      const long n = number();
      const long low = c == 'T' ? 32 : c == 'L' ? 1 : 0, high = c == 'T' ? 255 : c == 'L' ? 64 : 6;
      if (n < low || n > high) return refuse();
    } else if (c == 'M') {
      const char m = i < music.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++]))) : '\0';
      if (m == '\0' || std::string_view("NLSFB").find(m) == std::string_view::npos) return refuse();
    } else if (c != '<' && c != '>') {
      return refuse();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view music(reinterpret_cast<const char*>(data), size);
  music_of_the_failure = music;

  MusicSettings settings;
  const Parsed whole = parse(music, settings);
  if (whole.result != 0 && whole.result != 5) fail("a result other than 0 or 5");
  for (const NoteEntry& e : whole.entries) check_entry(e);
  check_settings(settings);

  const Expected expected = by_the_grammar(music);
  if ((whole.result == 5) != expected.refused) {
    fail(expected.refused ? "a string the grammar refuses was accepted" : "a string the grammar takes was refused");
  }
  if (whole.entries.size() != expected.queued) fail("not as many entries as notes and pauses before the end or fault");

  if (whole.result == 5) {
    // Stopped at the fault: nothing after it is read or queued.
    const std::string longer = std::string(music) + ";l8o2t200mlc.d#8";
    MusicSettings again;
    const Parsed more = parse(longer, again);
    if (more.result != 5 || more.entries != whole.entries || !same_settings(again, settings)) {
      fail("text after a fault changed what was played");
    }
  }

  const std::size_t cut = music.find(';');
  if (cut != std::string_view::npos) {
    MusicSettings halves;
    const Parsed first = parse(music.substr(0, cut), halves);
    Parsed both = first;
    if (first.result == 0) {
      Parsed second = parse(music.substr(cut + 1), halves);
      both.result = second.result;
      both.entries.insert(both.entries.end(), second.entries.begin(), second.entries.end());
    }
    if (both.result != whole.result || both.entries != whole.entries || !same_settings(halves, settings)) {
      fail("a string cut at \";\" does not play as its two halves");
    }
  }
  return 0;
}
