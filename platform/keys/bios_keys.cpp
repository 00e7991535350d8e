#include "platform/keys/bios_keys.h"

#include <array>
#include <cctype>
#include <string>

namespace anglestep {
namespace {

// One physical key and what the BIOS stores for it with no modifier, Shift,
// Ctrl and Alt. A stroke of (0, 0) never comes from a key, so it stands for
// "nothing": the BIOS ignores that combination.
struct KeyRow {
  std::string_view name;
  KeyStroke normal, shift, ctrl, alt;
};

constexpr KeyStroke none{0, 0};

constexpr KeyStroke ks(uint8_t character, uint8_t scan) { return KeyStroke{character, scan}; }
constexpr KeyStroke ext(uint8_t scan) { return KeyStroke{0, scan}; }

bool is_none(KeyStroke k) { return k.character == 0 && k.scan == 0; }

// Keys whose strokes do not follow a pattern. The grey cursor block reports
// as the keypad keys, and Shift does not change them.
constexpr std::array<KeyRow, 26> special_keys = {{
    {"space", ks(0x20, 0x39), ks(0x20, 0x39), ks(0x20, 0x39), ks(0x20, 0x39)},
    {"enter", ks(0x0D, 0x1C), ks(0x0D, 0x1C), ks(0x0A, 0x1C), ext(0x1C)},
    {"esc", ks(0x1B, 0x01), ks(0x1B, 0x01), ks(0x1B, 0x01), ext(0x01)},
    {"backspace", ks(0x08, 0x0E), ks(0x08, 0x0E), ks(0x7F, 0x0E), ext(0x0E)},
    {"tab", ks(0x09, 0x0F), ext(0x0F), ext(0x94), ext(0xA5)},
    {"home", ext(0x47), ext(0x47), ext(0x77), ext(0x97)},
    {"up", ext(0x48), ext(0x48), ext(0x8D), ext(0x98)},
    {"pgup", ext(0x49), ext(0x49), ext(0x84), ext(0x99)},
    {"left", ext(0x4B), ext(0x4B), ext(0x73), ext(0x9B)},
    {"right", ext(0x4D), ext(0x4D), ext(0x74), ext(0x9D)},
    {"end", ext(0x4F), ext(0x4F), ext(0x75), ext(0x9F)},
    {"down", ext(0x50), ext(0x50), ext(0x91), ext(0xA0)},
    {"pgdn", ext(0x51), ext(0x51), ext(0x76), ext(0xA1)},
    {"insert", ext(0x52), ext(0x52), ext(0x92), ext(0xA2)},
    {"delete", ext(0x53), ext(0x53), ext(0x93), ext(0xA3)},
    // The punctuation keys, named by their unshifted character.
    {"-", ks('-', 0x0C), ks('_', 0x0C), ks(0x1F, 0x0C), ext(0x82)},
    {"=", ks('=', 0x0D), ks('+', 0x0D), none, ext(0x83)},
    {"[", ks('[', 0x1A), ks('{', 0x1A), ks(0x1B, 0x1A), ext(0x1A)},
    {"]", ks(']', 0x1B), ks('}', 0x1B), ks(0x1D, 0x1B), ext(0x1B)},
    {";", ks(';', 0x27), ks(':', 0x27), none, ext(0x27)},
    {"'", ks('\'', 0x28), ks('"', 0x28), none, ext(0x28)},
    {"`", ks('`', 0x29), ks('~', 0x29), none, ext(0x29)},
    {"\\", ks('\\', 0x2B), ks('|', 0x2B), ks(0x1C, 0x2B), ext(0x2B)},
    {",", ks(',', 0x33), ks('<', 0x33), none, ext(0x33)},
    {".", ks('.', 0x34), ks('>', 0x34), none, ext(0x34)},
    {"/", ks('/', 0x35), ks('?', 0x35), none, ext(0x35)},
}};

// Scan codes of the letter keys, a to z.
constexpr std::array<uint8_t, 26> letter_scans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

constexpr std::string_view digit_shifted = ")!@#$%^&*(";  // indexed by digit

KeyRow letter_row(char letter) {
  const int i = letter - 'a';
  const uint8_t scan = letter_scans[static_cast<size_t>(i)];
  return {{}, ks(static_cast<uint8_t>(letter), scan), ks(static_cast<uint8_t>(letter - 'a' + 'A'), scan),
          ks(static_cast<uint8_t>(i + 1), scan), ext(scan)};
}

KeyRow digit_row(char digit) {
  const int d = digit - '0';
  // The top row runs 1..9, 0 on scan codes 02h..0Bh; Alt gives 78h..81h.
  const int position = d == 0 ? 9 : d - 1;
  const uint8_t scan = static_cast<uint8_t>(0x02 + position);
  KeyStroke ctrl = none;
  if (d == 2) ctrl = ext(0x03);         // Ctrl+2 is NUL
  if (d == 6) ctrl = ks(0x1E, 0x07);    // Ctrl+6 is RS (Ctrl+^)
  return {{}, ks(static_cast<uint8_t>(digit), scan),
          ks(static_cast<uint8_t>(digit_shifted[static_cast<size_t>(d)]), scan), ctrl,
          ext(static_cast<uint8_t>(0x78 + position))};
}

KeyRow function_row(int n) {
  // F1..F10 sit in four blocks of ten; F11 and F12 came later and sit at 85h up.
  if (n <= 10) {
    const uint8_t i = static_cast<uint8_t>(n - 1);
    return {{}, ext(0x3B + i), ext(0x54 + i), ext(0x5E + i), ext(0x68 + i)};
  }
  const uint8_t i = static_cast<uint8_t>(n - 11);
  return {{}, ext(0x85 + i), ext(0x87 + i), ext(0x89 + i), ext(0x8B + i)};
}

constexpr int offset(PcKey key, PcKey first) { return static_cast<int>(key) - static_cast<int>(first); }
constexpr PcKey plus(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }
bool within(PcKey key, PcKey first, PcKey last) { return key >= first && key <= last; }

static_assert(offset(PcKey::slash, PcKey::space) + 1 == special_keys.size());

std::optional<KeyRow> row_of(PcKey key) {
  if (within(key, PcKey::a, PcKey::z)) return letter_row(static_cast<char>('a' + offset(key, PcKey::a)));
  if (within(key, PcKey::digit_0, PcKey::digit_9))
    return digit_row(static_cast<char>('0' + offset(key, PcKey::digit_0)));
  if (within(key, PcKey::f1, PcKey::f12)) return function_row(offset(key, PcKey::f1) + 1);
  // special_keys runs in the order of PcKey from space on.
  if (within(key, PcKey::space, PcKey::slash)) return special_keys[static_cast<size_t>(offset(key, PcKey::space))];
  return std::nullopt;
}

// Keys that type text on their own: letters, digits, space, punctuation.
bool types_text(PcKey key) {
  return within(key, PcKey::a, PcKey::digit_9) || key == PcKey::space || within(key, PcKey::minus, PcKey::slash);
}

// The keypad's digit keys: their scan code, and the cursor key each one is
// without Num Lock (or with Shift).
struct KeypadDigit {
  uint8_t scan;
  PcKey cursor_key;
};

std::optional<KeypadDigit> keypad_digit(PcKey key) {
  switch (key) {
    case PcKey::kp_7: return KeypadDigit{0x47, PcKey::home};
    case PcKey::kp_8: return KeypadDigit{0x48, PcKey::up};
    case PcKey::kp_9: return KeypadDigit{0x49, PcKey::pgup};
    case PcKey::kp_4: return KeypadDigit{0x4B, PcKey::left};
    case PcKey::kp_5: return KeypadDigit{0x4C, PcKey::none};
    case PcKey::kp_6: return KeypadDigit{0x4D, PcKey::right};
    case PcKey::kp_1: return KeypadDigit{0x4F, PcKey::end};
    case PcKey::kp_2: return KeypadDigit{0x50, PcKey::down};
    case PcKey::kp_3: return KeypadDigit{0x51, PcKey::pgdn};
    case PcKey::kp_0: return KeypadDigit{0x52, PcKey::insert};
    case PcKey::kp_period: return KeypadDigit{0x53, PcKey::del};
    default: return std::nullopt;
  }
}

// The keypad's other keys: what they give with no modifier (the character
// comes as text), with Ctrl and with Alt.
struct KeypadKey {
  KeyStroke normal, ctrl, alt;
};

std::optional<KeypadKey> keypad_key(PcKey key) {
  switch (key) {
    case PcKey::kp_divide: return KeypadKey{{'/', 0xE0}, {0, 0x95}, {0, 0xA4}};
    case PcKey::kp_multiply: return KeypadKey{{'*', 0x37}, {0, 0x96}, {0, 0x37}};
    case PcKey::kp_minus: return KeypadKey{{'-', 0x4A}, {0, 0x8E}, {0, 0x4A}};
    case PcKey::kp_plus: return KeypadKey{{'+', 0x4E}, {0, 0x90}, {0, 0x4E}};
    case PcKey::kp_enter: return KeypadKey{{0x0D, 0xE0}, {0x0A, 0xE0}, {0, 0xA6}};
    default: return std::nullopt;
  }
}

BiosKeyDown stroke_or_nothing(std::optional<KeyStroke> k) {
  if (!k) return {};
  return {BiosKeyDown::keystroke, *k};
}

std::array<KeyStroke, 256> build_character_keys() {
  std::array<KeyStroke, 256> keys{};
  // Nothing on the keyboard gives these directly (Alt with the keypad does,
  // with scan code 0).
  for (int c = 0; c < 256; ++c) keys[static_cast<size_t>(c)] = ks(static_cast<uint8_t>(c), 0);
  auto take = [&keys](KeyStroke k) {
    if (k.character != 0 && keys[k.character].scan == 0) keys[k.character] = k;
  };
  // Plain and shifted characters first, then the control codes, so that
  // 8, 9, 13 and 27 come from their own keys rather than Ctrl+H, I, M, [.
  for (const KeyRow& row : special_keys) {
    take(row.normal);
    take(row.shift);
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    const KeyRow row = letter_row(c);
    take(row.normal);
    take(row.shift);
  }
  for (char c = '0'; c <= '9'; ++c) {
    const KeyRow row = digit_row(c);
    take(row.normal);
    take(row.shift);
  }
  for (char c = 'a'; c <= 'z'; ++c) take(letter_row(c).ctrl);
  for (const KeyRow& row : special_keys) take(row.ctrl);
  for (char c = '0'; c <= '9'; ++c) take(digit_row(c).ctrl);
  // Ctrl+2 gives character 0; it stands as the key for character 0.
  keys[0] = digit_row('2').ctrl;
  return keys;
}

}  // namespace

PcKey pc_key_named(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return plus(PcKey::a, lower[0] - 'a');
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return plus(PcKey::digit_0, lower[0] - '0');
  if ((lower.size() == 2 || lower.size() == 3) && lower[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
      if (lower[i] < '0' || lower[i] > '9') return PcKey::none;
      n = n * 10 + (lower[i] - '0');
    }
    if (lower[1] == '0' || n < 1 || n > 12) return PcKey::none;
    return plus(PcKey::f1, n - 1);
  }
  for (size_t i = 0; i < special_keys.size(); ++i)
    if (special_keys[i].name == lower) return plus(PcKey::space, static_cast<int>(i));
  return PcKey::none;
}

std::optional<KeyStroke> bios_keystroke(std::string_view name, KeyModifiers modifiers) {
  return bios_keystroke(pc_key_named(name), modifiers);
}

std::optional<KeyStroke> bios_keystroke(PcKey key, KeyModifiers modifiers) {
  const std::optional<KeyRow> row = row_of(key);
  if (!row) return std::nullopt;
  // Ctrl+Alt+Delete restarts the machine; no program ever sees it.
  if (modifiers.ctrl && modifiers.alt && row->normal.scan == 0x53) return std::nullopt;
  // The BIOS looks at Alt first, then Ctrl, then Shift.
  const KeyStroke k = modifiers.alt ? row->alt : modifiers.ctrl ? row->ctrl : modifiers.shift ? row->shift : row->normal;
  if (is_none(k)) return std::nullopt;
  return k;
}

BiosKeyDown bios_key_down(PcKey key, KeyModifiers mods, bool num_lock) {
  if (types_text(key)) {
    if (mods.ctrl || mods.alt) return stroke_or_nothing(bios_keystroke(key, mods));
    return {BiosKeyDown::text, {0, row_of(key)->normal.scan}};
  }
  if (within(key, PcKey::f1, PcKey::del)) return stroke_or_nothing(bios_keystroke(key, mods));

  if (const auto digit = keypad_digit(key)) {
    if (mods.alt) return {};  // Alt with the keypad composes a character code
    if (num_lock && !mods.shift && !mods.ctrl) return {BiosKeyDown::text, {0, digit->scan}};
    if (digit->cursor_key == PcKey::none) {
      // The centre key without Num Lock.
      if (mods.ctrl) return {BiosKeyDown::keystroke, {0, 0x8F}};
      return {BiosKeyDown::keystroke, {0, 0x4C}};
    }
    return stroke_or_nothing(bios_keystroke(digit->cursor_key, {false, mods.ctrl, false}));
  }
  if (const auto pad = keypad_key(key)) {
    if (mods.alt) return {BiosKeyDown::keystroke, pad->alt};
    if (mods.ctrl) return {BiosKeyDown::keystroke, pad->ctrl};
    if (key == PcKey::kp_enter) return {BiosKeyDown::keystroke, pad->normal};
    return {BiosKeyDown::text, {0, pad->normal.scan}};
  }
  if (key == PcKey::non_us_backslash && !mods.ctrl && !mods.alt) return {BiosKeyDown::text, {0, 0x56}};
  return {};
}

KeyStroke bios_keystroke_for_character(uint8_t c) {
  static const std::array<KeyStroke, 256> keys = build_character_keys();
  return keys[c];
}

}  // namespace anglestep
