// The music-string parser: it answers 0 or 5 and nothing else, refuses every
// string with a character that no command takes, stops at the first fault
// (what follows is never read), queues only notes the speaker can sound, and
// leaves the settings in their ranges. A string cut at a ";" parses as its
// two halves played one after the other.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/note_player.h"

namespace {

using anglestep::Articulation;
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
         a.whole_note_ticks == b.whole_note_ticks && a.articulation == b.articulation &&
         a.background == b.background;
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
  const std::uint32_t d = e.sounded + e.silent;
  // The longest base length is a whole note at tempo 32 (4369 ticks); dots
  // add less than as much again. The shortest is a 64th at tempo 255.
  if (d < 548 / 64 || d >= 2 * (139825 / 32)) fail("a note length out of range");
  if (e.silent != 0 && e.silent != d >> 3 && e.silent != d >> 1) fail("a silent part that no articulation gives");
}

void check_settings(const MusicSettings& s) {
  if (s.octave < 0 || s.octave > 6) fail("octave out of range");
  if (s.default_length < 1 || s.default_length > 64) fail("default length out of range");
  if (s.tempo < 32 || s.tempo > 255) fail("tempo out of range");
  if (s.whole_note_ticks != 139825u / static_cast<std::uint32_t>(s.tempo)) fail("whole-note time not the tempo's");
}

bool taken_by_some_command(char c) {
  // "S" only after "M"; the other letters after "M" are commands as well.
  return std::string_view("ABCDEFGNPLOTMSabcdefgnplotms<>#+-.0123456789 \t\n,;").find(c) != std::string_view::npos;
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

  for (char c : music)
    if (!taken_by_some_command(c) && whole.result != 5) fail("a character no command takes was accepted");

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
