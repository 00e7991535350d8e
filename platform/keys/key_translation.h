#pragma once
// What a key going down means, for every backend: a BIOS keystroke for the
// program, text to come (a backend whose characters arrive as text input
// pairs them with this key's scan code), the break key, the Pause key, or
// one of the hotkeys the backend keeps for itself. A backend turns its key
// event into one KeyDescription; this turns that into the meaning in one
// pass. Pure, so the table can be checked without a window.

#include <cstdint>

#include "platform/keys/bios_keys.h"
#include "platform/platform.h"

namespace anglestep {


enum class KeyAction {
  none,               // gives no keystroke (such as Ctrl+1, Scroll Lock)
  modifier,           // Shift, Ctrl, Alt, the locks: not a key press of its own
  keystroke,          // `stroke` goes to the keyboard buffer
  text,               // the characters of the text input that follows; `stroke.scan` pairs them
  break_request,      // Ctrl+Break or Ctrl+Scroll Lock
  pause,              // Pause without Ctrl: hold until the next key
  toggle_fullscreen,  // Alt+Enter
  save_picture,       // Ctrl+F5 (the window only: a page's is the browser's reload) or Ctrl+F10
  toggle_readout,     // Ctrl+F6: show or hide the readout beside the picture
  record_gif,         // Ctrl+F7 (the window only): start or stop recording a GIF
  slower,             // Ctrl+F11
  faster,             // Ctrl+F12
  single_step,        // Ctrl+F9: hold, or, held, let one look through
  show_help,          // Ctrl+F1 (the window only): show or hide the list of these keys over the picture
  toggle_fill,        // Ctrl+F8 (the window only): the picture as large as the screen allows, or in whole multiples
  teaching_speed,     // Ctrl+Home: 2 steps a second, pressed again the speed before
  full_speed,         // Ctrl+End: max, pressed again the speed before
  toggle_magnifier,   // Ctrl+Delete: the arc round the newest point four times larger
  toggle_walk_marks,  // Ctrl+Insert: the halo round the newest point and the step count in large type on / off
  nudge_up,           // Ctrl+Up (Shift: finer): type the next angle up for the user
  nudge_down,         // Ctrl+Down (Shift: finer): the next angle down
  show_presets,       // Ctrl+F2: show or hide the list of angles to try (the page: its menu)
};

// Who takes the hotkeys: the window, or a page, which leaves the browser
// its own keys.
enum class HotkeyHost { window, page };

struct KeyDescription {
  PcKey key = PcKey::none;
  KeyModifiers modifiers{};  // AltGr counts as neither Ctrl nor Alt
  bool num_lock = false;
  HotkeyHost host = HotkeyHost::window;  // whose hotkeys the key may be
};

// The hotkey `key` with `modifiers` is in `host`, or KeyAction::none. Both
// backends take their hotkeys from this one table, so that a key does the
// same in the window and in the page.
KeyAction hotkey_for(PcKey key, KeyModifiers modifiers, HotkeyHost host);

struct KeyDecision {
  KeyAction action = KeyAction::none;
  KeyStroke stroke{};
};

KeyDecision decide_key_down(const KeyDescription& key);

}  // namespace anglestep
