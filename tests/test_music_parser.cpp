// The music-string grammar: what is accepted, what it queues, what persists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/note_player.h"

namespace anglestep {
namespace {

struct Parsed {
  int result;
  std::vector<NoteEntry> entries;
};

Parsed parse(std::string_view music, MusicSettings& settings) {
  Parsed p;
  p.result = parse_music(music, settings, [&](const NoteEntry& e) { p.entries.push_back(e); });
  return p;
}

Parsed parse(std::string_view music) {
  MusicSettings defaults;
  return parse(music, defaults);
}

std::string show(const std::vector<NoteEntry>& entries) {
  std::string s;
  for (const NoteEntry& e : entries)
    s += "{" + std::to_string(e.divisor) + "," + std::to_string(e.sounded_ticks) + "," +
         std::to_string(e.silent_ticks) + "}";
  return s;
}

TEST(MusicParser, TheProgramsTwoTunes) {
  MusicSettings settings;
  const Parsed jingle = parse("l21o3cc+dd+ee-dd-c", settings);
  EXPECT_EQ(jingle.result, 0);
  std::vector<NoteEntry> want;
  for (uint16_t divisor : {2259, 2127, 2008, 1903, 1807, 1903, 2008, 2127, 2259})
    want.push_back({divisor, 49, 6});
  EXPECT_EQ(jingle.entries, want) << show(jingle.entries);
  EXPECT_EQ(settings.octave, 3);
  EXPECT_EQ(settings.default_length, 21);

  const Parsed beep = parse("o4l12d", settings);
  EXPECT_EQ(beep.result, 0);
  EXPECT_EQ(beep.entries, (std::vector<NoteEntry>{{1004, 85, 12}})) << show(beep.entries);
  EXPECT_EQ(settings.octave, 4);
  EXPECT_EQ(settings.default_length, 12);
}

// Each string starts from the defaults: octave 4, length 4, tempo 120
// (whole note 1165 ticks, a quarter 291: 255 sounded, 36 silent).
TEST(MusicParser, AcceptedStrings) {
  struct Case {
    const char* music;
    std::vector<NoteEntry> want;
  };
  const Case cases[] = {
      {"c", {{1129, 255, 36}}},
      {"C", {{1129, 255, 36}}},
      {"c8", {{1129, 127, 18}}},
      {"c 8", {{1129, 127, 18}}},
      {"c08", {{1129, 127, 18}}},
      {"c64", {{1129, 16, 2}}},
      {"c1", {{1129, 1020, 145}}},
      // Dots add d/2, then d/4, ... with integer halving.
      {"c.", {{1129, 382, 54}}},
      {"c4..", {{1129, 445, 63}}},
      {"c1......................", {{1129, 2035, 290}}},
      // Sharps and flats, with blanks allowed before them.
      {"c#", {{1063, 255, 36}}},
      {"c+", {{1063, 255, 36}}},
      {"c #8", {{1063, 127, 18}}},
      {"d-", {{1063, 255, 36}}},
      {"e-", {{951, 255, 36}}},
      {"d+", {{951, 255, 36}}},
      {"g-", {{797, 255, 36}}},
      {"a-", {{713, 255, 36}}},
      {"b-", {{638, 255, 36}}},
      {"b", {{602, 255, 36}}},
      // Octaves: the table value shifted right; ">" and "<" stop at the ends.
      {"o0c", {{18078, 255, 36}}},
      {"o0b", {{9642, 255, 36}}},
      {"o6c", {{282, 255, 36}}},
      {"o6b", {{150, 255, 36}}},
      {"o6>c", {{282, 255, 36}}},
      {"o0<c", {{18078, 255, 36}}},
      {">c<c", {{564, 255, 36}, {1129, 255, 36}}},
      // Note numbers: (n - 1) mod 12 of octave (n - 1) div 12; 0 is a pause.
      {"n1", {{18078, 255, 36}}},
      {"n49", {{1129, 255, 36}}},
      {"n84", {{150, 255, 36}}},
      {"n1.", {{18078, 382, 54}}},
      {"n0", {{36, 255, 36}}},
      {"o0n49", {{1129, 255, 36}}},
      // Pauses are split like notes, both parts silent.
      {"p", {{36, 255, 36}}},
      {"p8", {{36, 127, 18}}},
      {"p8.", {{36, 190, 27}}},
      {"l8p", {{36, 127, 18}}},
      // Articulation: 7/8, all, or about half sounded.
      {"mlc", {{1129, 291, 0}}},
      {"msc", {{1129, 146, 145}}},
      {"msmnc", {{1129, 255, 36}}},
      {"MLc", {{1129, 291, 0}}},
      // Tempo: whole note floor(139825 / tempo).
      {"t255c", {{1129, 120, 17}}},
      {"t32c", {{1129, 956, 136}}},
      // Blanks before each command, "," and ";" as separators.
      {" C , ; \t\n D ", {{1129, 255, 36}, {1004, 255, 36}}},
      {"o 3 l 21 c", {{2259, 49, 6}}},
      // A number that does not fit in 16 bits counts as missing.
      {"c70000", {{1129, 255, 36}}},
      {"c65536", {{1129, 255, 36}}},
      {"p99999999999999999999", {{36, 255, 36}}},
      {"", {}},
      {" ,;\t\n", {}},
      {"mbmf", {}},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.music);
    EXPECT_EQ(p.result, 0) << '"' << c.music << '"';
    EXPECT_EQ(p.entries, c.want) << '"' << c.music << "\" gave " << show(p.entries);
  }
}

TEST(MusicParser, RefusedStringsStopAtTheFaultWithEntriesBeforeItQueued) {
  struct Case {
    const char* music;
    size_t queued_before;
  };
  const Case cases[] = {
      // Out of range or missing numbers.
      {"o7", 0}, {"o", 0}, {"o70000", 0}, {"l0", 0}, {"l65", 0}, {"l", 0},
      {"t31", 0}, {"t256", 0}, {"t", 0}, {"t-5", 0}, {"n85", 0}, {"n", 0},
      {"c0", 0}, {"c65", 0}, {"c65535", 0}, {"p0", 0}, {"p65", 0},
      // Sharp on E or B, flat on C or F.
      {"e#", 0}, {"e+", 0}, {"b#", 0}, {"c-", 0}, {"f-", 0},
      // "M" needs N, L, S, F or B right after it.
      {"m", 0}, {"mx", 0}, {"m n", 0}, {"mt", 0},
      // Not a command.
      {"x", 0}, {"#", 0}, {".", 0}, {"8", 0}, {"c\r", 1}, {"c.8", 1},
      {"cdx", 2}, {"cde#", 2}, {"l8cc o9 c", 2},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.music);
    EXPECT_EQ(p.result, error_illegal_call) << '"' << c.music << '"';
    EXPECT_EQ(p.entries.size(), c.queued_before) << '"' << c.music << '"';
  }
}

TEST(MusicParser, SettingsPersistFromOneStringToTheNext) {
  MusicSettings settings;
  parse("l21o3cc+dd+ee-dd-c", settings);
  parse("o4l12d", settings);
  // "d" alone now sounds at octave 4, length 12.
  EXPECT_EQ(parse("d", settings).entries, (std::vector<NoteEntry>{{1004, 85, 12}}));

  // A length after a note applies to that note only.
  EXPECT_EQ(parse("d24", settings).entries, (std::vector<NoteEntry>{{1004, 42, 6}}));
  EXPECT_EQ(settings.default_length, 12);

  // Tempo, articulation and mode carry over.
  EXPECT_EQ(parse("t60msmb", settings).result, 0);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.whole_note_ticks, 2330u);
  EXPECT_EQ(settings.articulation, Articulation::staccato);
  EXPECT_TRUE(settings.background);
  EXPECT_EQ(parse("d", settings).entries, (std::vector<NoteEntry>{{1004, 97, 97}}));

  // Changes read before a fault stand.
  EXPECT_EQ(parse("o2l8mlx", settings).result, error_illegal_call);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.default_length, 8);
  EXPECT_EQ(settings.articulation, Articulation::legato);
}

}  // namespace
}  // namespace anglestep
