// Two programs side by side (?compare=1; ?with=nl or ?with=en puts that
// edition on the right): the page's own program on the left, with all the
// page around it, and a second instance of the same program on the right,
// each with its picture, keys, readout and state, shown at one scale
// (beside each other, or one above the other on an upright screen). This
// script is loaded only for that view; it hands the page the right's
// module, to be made from the one program the page loads.
import { key_action as ACTION, modifier as MODIFIER } from '../bits.js';
import { createFocus } from './focus.js';
import { createGate } from './gate.js';
import { createSide } from './side.js';
import { createSummary } from './summary.js';
import { COMPARE_TEXTS } from './texts.js';

const STYLE = `
#pair{display:flex;gap:12px;padding:6px;align-items:center;justify-content:center}
html[data-pair="down"] #pair{flex-direction:column}
#frame-right{position:relative;flex:none}
#screen-right{display:block;width:100%;height:100%;image-rendering:crisp-edges;image-rendering:pixelated;user-select:none;touch-action:manipulation}
#console-right{position:absolute;inset:0;margin:0;overflow:auto;white-space:pre-wrap;font:14px/1.3 monospace}
#pair>[data-keys]{outline:3px solid #ff5;outline-offset:3px}
#compare-strip{display:flex;flex-wrap:wrap;gap:4px 1em;align-items:center;justify-content:center;padding:4px}
#sides{display:flex;gap:4px;align-items:center}
#sides button{min-width:44px;min-height:44px;font:inherit;background:#222;color:#ddd;border:1px solid #666;border-radius:4px}
#sides button[aria-pressed="true"]{background:#ff5;color:#000}
#compare-readout{display:grid;grid-template-columns:1fr 1fr;gap:0 1em;font-size:14px;flex:1 1 24em;max-width:60em}
#compare-readout h2{font-size:inherit;margin:0;color:#ff5}
#compare-readout p{margin:0;min-height:1.4em}
#apart{grid-column:1/3;color:#5ff}
#held{margin:0;color:#ff5}
`;

function attach(app) {
  const { el, root } = app;
  const words = COMPARE_TEXTS[app.config.edition] || COMPARE_TEXTS.en;
  const wanted = app.query.get('with');
  const edition = ['nl', 'en'].includes(wanted) ? wanted : app.config.edition;
  root.dataset.compare = edition;

  const style = document.createElement('style');
  style.textContent = STYLE;
  document.head.appendChild(style);

  const right = createSide(app, words, edition);
  const pair = document.createElement('div');
  pair.id = 'pair';
  el.frame.before(pair);
  pair.append(el.frame, right.frame);
  el.canvas.setAttribute('aria-label', words.leftPicture);
  app.frames = [el.frame, right.frame];

  const focus = createFocus(app, words, app.frames);
  const summary = createSummary(app, words, right);
  const strip = document.createElement('div');
  strip.id = 'compare-strip';
  strip.append(focus.bar, summary.box);
  pair.after(strip);
  el.hints.textContent = `${words.hint} · ${el.hints.textContent}`;

  // One clock for both walks.
  const gate = createGate([
    { wake: () => app.pacing.wake(), paused: () => root.dataset.rest === 'paused', speed: () => app.state.speed },
    { wake: right.wake, paused: () => right.state.rest === 'paused', speed: () => right.state.speed },
  ]);
  const heldLine = document.createElement('p');
  heldLine.id = 'held';
  heldLine.hidden = true;
  heldLine.textContent = words.held;
  strip.appendChild(heldLine);
  function hold(h) {
    gate.hold(h);
    heldLine.hidden = !h;
    root.dataset.held = h ? '1' : '0';
    app.controls.button('pause').textContent = h ? app.text.resume : app.text.pause;
  }
  [window.Module.anglestepPage, right.page].forEach((page, i) => {
    page.stepsAllowed = (steps) => gate.allowed(i, steps);
    page.walkStopped = () => {
      gate.stopped(i);
      if (!gate.walking() && !heldLine.hidden) hold(false);
    };
  });

  const compare = {
    module: right.module,
    ready: right.ready,
    right,
    strip,
    // Beside each other where the page puts a column beside the picture
    // (or the screen is wider than tall), else one above the other.
    arrange(beside) {
      const across = beside ? 'across' : 'down';
      if (root.dataset.pair !== across) root.dataset.pair = across;
      return beside ? [2, 1] : [1, 2];
    },
    run: () => right.run(),
    update: (now) => summary.update(now),
    // A key: Ctrl+Left / Ctrl+Right move the keyboard; anything else goes
    // where the keyboard is (to both, linked). The page's own actions
    // (full screen, saving, the readout) are the left's.
    send(key, code, modifiers, sendLeft) {
      if (modifiers === MODIFIER.ctrl && (key === 'ArrowLeft' || key === 'ArrowRight')) {
        focus.move(key === 'ArrowLeft');
        return ACTION.swallow;
      }
      // While a walk runs, Pause and the single step are the pair's: they
      // hold and step both walks, wherever the keyboard is.
      if (gate.walking() && ((key === 'Pause' && !modifiers) || (key === 'F9' && modifiers === MODIFIER.ctrl))) {
        if (key === 'F9' && gate.holding()) gate.step();
        else hold(key === 'F9' || !gate.holding());
        return ACTION.swallow;
      }
      let action = focus.reaches('left') ? sendLeft(key, code, modifiers) : 0;
      if (focus.reaches('right')) {
        const taken = right.send(key, code, modifiers);
        if (!focus.reaches('left') && taken & ACTION.fullscreen) app.layout.toggleFullscreen();
        action |= taken & ACTION.swallow;
      }
      return action;
    },
  };
  app.compare = compare;
  app.layout.fit();
  return compare;
}

window.anglestepCompare = attach;
