/*
 * Checks the mapping from key names and modifiers to BIOS character and scan pairs, the reverse
 * mapping from a character to the key that types it, and the code page 437 and UTF-8 conversions.
 * The named-key tests are tables handed to one helper, which looks up each row and compares both
 * halves of the pair, or expects no keystroke at all. The reverse lookup is checked against fixed
 * pairs and then against the named lookup, so the two directions cannot drift apart for letters.
 * The text tests need no keyboard code and share no state with the others.
 */
#include "platform/keys/bios_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace anglestep {
namespace {

// The three flags are given by position: shift, ctrl, alt. The rows that build KeyModifiers inline
// depend on the same order.
constexpr KeyModifiers plain{};
constexpr KeyModifiers shift{true, false, false};
constexpr KeyModifiers ctrl{false, true, false};
constexpr KeyModifiers alt{false, false, true};

struct KeyCase {
  std::string name;
  KeyModifiers mods;
  int character;  // -1: the combination gives nothing
  int scan;
};

// Names a row in failure messages, such as "ctrl+left", because the reported line lies in the
// shared helper and would not tell which row failed.
std::string describe(const KeyCase& c) {
  std::string s;
  if (c.mods.shift) s += "shift+";
  if (c.mods.ctrl) s += "ctrl+";
  if (c.mods.alt) s += "alt+";
  return s + c.name;
}

// A negative character expects an empty result and leaves the scan column unread. A character of 0
// is different: it expects a real keystroke that carries no character, such as an arrow key.
void expect_keys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    const std::optional<KeyStroke> k = bios_keystroke(c.name, c.mods);
    if (c.character < 0) {
      EXPECT_FALSE(k.has_value()) << describe(c);
      continue;
    }
    // Must come before the dereferences below. When it fails it leaves this helper, so the later
    // rows of the same table go unchecked.
    ASSERT_TRUE(k.has_value()) << describe(c);
    EXPECT_EQ(k->character, c.character) << describe(c);
    EXPECT_EQ(k->scan, c.scan) << describe(c);
  }
}

TEST(BiosKeystroke, PlainKeys) {
  expect_keys({
      {"space", plain, 0x20, 0x39},
      {"x", plain, 'x', 0x2D},
      {"X", plain, 'x', 0x2D},  // names ignore case
      {"a", plain, 'a', 0x1E},
      {"q", plain, 'q', 0x10},
      {"m", plain, 'm', 0x32},
      {"1", plain, '1', 0x02},
      {"0", plain, '0', 0x0B},
      {"enter", plain, 0x0D, 0x1C},
      {"ENTER", plain, 0x0D, 0x1C},
      {"esc", plain, 0x1B, 0x01},
      {"backspace", plain, 0x08, 0x0E},
      {"tab", plain, 0x09, 0x0F},
      {"-", plain, '-', 0x0C},
      {"=", plain, '=', 0x0D},
      {"\\", plain, '\\', 0x2B},
      {"'", plain, '\'', 0x28},
      {"`", plain, '`', 0x29},
      {"/", plain, '/', 0x35},
  });
}

// These keys give character 0 and are told apart by scan alone. Shift leaves the code as it is,
// while Alt adds 0x50 in these rows: left goes from 0x4B to 0x9B and insert from 0x52 to 0xA2. The
// Ctrl codes follow no single offset, so they need a table of their own.
TEST(BiosKeystroke, GreyKeysReportAsTheKeypad) {
  expect_keys({
      {"left", plain, 0, 0x4B},     {"right", plain, 0, 0x4D},  {"up", plain, 0, 0x48},
      {"down", plain, 0, 0x50},     {"home", plain, 0, 0x47},   {"end", plain, 0, 0x4F},
      {"pgup", plain, 0, 0x49},     {"pgdn", plain, 0, 0x51},   {"insert", plain, 0, 0x52},
      {"delete", plain, 0, 0x53},   {"left", shift, 0, 0x4B},   {"left", ctrl, 0, 0x73},
      {"right", ctrl, 0, 0x74},     {"home", ctrl, 0, 0x77},    {"up", ctrl, 0, 0x8D},
      {"pgup", ctrl, 0, 0x84},      {"delete", ctrl, 0, 0x93},  {"left", alt, 0, 0x9B},
      {"down", alt, 0, 0xA0},       {"insert", alt, 0, 0xA2},
  });
}

