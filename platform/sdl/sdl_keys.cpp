#include "platform/sdl/sdl_keys.h"

#include <optional>
#include <string_view>

#include "platform/keys/bios_keys.h"

namespace anglestep {
namespace {

constexpr std::string_view letter_names[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                               "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                               "s", "t", "u", "v", "w", "x", "y", "z"};
// SDL numbers the digit row 1 to 9, then 0.
constexpr std::string_view digit_names[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr std::string_view function_names[12] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                  "f7", "f8", "f9", "f10", "f11", "f12"};

// Keys that type text, by the name bios_keys knows them by.
std::string_view text_key_name(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letter_names[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return digit_names[sc - SDL_SCANCODE_1];
  switch (sc) {
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_MINUS: return "-";
    case SDL_SCANCODE_EQUALS: return "=";
    case SDL_SCANCODE_LEFTBRACKET: return "[";
    case SDL_SCANCODE_RIGHTBRACKET: return "]";
    case SDL_SCANCODE_BACKSLASH: return "\\";
    case SDL_SCANCODE_NONUSHASH: return "\\";  // the same position on the PC's 102-key layout
    case SDL_SCANCODE_SEMICOLON: return ";";
    case SDL_SCANCODE_APOSTROPHE: return "'";
    case SDL_SCANCODE_GRAVE: return "`";
    case SDL_SCANCODE_COMMA: return ",";
    case SDL_SCANCODE_PERIOD: return ".";
    case SDL_SCANCODE_SLASH: return "/";
    default: return {};
  }
}

// Keys that type nothing and report as they are.
std::string_view command_key_name(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return function_names[sc - SDL_SCANCODE_F1];
  switch (sc) {
    case SDL_SCANCODE_RETURN: return "enter";
    case SDL_SCANCODE_ESCAPE: return "esc";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_INSERT: return "insert";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_PAGEUP: return "pgup";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_PAGEDOWN: return "pgdn";
    case SDL_SCANCODE_RIGHT: return "right";
    case SDL_SCANCODE_LEFT: return "left";
    case SDL_SCANCODE_DOWN: return "down";
    case SDL_SCANCODE_UP: return "up";
    default: return {};
  }
}

// The keypad's digit keys: their scan code, and the cursor key each one is
// without Num Lock (or with Shift).
struct KeypadDigit {
  uint8_t scan;
  std::string_view cursor_key;
};

std::optional<KeypadDigit> keypad_digit(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return KeypadDigit{0x47, "home"};
    case SDL_SCANCODE_KP_8: return KeypadDigit{0x48, "up"};
    case SDL_SCANCODE_KP_9: return KeypadDigit{0x49, "pgup"};
    case SDL_SCANCODE_KP_4: return KeypadDigit{0x4B, "left"};
    case SDL_SCANCODE_KP_5: return KeypadDigit{0x4C, {}};
    case SDL_SCANCODE_KP_6: return KeypadDigit{0x4D, "right"};
    case SDL_SCANCODE_KP_1: return KeypadDigit{0x4F, "end"};
    case SDL_SCANCODE_KP_2: return KeypadDigit{0x50, "down"};
    case SDL_SCANCODE_KP_3: return KeypadDigit{0x51, "pgdn"};
    case SDL_SCANCODE_KP_0: return KeypadDigit{0x52, "insert"};
    case SDL_SCANCODE_KP_PERIOD: return KeypadDigit{0x53, "delete"};
    default: return std::nullopt;
  }
}

// The keypad's other keys: what they give with no modifier (the character
// comes as text), with Ctrl and with Alt.
struct KeypadKey {
  KeyStroke normal, ctrl, alt;
};

std::optional<KeypadKey> keypad_key(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_DIVIDE: return KeypadKey{{'/', 0xE0}, {0, 0x95}, {0, 0xA4}};
    case SDL_SCANCODE_KP_MULTIPLY: return KeypadKey{{'*', 0x37}, {0, 0x96}, {0, 0x37}};
    case SDL_SCANCODE_KP_MINUS: return KeypadKey{{'-', 0x4A}, {0, 0x8E}, {0, 0x4A}};
    case SDL_SCANCODE_KP_PLUS: return KeypadKey{{'+', 0x4E}, {0, 0x90}, {0, 0x4E}};
    case SDL_SCANCODE_KP_ENTER: return KeypadKey{{0x0D, 0xE0}, {0x0A, 0xE0}, {0, 0xA6}};
    default: return std::nullopt;
  }
}

bool is_modifier(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE: case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR:
      return true;
    default:
      return false;
  }
}

KeyDecision stroke_or_none(std::optional<KeyStroke> k) {
  if (!k) return {};
  return {KeyAction::keystroke, *k};
}

}  // namespace

