#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

enum Mod { none = 0, shift = 1, ctrl = 2, alt = 4, altgr = 8, meta = 16 };

struct Case {
  const char* key;
  const char* code;
  int mods;
  int character;  // -1: no keystroke
  int scan;
  bool swallow;
};

DomKeyEvent event_of(const Case& c) {
  DomKeyEvent e;
  e.key = c.key;
  e.code = c.code;
  e.shift = c.mods & shift;
  e.ctrl = c.mods & ctrl;
  e.alt = c.mods & alt;
  e.alt_graph = c.mods & altgr;
  e.meta = c.mods & meta;
  return e;
}

std::string describe(const Case& c) {
  return std::string("key '") + c.key + "' code " + c.code + " mods " + std::to_string(c.mods);
}

void expect_strokes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const DomKeyMeaning m = translate_dom_key(event_of(c));
    EXPECT_EQ(m.hotkey, KeyAction::none) << describe(c);
    EXPECT_EQ(m.swallow, c.swallow) << describe(c);
    if (c.character < 0) {
      EXPECT_FALSE(m.stroke.has_value()) << describe(c);
      continue;
    }
    ASSERT_TRUE(m.stroke.has_value()) << describe(c);
    EXPECT_EQ(m.stroke->character, c.character) << describe(c);
    EXPECT_EQ(m.stroke->scan, c.scan) << describe(c);
  }
}

TEST(DomKeys, CharactersComeFromTheKeyText) {
  expect_strokes({
      {"a", "KeyA", none, 'a', 0x1E, true},
      {"A", "KeyA", shift, 'A', 0x1E, true},
      {" ", "Space", none, 0x20, 0x39, true},
      {"9", "Digit9", none, '9', 0x0A, true},
      {".", "Period", none, '.', 0x34, true},
      {"9", "Numpad9", none, '9', 0x0A, true},
      // A French layout: the key at US Q types 'a', the key at US 2 types 'é'.
      {"a", "KeyQ", none, 'a', 0x1E, true},
      {"\xC3\xA9", "Digit2", none, 0x82, 0, true},
      // AltGr types what the key text says (here '@' on a German Q key).
      {"@", "KeyQ", ctrl | alt | altgr, '@', 0x03, true},
      // Nothing in code page 437: nothing for the program, and the browser may have it.
      {"\xE2\x82\xAC", "KeyE", altgr | ctrl | alt, -1, 0, false},
  });
}

TEST(DomKeys, KeysWithoutCharacterAreKeptFromTheBrowser) {
  expect_strokes({
      {"Enter", "Enter", none, 0x0D, 0x1C, true},
      {"Enter", "NumpadEnter", none, 0x0D, 0x1C, true},
      {"Backspace", "Backspace", none, 0x08, 0x0E, true},
      {"Escape", "Escape", none, 0x1B, 0x01, true},
      {"Tab", "Tab", none, 0x09, 0x0F, true},
      {"ArrowLeft", "ArrowLeft", none, 0, 0x4B, true},
      {"Home", "Home", none, 0, 0x47, true},
      {"Delete", "Delete", none, 0, 0x53, true},
      {"F1", "F1", none, 0, 0x3B, true},
      {"F4", "F4", none, 0, 0x3E, true},
      {"F9", "F9", none, 0, 0x43, true},
      {"F1", "F1", shift, 0, 0x54, true},
      {"Enter", "Enter", ctrl, 0x0A, 0x1C, true},
      {"F10", "F10", alt, 0, 0x71, true},
      // The window's GIF key: the page records with a control of its own.
      {"F7", "F7", ctrl, 0, 0x64, true},
      // Alt+Left would go back a page.
      {"ArrowLeft", "ArrowLeft", alt, 0, 0x9B, true},
  });
}

TEST(DomKeys, CtrlAndAltFollowTheKeyTextThenThePhysicalKey) {
  expect_strokes({
      {"c", "KeyC", ctrl, 0x03, 0x2E, true},
      {"a", "KeyQ", ctrl, 0x01, 0x1E, true},    // Ctrl+A on any layout
      {"x", "KeyX", alt, 0, 0x2D, true},
      {"@", "Digit2", ctrl | shift, 0, 0x03, true},  // Ctrl+@ is NUL
      {"^", "Digit6", ctrl | shift, 0x1E, 0x07, true},  // Ctrl+^ is RS
      {"&", "Digit1", alt, 0, 0x78, true},      // French top row: the key's place
      {" ", "Space", ctrl, 0x20, 0x39, true},
      {"&", "Digit1", ctrl, -1, 0, false},      // Ctrl+1 gives nothing on a PC
  });
}

