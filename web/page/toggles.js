// What a hotkey turns on and off on the page, as the program has it: the
// menu of angles to try opens and closes with it, and the buttons for the
// halo and count and for the magnifier say whether they are pressed. Read
// after every key and after a speed change (the halo's default follows
// the speed), each time while the program sleeps.
import { toggle as TOGGLE } from './bits.js';

export function createToggles(app) {
  function sync() {
    if (!app.state.running) return;
    const on = Module._anglestep_web_toggles();
    app.marks.update();  // a button's toggle shows at once, as a key's
    app.presets.shown(Boolean(on & TOGGLE.presets));
    for (const [id, bit] of [['walk-marks', TOGGLE.walk_marks], ['magnifier', TOGGLE.magnifier]]) {
      const b = app.controls.button(id);
      const pressed = on & bit ? 'true' : 'false';
      if (b && b.getAttribute('aria-pressed') !== pressed) b.setAttribute('aria-pressed', pressed);
    }
  }
  return { sync };
}