// F1 to F10 are consecutive within each modifier, so plain F10 is 0x3B + 9 = 0x44. F11 and F12 sit
// in a separate block from 0x85, two codes per modifier. The last row holds the name parser to 1
// to 12 without a leading zero.
TEST(BiosKeystroke, FunctionKeys) {
  expect_keys({
      {"f1", plain, 0, 0x3B},  {"F10", plain, 0, 0x44}, {"f11", plain, 0, 0x85}, {"f12", plain, 0, 0x86},
      {"f1", shift, 0, 0x54},  {"f10", shift, 0, 0x5D}, {"f11", shift, 0, 0x87}, {"f12", shift, 0, 0x88},
      {"f1", ctrl, 0, 0x5E},   {"f10", ctrl, 0, 0x67},  {"f11", ctrl, 0, 0x89},  {"f12", ctrl, 0, 0x8A},
      {"f1", alt, 0, 0x68},    {"f10", alt, 0, 0x71},   {"f11", alt, 0, 0x8B},   {"f12", alt, 0, 0x8C},
      {"f0", plain, -1, 0},    {"f13", plain, -1, 0},   {"f01", plain, -1, 0},
  });
}

// Ctrl with a letter keeps the low five bits, so 'c' (0x63) gives 0x03, and the scan stays that of
// the key. Alt clears the character, and on the digit row it also adds 0x76 to the scan: "1" goes
// from 0x02 to 0x78. Ctrl+2 gives character 0 and is still a keystroke, so callers must test the
// optional and not the character.
TEST(BiosKeystroke, Modifiers) {
  expect_keys({
      {"x", shift, 'X', 0x2D},
      {"2", shift, '@', 0x03},
      {"0", shift, ')', 0x0B},
      {"-", shift, '_', 0x0C},
      {";", shift, ':', 0x27},
      {"'", shift, '"', 0x28},
      {"c", ctrl, 0x03, 0x2E},  // Ctrl+C is an ordinary key
      {"a", ctrl, 0x01, 0x1E},
      {"z", ctrl, 0x1A, 0x2C},
      {"c", KeyModifiers{true, true, false}, 0x03, 0x2E},  // Ctrl wins over Shift
      {"2", ctrl, 0x00, 0x03},
      {"6", ctrl, 0x1E, 0x07},
      {"[", ctrl, 0x1B, 0x1A},
      {"x", alt, 0x00, 0x2D},
      {"x", KeyModifiers{true, true, true}, 0x00, 0x2D},  // Alt wins over both
      {"1", alt, 0x00, 0x78},
      {"0", alt, 0x00, 0x81},
      {"=", alt, 0x00, 0x83},
      {"enter", shift, 0x0D, 0x1C},
      {"enter", ctrl, 0x0A, 0x1C},
      {"enter", alt, 0x00, 0x1C},
      {"backspace", ctrl, 0x7F, 0x0E},
      {"tab", shift, 0x00, 0x0F},
      {"tab", ctrl, 0x00, 0x94},
      {"tab", alt, 0x00, 0xA5},
      {"esc", alt, 0x00, 0x01},
      {"space", shift, 0x20, 0x39},
  });
}

// The empty name and near misses such as "escape" for "esc" must not match. Ctrl on the digit row
// works for 2 and 6 but not for 1.
TEST(BiosKeystroke, NothingForUnknownNamesAndDeadCombinations) {
  expect_keys({
      {"", plain, -1, 0},
      {"xx", plain, -1, 0},
      {"escape", plain, -1, 0},
      {"break", ctrl, -1, 0},  // never a keystroke: the keyboard handler takes it
      {"shift", plain, -1, 0},
      {"1", ctrl, -1, 0},
      {"=", ctrl, -1, 0},
      {";", ctrl, -1, 0},
      {"delete", KeyModifiers{false, true, true}, -1, 0},  // restarts the machine
  });
}

// Where several keys give one character, the row fixes which is reported. 0x08, 0x0D and 0x1B go
// to their own keys, not to Ctrl with a letter or bracket, but 0x0A goes to J (0x24) and not to
// Ctrl+Enter (0x1C). Characters from 0x80 up in the table have scan 0.
TEST(BiosKeystrokeForCharacter, TheKeyThatTypesIt) {
  struct Case {
    int c, character, scan;
  };
  const std::vector<Case> cases = {
      {'x', 'x', 0x2D},    {'X', 'X', 0x2D},    {' ', 0x20, 0x39},  {'5', '5', 0x06},
      {'%', '%', 0x06},    {'.', '.', 0x34},    {'?', '?', 0x35},   {'"', '"', 0x28},
      {'~', '~', 0x29},    {'|', '|', 0x2B},    {'_', '_', 0x0C},   {'+', '+', 0x0D},
      {0x0D, 0x0D, 0x1C},  {0x1B, 0x1B, 0x01},  {0x08, 0x08, 0x0E}, {0x09, 0x09, 0x0F},
      {0x01, 0x01, 0x1E},  {0x03, 0x03, 0x2E},  {0x0A, 0x0A, 0x24}, {0x1A, 0x1A, 0x2C},
      {0x7F, 0x7F, 0x0E},  {0x00, 0x00, 0x03},  {0xF8, 0xF8, 0x00}, {0x80, 0x80, 0x00},
      {0xE0, 0xE0, 0x00},  {0xFF, 0xFF, 0x00},
  };
  for (const Case& c : cases) {
    const KeyStroke k = bios_keystroke_for_character(static_cast<uint8_t>(c.c));
    EXPECT_EQ(k.character, c.character) << "character " << c.c;
    EXPECT_EQ(k.scan, c.scan) << "character " << c.c;
  }
}

