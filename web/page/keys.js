// The keys: the keyboard's, the on-screen ones and the controls', all into
// the program by one call, and the keyboard focus. The picture takes the
// focus at the start and holds the program's keys; Tab leaves it for the
// controls (the page never traps it), Escape at a control comes back.
// What a key means is the program's to decide (anglestep_web_key): the page
// only says which key it was and what to do with the verdict.
import { key_action as ACTION, modifier as MODIFIER } from './bits.js';
import { makeButton } from './controls.js';

const SCRATCH_HALF = 256;
// The on-screen keys, four by four, and the DOM key event each one makes.
const KEYPAD = ['7', '8', '9', 'Backspace', '4', '5', '6', 'E', '1', '2', '3', '-', '0', '.', ' ', 'Enter'];
const CODES = { '.': 'Period', '-': 'Minus', ' ': 'Space', E: 'KeyE', Enter: 'Enter', Backspace: 'Backspace' };

// One key event into a program (an instance of it); its verdict.
export function keyInto(program, key, code, modifiers) {
  const scratch = program._anglestep_web_scratch();
  program.stringToUTF8(key, scratch, SCRATCH_HALF);
  program.stringToUTF8(code, scratch + SCRATCH_HALF, SCRATCH_HALF);
  return program._anglestep_web_key(modifiers);
}

export function createKeys(app) {
  const { el, text, root } = app;
  // One key event into the program (both programs' side-by-side view
  // decides which); returns the program's verdict.
  function send(key, code, modifiers) {
    return app.compare ? app.compare.send(key, code, modifiers, sendHere) : sendHere(key, code, modifiers);
  }
  function sendHere(key, code, modifiers) {
    if (!app.state.running) return 0;
    const action = keyInto(Module, key, code, modifiers);
    if (action & ACTION.fullscreen) app.layout.toggleFullscreen();
    if (action & ACTION.save) app.recording.savePicture();
    if (action & ACTION.readout) app.readout.toggle();
    app.toggles.sync();
    if (action & ACTION.wake) app.pacing.wake();
    return action;
  }

  function focusPicture() {
    el.canvas.focus({ preventScroll: true });
  }

  // Where the focus is on something of the page's own (a control, a link),
  // Tab, Enter and Space are its; Escape brings the keyboard back to the
  // picture. Everything else goes to the program wherever the focus is.
  const onControl = (target) => target && target !== el.canvas && target !== document.body &&
                                /^(BUTTON|A|INPUT|TEXTAREA|SELECT|SUMMARY)$/.test(target.tagName);
  function onKeyDown(event) {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    const control = onControl(event.target);
    const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
    if (control && event.key === 'Escape' && plain) {
      event.preventDefault();
      focusPicture();
      return;
    }
    if (control && plain && (event.key === 'Enter' || event.key === ' ')) return;
    if (!app.state.running && !(app.compare && app.compare.right.state.running)) {
      if (root.dataset.state === 'ready' && !control) app.requestStart();
      return;
    }
    const modifiers = (event.shiftKey ? MODIFIER.shift : 0) | (event.ctrlKey ? MODIFIER.ctrl : 0) |
                      (event.altKey ? MODIFIER.alt : 0) | (event.metaKey ? MODIFIER.meta : 0) |
                      (event.getModifierState && event.getModifierState('AltGraph') ? MODIFIER.alt_graph : 0);
    const action = send(event.key || '', event.code || '', modifiers);
    if (action & ACTION.swallow) event.preventDefault();
  }
  document.addEventListener('keydown', onKeyDown, true);

  el.canvas.tabIndex = 0;
  el.keypad.setAttribute('aria-label', text.keypad);
  for (const key of KEYPAD) {
    const name = text.keyNames[key] || key;
    const b = makeButton(app, `key-${CODES[key] || key}`, key === 'Backspace' ? '⌫' : name, () => {
      send(key, CODES[key] || `Digit${key}`, key === 'E' ? MODIFIER.shift : 0);
    });
    b.setAttribute('aria-label', name);
    el.keypad.appendChild(b);
  }

  function showKeypad(show) {
    el.keypad.hidden = !show;
    const b = app.controls.button('show-keys');
    if (b) b.setAttribute('aria-pressed', show ? 'true' : 'false');
    app.layout.fit();
  }

  return {
    send,
    focusPicture,
    showKeypad,
  };
}