TEST(DomKeys, TheBrowserAndTheSystemKeepTheirOwnShortcuts) {
  expect_strokes({
      {"r", "KeyR", ctrl, -1, 0, false},
      {"R", "KeyR", ctrl | shift, -1, 0, false},
      {"w", "KeyW", ctrl, -1, 0, false},
      {"Tab", "Tab", ctrl, -1, 0, false},
      {"F5", "F5", none, -1, 0, false},   // reload
      {"F5", "F5", ctrl, -1, 0, false},   // reload past the cache
      {"F11", "F11", none, -1, 0, false}, // full screen
      {"F12", "F12", none, -1, 0, false}, // developer tools
      {"F12", "F12", shift, -1, 0, false},
      {"=", "Equal", ctrl, -1, 0, false},  // zoom
      {"_", "Minus", ctrl | shift, -1, 0, false},
      {"a", "KeyA", meta, -1, 0, false},
      {"Shift", "ShiftLeft", shift, -1, 0, false},
      {"Dead", "BracketLeft", none, -1, 0, false},
      {"Process", "KeyA", none, -1, 0, false},
  });
}

TEST(DomKeys, BreakWithShiftOrAltIsNothing) {
  expect_strokes({
      {"Cancel", "Pause", ctrl | shift, -1, 0, true},
      {"Pause", "Pause", ctrl | alt, -1, 0, true},
      {"ScrollLock", "ScrollLock", none, -1, 0, false},
  });
}

TEST(DomKeys, Hotkeys) {
  struct HotkeyCase {
    const char* key;
    const char* code;
    int mods;
    KeyAction hotkey;
  };
  const std::vector<HotkeyCase> cases = {
      {"Enter", "Enter", alt, KeyAction::toggle_fullscreen},
      {"F6", "F6", ctrl, KeyAction::toggle_readout},
      {"F9", "F9", ctrl, KeyAction::single_step},
      {"F9", "F9", ctrl | shift, KeyAction::single_step},
      {"F10", "F10", ctrl, KeyAction::save_picture},
      {"F11", "F11", ctrl, KeyAction::slower},
      {"F12", "F12", ctrl, KeyAction::faster},
      {"Home", "Home", ctrl, KeyAction::teaching_speed},
      {"End", "End", ctrl, KeyAction::full_speed},
      {"Cancel", "Pause", ctrl, KeyAction::break_request},
      {"Pause", "Pause", ctrl, KeyAction::break_request},
      {"ScrollLock", "ScrollLock", ctrl, KeyAction::break_request},
      {"Pause", "Pause", none, KeyAction::pause},
  };
  for (const HotkeyCase& c : cases) {
    const DomKeyMeaning m = translate_dom_key(event_of({c.key, c.code, c.mods, 0, 0, true}));
    EXPECT_EQ(m.hotkey, c.hotkey) << c.key << " " << c.mods;
    EXPECT_TRUE(m.swallow) << c.key;
    EXPECT_FALSE(m.stroke.has_value()) << c.key;
  }
}

// The page's hotkeys come from the window's table: every key the page
// takes does there what it does in the window, and the window's other
// hotkeys are the four the page leaves alone: Ctrl+F5 (the browser's
// reload), Ctrl+F7 (the page records with its own control), and Ctrl+F1
// and Ctrl+F8 (the window's list of keys over the picture, its scaling).
// (Ctrl+F2's list of angles is the page's menu of them.)
TEST(DomKeys, HotkeysAreTheWindowsExceptTheBrowsersAndTheWindowsOwn) {
  struct Named {
    const char* dom;
    PcKey key;
  };
  const Named keys[] = {{"Enter", PcKey::enter}, {"F1", PcKey::f1},  {"F2", PcKey::f2},   {"F3", PcKey::f3},
                        {"F4", PcKey::f4},       {"F5", PcKey::f5},  {"F6", PcKey::f6},   {"F7", PcKey::f7},
                        {"F8", PcKey::f8},       {"F9", PcKey::f9},  {"F10", PcKey::f10}, {"F11", PcKey::f11},
                        {"F12", PcKey::f12},     {"Home", PcKey::home}, {"End", PcKey::end},
                        {"Insert", PcKey::insert}, {"Delete", PcKey::del}};
  for (const Named& k : keys)
    for (const int mods : std::initializer_list<int>{none, shift, ctrl, alt, ctrl | shift, alt | shift, ctrl | alt}) {
      const KeyAction window =
          decide_key_down({k.key, {(mods & shift) != 0, (mods & ctrl) != 0, (mods & alt) != 0}}).action;
      const KeyAction page = translate_dom_key(event_of({k.dom, k.dom, mods, 0, 0, true})).hotkey;
      const bool window_hotkey = window != KeyAction::keystroke && window != KeyAction::none;
      if (page != KeyAction::none) {
        EXPECT_EQ(page, window) << k.dom << " mods " << mods;
      } else if (window_hotkey) {
        const bool left_alone = k.key == PcKey::f1 || k.key == PcKey::f5 || k.key == PcKey::f7 || k.key == PcKey::f8;
        EXPECT_TRUE(left_alone && (mods & ctrl) && !(mods & alt)) << k.dom << " mods " << mods;
      }
    }
}

}  // namespace
}  // namespace anglestep