TEST(BiosKeystrokeForCharacter, AgreesWithTheNamedKeys) {
  // Every printable character is typed by some key, and by the same pair
  // that key gives by name.
  for (int c = 0x20; c <= 0x7E; ++c) {
    const KeyStroke k = bios_keystroke_for_character(static_cast<uint8_t>(c));
    EXPECT_EQ(k.character, c);
    // Scan 0 marks a character that no key types, as with 0xF8 above, so it must not turn up in
    // the printable range.
    EXPECT_NE(k.scan, 0) << "character " << c;
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    const KeyStroke k = bios_keystroke_for_character(static_cast<uint8_t>(c));
    const KeyStroke named = *bios_keystroke(std::string(1, c), plain);
    EXPECT_EQ(k.scan, named.scan) << c;
  }
}

TEST(Cp437, RoundTrips) {
  struct Case {
    char32_t unicode;
    uint8_t byte;
  };
  const std::vector<Case> cases = {
      {U'\u00B0', 0xF8},  // degree sign
      {U'\u00C7', 0x80}, {U'\u00E9', 0x82}, {U'\u00FC', 0x81}, {U'\u20A7', 0x9E}, {U'\u2591', 0xB0},
      {U'\u2500', 0xC4}, {U'\u03B1', 0xE0}, {U'\u00DF', 0xE1}, {U'\u00B5', 0xE6}, {U'\u221A', 0xFB},
      {U'\u25A0', 0xFE}, {U'\u00A0', 0xFF}, {U' ', 0x20},      {U'A', 0x41},      {U'~', 0x7E},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_from_unicode(c.unicode), std::optional<uint8_t>(c.byte)) << std::hex << uint32_t(c.unicode);
    EXPECT_EQ(unicode_from_cp437(c.byte), c.unicode) << std::hex << int(c.byte);
  }
  // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would never
  // end.
  for (int b = 0x20; b <= 0xFF; ++b) {
    // U+007F has no byte in this mapping, as the next test expects, so 0x7F cannot make the round
    // trip.
    if (b == 0x7F) continue;
    EXPECT_EQ(cp437_from_unicode(unicode_from_cp437(static_cast<uint8_t>(b))), std::optional<uint8_t>(b)) << b;
  }
}

// Lookup goes by the glyph and not by number: U+0080 has no byte although byte 0x80 exists, as
// that one stands for U+00C7. Control characters give nothing either, so text with line breaks
// needs them handled before this call.
TEST(Cp437, CharactersOutsideTheCodePage) {
  for (char32_t c : {U'\0', U'\t', U'\n', U'\x7F', U'\x80', U'\u00A9', U'\u20AC', U'\U0001F600'})
    EXPECT_EQ(cp437_from_unicode(c), std::nullopt) << std::hex << uint32_t(c);
}

// Bad bytes vanish without a replacement character, and decoding resumes at the next byte that can
// start a sequence. In "a\xC2z" the z ends the broken pair and is still kept as a letter.
TEST(DecodeUtf8, ValidAndInvalidSequences) {
  struct Case {
    std::string bytes;
    std::u32string text;
  };
  const std::vector<Case> cases = {
      {"", U""},
      {"abc", U"abc"},
      {"\xC2\xB0", U"\u00B0"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\x80z", U"az"},                // stray continuation byte
      {"a\xC2z", U"az"},                // truncated: the next byte is read afresh
      {"\xE2\x82", U""},                // truncated at the end
      {"\xC0\xAF", U""},                // overlong
      {"\xE0\x80\xAF", U""},            // overlong
      {"\xED\xA0\x80", U""},            // surrogate
      {"\xF4\x90\x80\x80", U""},        // above 10FFFFh
      {"\xFF" "a", U"a"},
      {"\xC3\xA9\xC3", U"\u00E9"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace anglestep
