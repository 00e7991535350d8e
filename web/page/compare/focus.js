// Where the keyboard goes of two programs side by side: the left, both
// (linked: a key goes to both) or the right, shown by a frame round each
// picture it reaches. Ctrl+Left and Ctrl+Right move it one place along,
// stopping at the ends; a tap on a picture (a press let go within 300 ms,
// not moved more than 4 of its pixels) gives it that picture; the buttons
// choose it where the system keeps Ctrl and the arrows for itself.
import { makeButton } from '../controls.js';

const ORDER = ['left', 'both', 'right'];
const TAP_MS = 300;
const TAP_SLACK = 4;  // picture pixels

export function createFocus(app, words, frames) {
  let side = 'left';
  const bar = document.createElement('div');
  bar.id = 'sides';
  bar.setAttribute('role', 'toolbar');
  bar.setAttribute('aria-label', words.keyboard);
  const said = document.createElement('p');
  said.className = 'visually-hidden';
  said.setAttribute('role', 'status');
  const buttons = {};
  for (const s of ORDER) {
    buttons[s] = makeButton(app, `keys-${s}`, words[s], () => set(s));
    bar.appendChild(buttons[s]);
  }
  bar.appendChild(said);

  function set(s, quiet) {
    side = s;
    frames[0].toggleAttribute('data-keys', s !== 'right');
    frames[1].toggleAttribute('data-keys', s !== 'left');
    for (const o of ORDER) buttons[o].setAttribute('aria-pressed', o === s ? 'true' : 'false');
    app.root.dataset.keyboard = s;
    if (!quiet) said.textContent = words.keysTo[s];
  }
  set('left', true);

  frames.forEach((frame, i) => {
    let down = null;
    frame.addEventListener('pointerdown', (e) => {
      down = { id: e.pointerId, x: e.clientX, y: e.clientY, at: e.timeStamp };
    });
    frame.addEventListener('pointercancel', () => { down = null; });
    frame.addEventListener('pointerup', (e) => {
      if (!down || down.id !== e.pointerId) return;
      const per = 640 / frame.getBoundingClientRect().width;  // picture pixels a CSS pixel
      const moved = Math.max(Math.abs(e.clientX - down.x), Math.abs(e.clientY - down.y)) * per;
      if (e.timeStamp - down.at <= TAP_MS && moved <= TAP_SLACK) set(i === 0 ? 'left' : 'right');
      down = null;
    });
  });

  return {
    bar,
    side: () => side,
    reaches: (s) => side === 'both' || side === s,
    move(toLeft) {
      const at = ORDER.indexOf(side) + (toLeft ? -1 : 1);
      set(ORDER[Math.max(0, Math.min(ORDER.length - 1, at))]);
    },
  };
}
