// The angles to try: the window's Ctrl+F2 list as a menu beside the nudges.
// Opening it is Ctrl+F2 and picking one is its digit, both through the
// program's key path (the program types the angle, as it does for the
// nudges, and says why not where no angle goes); the keyboard's Ctrl+F2
// and digits open and pick the same menu.
import { modifier } from './bits.js';
import { makeButton, makeMenu } from './controls.js';

export function createPresets(app) {
  const { el, text } = app;
  const { menu, summary, list } = makeMenu(app, 'presets', text.presets);

  // The program's list, once it runs: a heading, then "digit  angle  words".
  function fill() {
    if (list.children.length) return;
    const lines = Module.UTF8ToString(Module._anglestep_web_presets()).split('\n').slice(1);
    for (const line of lines) {
      const [digit, angle, ...words] = line.trim().split(/\s{2,}/);
      const b = makeButton(app, `preset-${digit}`, `${angle}: ${words.join(' ')}`, (e) => {
        app.keys.send(digit, `Digit${digit}`, 0);
        if (e.detail === 0) summary.focus();  // the keyboard stays in the bar
      });
      b.dataset.angle = angle;
      const li = document.createElement('li');
      li.appendChild(b);
      list.appendChild(li);
    }
  }

  // The program decides whether the list shows: the summary is Ctrl+F2.
  summary.addEventListener('click', (e) => {
    e.preventDefault();
    if (!app.state.running) return;
    fill();
    app.keys.send('F2', 'F2', modifier.ctrl);
  });

  // After each key the program says whether the list shows.
  function shown(isShown) {
    if (isShown) fill();
    if (menu.open !== isShown) menu.open = isShown;
  }

  return { shown };
}
