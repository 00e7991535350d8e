// The key table: SDL key events, described by the window and decided by the shared key translation.
#ifdef ANGLESTEP_HAVE_SDL

#include <gtest/gtest.h>

#include "platform/keys/key_translation.h"
#include "platform/sdl/sdl_keys.h"

namespace anglestep {
namespace {

// Runs a table of SDL key presses through describe_sdl_key and then decide_key_down, and compares
// the action that comes out and, where a row asks for it, the character and scan code of the
// stroke. A row holds one press with its full modifier mask, so rows share no state and their
// order does not matter. The checks do not stop the loop, so one run reports all the rows that are
// wrong.
struct KeyDownCase {
  // Printed with a failed check: the rows share one loop, so the line of the check alone would not
  // tell which of them failed.
  const char* what;
  SDL_Scancode scancode;
  // SDL's KMOD_ bits, combined with |. Num Lock is one of them as well as the held keys: with
  // KMOD_NUM keypad 7 is text, without it a keystroke with scan 0x47.
  uint16_t mod;
  KeyAction action;
  // -1 leaves the character unchecked. Zero could not mark that, because it is an expected value:
  // the left arrow gives character 0 with scan 0x4B.
  int character = -1;  // for keystrokes
  // Also unchecked at -1. Text rows set this one alone: for a plain a only scan 0x1E is compared.
  int scan = -1;       // for keystrokes and text
};

// Neighbouring combinations mark where one decision ends and the next begins: Alt+Enter toggles
// fullscreen, but with Ctrl added it is a keystroke with scan 0x1C; Ctrl+F6 toggles the readout,
// but Alt+F6 is a keystroke with scan 0x6D. A new hotkey needs its own row and rows for the
// combinations that must still reach the program.
TEST(SdlKeys, KeyDownDecisions) {
  const KeyDownCase cases[] = {
      {"a types text", SDL_SCANCODE_A, 0, KeyAction::text, -1, 0x1E},
      {"shift+a types text", SDL_SCANCODE_A, KMOD_LSHIFT, KeyAction::text, -1, 0x1E},
      {"space types text", SDL_SCANCODE_SPACE, 0, KeyAction::text, -1, 0x39},
      {"ctrl+c", SDL_SCANCODE_C, KMOD_LCTRL, KeyAction::keystroke, 0x03, 0x2E},
      {"alt+x", SDL_SCANCODE_X, KMOD_LALT, KeyAction::keystroke, 0, 0x2D},
      {"right alt is alt", SDL_SCANCODE_X, KMOD_RALT, KeyAction::keystroke, 0, 0x2D},
      {"altgr types text", SDL_SCANCODE_Q, KMOD_MODE, KeyAction::text, -1, 0x10},
      {"ctrl+1 gives nothing", SDL_SCANCODE_1, KMOD_LCTRL, KeyAction::none},
      {"enter", SDL_SCANCODE_RETURN, 0, KeyAction::keystroke, 0x0D, 0x1C},
      {"esc", SDL_SCANCODE_ESCAPE, 0, KeyAction::keystroke, 0x1B, 0x01},
      {"backspace", SDL_SCANCODE_BACKSPACE, 0, KeyAction::keystroke, 0x08, 0x0E},
      {"shift+tab", SDL_SCANCODE_TAB, KMOD_RSHIFT, KeyAction::keystroke, 0, 0x0F},
      {"left", SDL_SCANCODE_LEFT, 0, KeyAction::keystroke, 0, 0x4B},
      {"ctrl+left", SDL_SCANCODE_LEFT, KMOD_LCTRL, KeyAction::keystroke, 0, 0x73},  // ctrl+home and ctrl+end are hotkeys
      {"f1", SDL_SCANCODE_F1, 0, KeyAction::keystroke, 0, 0x3B},
      {"shift+f12", SDL_SCANCODE_F12, KMOD_LSHIFT, KeyAction::keystroke, 0, 0x88},
      {"ctrl+alt+f11 is alt+f11", SDL_SCANCODE_F11, KMOD_LCTRL | KMOD_LALT, KeyAction::keystroke, 0, 0x8B},
      {"keypad 7 with num lock", SDL_SCANCODE_KP_7, KMOD_NUM, KeyAction::text, -1, 0x47},
      {"keypad 7 without", SDL_SCANCODE_KP_7, 0, KeyAction::keystroke, 0, 0x47},
      {"keypad 5 without", SDL_SCANCODE_KP_5, 0, KeyAction::keystroke, 0, 0x4C},
      {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyAction::keystroke, 0x0D, 0xE0},
      {"keypad slash", SDL_SCANCODE_KP_DIVIDE, 0, KeyAction::text, -1, 0xE0},
      {"ctrl+break", SDL_SCANCODE_PAUSE, KMOD_LCTRL, KeyAction::break_request},
      {"ctrl+scroll lock", SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, KeyAction::break_request},
      {"ctrl+shift+break is not", SDL_SCANCODE_PAUSE, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::none},
      {"ctrl+alt+break is not", SDL_SCANCODE_PAUSE, KMOD_LCTRL | KMOD_LALT, KeyAction::none},
      {"scroll lock alone", SDL_SCANCODE_SCROLLLOCK, 0, KeyAction::none},
      {"pause", SDL_SCANCODE_PAUSE, 0, KeyAction::pause},
      {"shift+pause", SDL_SCANCODE_PAUSE, KMOD_LSHIFT, KeyAction::pause},
      {"alt+enter", SDL_SCANCODE_RETURN, KMOD_LALT, KeyAction::toggle_fullscreen},
      {"alt+keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, KeyAction::toggle_fullscreen},
      {"ctrl+alt+enter goes to the program", SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_LALT, KeyAction::keystroke, 0, 0x1C},
      {"ctrl+f5", SDL_SCANCODE_F5, KMOD_LCTRL, KeyAction::save_picture},
      {"ctrl+f6", SDL_SCANCODE_F6, KMOD_LCTRL, KeyAction::toggle_readout},
      {"alt+f6 goes to the program", SDL_SCANCODE_F6, KMOD_LALT, KeyAction::keystroke, 0, 0x6D},
      {"ctrl+f7", SDL_SCANCODE_F7, KMOD_RCTRL, KeyAction::record_gif},
      {"alt+f7 goes to the program", SDL_SCANCODE_F7, KMOD_LALT, KeyAction::keystroke, 0, 0x6E},
      {"ctrl+f11", SDL_SCANCODE_F11, KMOD_LCTRL, KeyAction::slower},
      {"ctrl+home", SDL_SCANCODE_HOME, KMOD_LCTRL, KeyAction::teaching_speed},
      {"ctrl+end", SDL_SCANCODE_END, KMOD_RCTRL, KeyAction::full_speed},
      {"ctrl+insert", SDL_SCANCODE_INSERT, KMOD_LCTRL, KeyAction::toggle_walk_marks},
      {"ctrl+delete", SDL_SCANCODE_DELETE, KMOD_RCTRL, KeyAction::toggle_magnifier},
      {"home alone goes to the program", SDL_SCANCODE_HOME, 0, KeyAction::keystroke, 0, 0x47},
      {"alt+end goes to the program", SDL_SCANCODE_END, KMOD_LALT, KeyAction::keystroke, 0, 0x9F},
      {"ctrl+f9", SDL_SCANCODE_F9, KMOD_RCTRL, KeyAction::single_step},
      {"f9 alone goes to the program", SDL_SCANCODE_F9, 0, KeyAction::keystroke, 0, 0x43},
      {"ctrl+f10 saves as ctrl+f5 does", SDL_SCANCODE_F10, KMOD_LCTRL, KeyAction::save_picture},
      {"alt+f10 goes to the program", SDL_SCANCODE_F10, KMOD_LALT, KeyAction::keystroke, 0, 0x71},
      {"ctrl+f1", SDL_SCANCODE_F1, KMOD_LCTRL, KeyAction::show_help},
      {"f1 alone goes to the program", SDL_SCANCODE_F1, 0, KeyAction::keystroke, 0, 0x3B},
      {"alt+f1 goes to the program", SDL_SCANCODE_F1, KMOD_LALT, KeyAction::keystroke, 0, 0x68},
      {"ctrl+f8", SDL_SCANCODE_F8, KMOD_RCTRL, KeyAction::toggle_fill},
      {"ctrl+shift+f12", SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::faster},
      {"shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyAction::modifier},
      {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, 0, KeyAction::modifier},
      {"a media key", SDL_SCANCODE_AUDIOPLAY, 0, KeyAction::none},
  };
  for (const KeyDownCase& c : cases) {
    // Both steps run together, so a row fails whether the key was described wrongly or decided
    // wrongly.
    const KeyDecision d = decide_key_down(describe_sdl_key(c.scancode, c.mod));
    // The casts make a failure print both actions as plain integers.
    EXPECT_EQ(static_cast<int>(d.action), static_cast<int>(c.action)) << c.what;
    // Zero has to pass this test, or the rows for Alt+X and the arrows would go unchecked.
    if (c.character >= 0) {
      EXPECT_EQ(d.stroke.character, c.character) << c.what;
    }
    if (c.scan >= 0) {
      EXPECT_EQ(d.stroke.scan, c.scan) << c.what;
    }
  }
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