KeyDecision decide_key_down(SDL_Scancode sc, uint16_t modifiers) {
  if (is_modifier(sc)) return {KeyAction::modifier, {}};
  const KeyModifiers mods{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                          (modifiers & KMOD_ALT) != 0};
  const bool num_lock = (modifiers & KMOD_NUM) != 0;

  // The window's own keys come first: the program never sees them.
  const bool only_alt = mods.alt && !mods.ctrl;
  const bool only_ctrl = mods.ctrl && !mods.alt;
  if (only_alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))
    return {KeyAction::toggle_fullscreen, {}};
  if (only_ctrl && sc == SDL_SCANCODE_F5) return {KeyAction::save_picture, {}};
  if (only_ctrl && sc == SDL_SCANCODE_F11) return {KeyAction::slower, {}};
  if (only_ctrl && sc == SDL_SCANCODE_F12) return {KeyAction::faster, {}};

  if (sc == SDL_SCANCODE_PAUSE || sc == SDL_SCANCODE_SCROLLLOCK) {
    if (mods.ctrl && !mods.alt && !mods.shift) return {KeyAction::break_request, {}};
    if (sc == SDL_SCANCODE_PAUSE && !mods.ctrl) return {KeyAction::pause, {}};
    return {};
  }

  if (const std::string_view name = text_key_name(sc); !name.empty()) {
    if (mods.ctrl || mods.alt) return stroke_or_none(bios_keystroke(name, mods));
    return {KeyAction::text, {0, scan_code_of_text_key(sc)}};
  }
  if (const std::string_view name = command_key_name(sc); !name.empty())
    return stroke_or_none(bios_keystroke(name, mods));

  if (const auto digit = keypad_digit(sc)) {
    if (mods.alt) return {};  // Alt with the keypad composes a character code
    if (num_lock && !mods.shift && !mods.ctrl) return {KeyAction::text, {0, digit->scan}};
    if (digit->cursor_key.empty()) {
      // The centre key without Num Lock.
      if (mods.ctrl) return {KeyAction::keystroke, {0, 0x8F}};
      return {KeyAction::keystroke, {0, 0x4C}};
    }
    return stroke_or_none(bios_keystroke(digit->cursor_key, {false, mods.ctrl, false}));
  }
  if (const auto key = keypad_key(sc)) {
    if (mods.alt) return {KeyAction::keystroke, key->alt};
    if (mods.ctrl) return {KeyAction::keystroke, key->ctrl};
    if (sc == SDL_SCANCODE_KP_ENTER) return {KeyAction::keystroke, key->normal};
    return {KeyAction::text, {0, key->normal.scan}};
  }
  if (sc == SDL_SCANCODE_NONUSBACKSLASH && !mods.ctrl && !mods.alt)
    return {KeyAction::text, {0, 0x56}};
  return {};
}

uint8_t scan_code_of_text_key(SDL_Scancode sc) {
  if (const std::string_view name = text_key_name(sc); !name.empty()) {
    if (const auto k = bios_keystroke(name, {})) return k->scan;
  }
  if (const auto digit = keypad_digit(sc)) return digit->scan;
  if (const auto key = keypad_key(sc)) return key->normal.scan;
  if (sc == SDL_SCANCODE_NONUSBACKSLASH) return 0x56;
  return 0;
}

}  // namespace anglestep
