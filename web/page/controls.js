// The controls: a bar of buttons, each either a hotkey's key event (so that
// a button and its key take the same way into the program) or a page
// action. A new control is one add() call (from its own module, as the
// lessons and the side-by-side view add theirs); the bar takes it in order.
import { modifier } from './bits.js';

// The hotkeys that have a button.
export const HOTKEY_CONTROLS = [
  { id: 'pause', key: 'Pause', code: 'Pause', modifiers: 0 },
  { id: 'step', key: 'F9', code: 'F9', modifiers: modifier.ctrl },
  { id: 'slower', key: 'F11', code: 'F11', modifiers: modifier.ctrl },
  { id: 'faster', key: 'F12', code: 'F12', modifiers: modifier.ctrl },
  // Beside the speed they change (and off the main bar, so that it keeps
  // its rows); some systems keep Ctrl with the arrows for themselves.
  { id: 'teaching-speed', label: 'teachingSpeed', key: 'Home', code: 'Home', modifiers: modifier.ctrl, explore: true },
  { id: 'full-speed', label: 'fullSpeed', key: 'End', code: 'End', modifiers: modifier.ctrl, explore: true },
  { id: 'angle-up', label: 'angleUp', key: 'ArrowUp', code: 'ArrowUp', modifiers: modifier.ctrl, explore: true },
  { id: 'angle-down', label: 'angleDown', key: 'ArrowDown', code: 'ArrowDown', modifiers: modifier.ctrl, explore: true },
  // For the back of the room (pressed or not: see toggles.js).
  { id: 'walk-marks', label: 'walkMarks', key: 'Insert', code: 'Insert', modifiers: modifier.ctrl, explore: true },
  { id: 'magnifier', key: 'Delete', code: 'Delete', modifiers: modifier.ctrl, explore: true },
  { id: 'save', key: 'F10', code: 'F10', modifiers: modifier.ctrl },
  { id: 'show-readout', label: 'readout', key: 'F6', code: 'F6', modifiers: modifier.ctrl },
  { id: 'fullscreen', key: 'Enter', code: 'Enter', modifiers: modifier.alt },
];

// A button that hands the keyboard back to the picture when it was clicked
// or tapped (so that keys typed next go to the program), and keeps the focus
// when it was pressed from the keyboard (so that Tab goes on from there).
export function makeButton(app, id, label, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  b.textContent = label;
  b.addEventListener('click', (e) => {
    onClick(e);
    if (e.detail > 0) app.keys.focusPicture();
  });
  return b;
}

// A menu in the speed and angle group: a summary that opens a list.
export function makeMenu(app, id, label) {
  const menu = document.createElement('details');
  menu.id = id;
  menu.className = 'menu';
  const summary = document.createElement('summary');
  summary.textContent = label;
  const list = document.createElement('ul');
  menu.append(summary, list);
  app.el.explore.appendChild(menu);
  return { menu, summary, list };
}

export function createControls(app) {
  const { el, text } = app;
  const buttons = {};
  // `keepAtEnd`: the control still works once the program has ended.
  function add(id, label, onClick, { keepAtEnd = false, into = el.controls } = {}) {
    const b = makeButton(app, id, label, onClick);
    if (keepAtEnd) b.dataset.keep = '1';
    buttons[id] = b;
    into.appendChild(b);
    return b;
  }
  el.controls.setAttribute('aria-label', text.controls);
  // A region of its own, as it may stand outside the bar.
  const explore = document.createElement('section');
  explore.id = 'explore';
  explore.setAttribute('aria-label', text.explore);
  el.explore = explore;
  // In the bar beside the speed; on a tall wide screen beside the picture,
  // where there is room, so that the bar keeps to two rows and the picture
  // its whole pixels.
  const tall = window.matchMedia('(orientation: landscape) and (min-height: 900px)');
  const place = () => (tall.matches ? el.bar.after(explore) : el.speed.after(explore));
  place();
  tall.addEventListener('change', place);
  for (const c of HOTKEY_CONTROLS) {
    add(c.id, text[c.label || c.id], () => app.keys.send(c.key, c.code, c.modifiers), { into: c.explore ? explore : el.controls });
  }
  add('copy-link', text.copyLink, () => app.links.copyLink(), { keepAtEnd: true });
  add('save-keys', text.saveKeys, () => app.recording.saveKeys(), { keepAtEnd: true });
  if (app.recording.available) add('record', text.record, () => app.recording.toggleRecording());
  add('show-keys', text.keys, () => app.keys.showKeypad(el.keypad.hidden), { keepAtEnd: true });

  // At the end every control that speaks to the program is off; at a new
  // start they come back.
  function setEnded(ended) {
    for (const b of document.querySelectorAll('#controls button, #explore button, #keypad button')) {
      if (!b.dataset.keep) b.disabled = ended;
    }
  }
  return { add, button: (id) => buttons[id], setEnded };
}
