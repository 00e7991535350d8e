#pragma once
// The page's key events, as the DOM names them, turned into the keystrokes a
// PC BIOS reports (the same pairs as the window's) and the hotkeys the page
// keeps for itself. Characters come from the event's key text, so any
// keyboard layout types what its keys show; combinations with Ctrl or Alt
// follow the key as the BIOS sees it. Pure: no browser needed to check it.

#include <optional>
#include <string_view>

#include "platform/keys/key_translation.h"
#include "platform/platform.h"

namespace anglestep {

struct DomKeyEvent {
  std::string_view key;   // KeyboardEvent.key: "a", "\xC3\xA9", "Enter", "F5", "Dead", ...
  std::string_view code;  // KeyboardEvent.code, the physical key: "KeyA", "Digit1", "Pause"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // AltGr: the character in `key` is what was typed
  bool meta = false;
};

struct DomKeyMeaning {
  std::optional<KeyStroke> stroke;
  // none, or one of the hotkeys the page takes (hotkey_for's page ones),
  // the break or the pause.
  KeyAction hotkey = KeyAction::none;
  // The browser's own action for the key is to be prevented.
  bool swallow = false;
  // Shift, Ctrl, a lock and the like: not a key press of its own.
  bool modifier = false;
};

// The meaning as the shared hotkey machine takes it.
KeyDecision key_decision(const DomKeyMeaning& meaning);

DomKeyMeaning translate_dom_key(const DomKeyEvent& event);

}  // namespace anglestep
