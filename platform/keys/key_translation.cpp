#include "platform/keys/key_translation.h"

namespace anglestep {
namespace {

// The hotkeys: Alt with Enter, Ctrl with an F key or an arrow up or down
// (Shift may be held as well; AltGr is neither).
struct Hotkey {
  PcKey key;
  bool with_alt;  // else with Ctrl
  KeyAction action;
  bool in_page;
};

constexpr Hotkey hotkeys[] = {
    {PcKey::enter, true, KeyAction::toggle_fullscreen, true},
    {PcKey::kp_enter, true, KeyAction::toggle_fullscreen, true},
    {PcKey::f1, false, KeyAction::show_help, false},  // the list drawn over the window
    {PcKey::f2, false, KeyAction::show_presets, true},  // the page's menu of them opens
    {PcKey::f5, false, KeyAction::save_picture, false},  // a page's Ctrl+F5 reloads it
    {PcKey::f6, false, KeyAction::toggle_readout, true},
    {PcKey::f7, false, KeyAction::record_gif, false},  // a page records with its own control
    {PcKey::f8, false, KeyAction::toggle_fill, false},  // the window's scaling
    {PcKey::f9, false, KeyAction::single_step, true},
    {PcKey::f10, false, KeyAction::save_picture, true},
    {PcKey::f11, false, KeyAction::slower, true},
    {PcKey::f12, false, KeyAction::faster, true},
    // The program takes Ctrl with Home and End as any other key.
    {PcKey::home, false, KeyAction::teaching_speed, true},
    {PcKey::end, false, KeyAction::full_speed, true},
    {PcKey::insert, false, KeyAction::toggle_walk_marks, true},  // drawn over the picture
    {PcKey::del, false, KeyAction::toggle_magnifier, true},
    // The page has buttons for these too: some systems keep Ctrl with the arrows.
    {PcKey::up, false, KeyAction::nudge_up, true},
    {PcKey::down, false, KeyAction::nudge_down, true},
};

}  // namespace

KeyAction hotkey_for(PcKey key, KeyModifiers mods, HotkeyHost host) {
  if (mods.ctrl == mods.alt) return KeyAction::none;
  for (const Hotkey& h : hotkeys)
    if (h.key == key && h.with_alt == mods.alt && (host == HotkeyHost::window || h.in_page)) return h.action;
  return KeyAction::none;
}

KeyDecision decide_key_down(const KeyDescription& d) {
  const PcKey key = d.key;
  const KeyModifiers mods = d.modifiers;
  if (key == PcKey::modifier) return {KeyAction::modifier, {}};

  // The backend's own keys come first: the program never sees them.
  if (const KeyAction h = hotkey_for(key, mods, d.host); h != KeyAction::none) return {h, {}};

  if (key == PcKey::pause || key == PcKey::scroll_lock) {
    if (mods.ctrl && !mods.alt && !mods.shift) return {KeyAction::break_request, {}};
    if (key == PcKey::pause && !mods.ctrl) return {KeyAction::pause, {}};
    return {};
  }

  // Everything else is the BIOS's: one pass from the key to its keystroke.
  const BiosKeyDown down = bios_key_down(key, mods, d.num_lock);
  switch (down.kind) {
    case BiosKeyDown::keystroke: return {KeyAction::keystroke, down.stroke};
    case BiosKeyDown::text: return {KeyAction::text, down.stroke};
    case BiosKeyDown::nothing: break;
  }
  return {};
}

}  // namespace anglestep
