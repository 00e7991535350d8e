/*
 * Translates SDL keyboard input into the program's own terms, keeping no state between calls.
 * describe_sdl_key() handles a single key by its physical position, together with the modifiers
 * held. keystrokes_of_text() handles text already composed and turns each character that code page
 * 437 has into a byte with a scan code. The two do not call each other.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keys/bios_keys.h"
#include "platform/text/cp437.h"

namespace anglestep {
namespace {

// Relies on the PcKey values of a run following each other in SDL's order: SDL_SCANCODE_C is 2
// past A, so it gives the value 2 past PcKey::a. A value inserted inside such a run would shift
// the keys after it.
PcKey plus(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

PcKey pc_key(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return plus(PcKey::a, sc - SDL_SCANCODE_A);
  // SDL numbers the digit row 1 to 9, then 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return plus(PcKey::digit_1, sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return plus(PcKey::f1, sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return plus(PcKey::kp_1, sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    // Zero comes after 9 in SDL's order and so lies outside the run above; the keypad's zero is
    // mapped singly for the same reason.
    case SDL_SCANCODE_0: return PcKey::digit_0;
    case SDL_SCANCODE_SPACE: return PcKey::space;
    case SDL_SCANCODE_MINUS: return PcKey::minus;
    case SDL_SCANCODE_EQUALS: return PcKey::equals;
    case SDL_SCANCODE_LEFTBRACKET: return PcKey::left_bracket;
    case SDL_SCANCODE_RIGHTBRACKET: return PcKey::right_bracket;
    case SDL_SCANCODE_BACKSLASH: return PcKey::backslash;
    case SDL_SCANCODE_NONUSHASH: return PcKey::backslash;  // the same position on the PC's 102-key layout
    case SDL_SCANCODE_SEMICOLON: return PcKey::semicolon;
    case SDL_SCANCODE_APOSTROPHE: return PcKey::apostrophe;
    case SDL_SCANCODE_GRAVE: return PcKey::grave;
    case SDL_SCANCODE_COMMA: return PcKey::comma;
    case SDL_SCANCODE_PERIOD: return PcKey::period;
    case SDL_SCANCODE_SLASH: return PcKey::slash;
    case SDL_SCANCODE_RETURN: return PcKey::enter;
    case SDL_SCANCODE_ESCAPE: return PcKey::esc;
    case SDL_SCANCODE_BACKSPACE: return PcKey::backspace;
    case SDL_SCANCODE_TAB: return PcKey::tab;
    case SDL_SCANCODE_INSERT: return PcKey::insert;
    case SDL_SCANCODE_HOME: return PcKey::home;
    case SDL_SCANCODE_PAGEUP: return PcKey::pgup;
    case SDL_SCANCODE_DELETE: return PcKey::del;
    case SDL_SCANCODE_END: return PcKey::end;
    case SDL_SCANCODE_PAGEDOWN: return PcKey::pgdn;
    case SDL_SCANCODE_RIGHT: return PcKey::right;
    case SDL_SCANCODE_LEFT: return PcKey::left;
    case SDL_SCANCODE_DOWN: return PcKey::down;
    case SDL_SCANCODE_UP: return PcKey::up;
    case SDL_SCANCODE_KP_0: return PcKey::kp_0;
    case SDL_SCANCODE_KP_PERIOD: return PcKey::kp_period;
    case SDL_SCANCODE_KP_DIVIDE: return PcKey::kp_divide;
    case SDL_SCANCODE_KP_MULTIPLY: return PcKey::kp_multiply;
    case SDL_SCANCODE_KP_MINUS: return PcKey::kp_minus;
    case SDL_SCANCODE_KP_PLUS: return PcKey::kp_plus;
    case SDL_SCANCODE_KP_ENTER: return PcKey::kp_enter;
    case SDL_SCANCODE_NONUSBACKSLASH: return PcKey::non_us_backslash;
    case SDL_SCANCODE_PAUSE: return PcKey::pause;
    case SDL_SCANCODE_SCROLLLOCK: return PcKey::scroll_lock;
    // Kept apart from none, so a caller can tell a modifier or lock key from a key without a
    // mapping.
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE: case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR:
      return PcKey::modifier;
    default:
      return PcKey::none;
  }
}

}  // namespace

KeyDescription describe_sdl_key(SDL_Scancode scancode, uint16_t modifiers) {
  // Each mask covers the left and the right key, so either one sets the flag.
  return {pc_key(scancode),
          {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0},
          (modifiers & KMOD_NUM) != 0};
}

std::vector<KeyStroke> keystrokes_of_text(const char* utf8, uint8_t first_scan) {
  std::vector<KeyStroke> strokes;
  bool first = true;
  for (const char32_t c : decode_utf8(utf8)) {
    // Characters that code page 437 lacks are left out, so there may be fewer strokes than
    // characters, or none. A first_scan of 0 means that the scan code is looked up for the first
    // character too.
    if (const std::optional<uint8_t> byte = cp437_from_unicode(c))
      strokes.push_back({*byte, first && first_scan != 0 ? first_scan : bios_keystroke_for_character(*byte).scan});
    // Cleared even when the first character was left out, so its scan code does not pass to the
    // next one.
    first = false;
  }
  return strokes;
}

}  // namespace anglestep
