// The right of two programs side by side: a second instance of the one
// program the page loaded, with a picture, a text screen and a state of its
// own. It is silent (one speaker is the page's: the left's), takes no
// link's keys (those are the left's) and may run the other edition.
import { key_action as ACTION, rest as REST } from '../bits.js';
import { keyInto } from '../keys.js';
import { createPacing } from '../pacing.js';

const WIDTH = 640;
const HEIGHT = 480;
const REST_NAMES = Object.fromEntries(Object.entries(REST).map(([name, value]) => [value, name]));

export function createSide(app, words, edition) {
  const frame = document.createElement('div');
  frame.id = 'frame-right';
  const canvas = document.createElement('canvas');
  canvas.id = 'screen-right';
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', words.rightPicture);
  canvas.lang = edition;
  const screenText = document.createElement('pre');
  screenText.id = 'console-right';
  screenText.hidden = true;
  frame.append(canvas, screenText);

  const context = canvas.getContext('2d', { alpha: false });
  const image = context ? context.createImageData(WIDTH, HEIGHT) : null;
  const state = { running: false, ended: false, rest: 'running' };
  let program = null;
  let pending = false;

  function present() {
    pending = false;
    if (!state.running || !image) return;
    const at = program._anglestep_web_frame();
    if (at) {
      image.data.set(program.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
      context.putImageData(image, 0, 0);
    }
    app.compare.update();
  }
  function presentSoon() {
    if (pending) return;
    pending = true;
    window.requestAnimationFrame(present);
  }
  const pacing = createPacing(app.yieldNow, present, presentSoon);

  let loaded;
  const ready = new Promise((resolve) => { loaded = resolve; });
  const page = {
    canvasReady: Boolean(image),
    audioRate: 0,
    audioLead: 0,
    soundWanted() {},
    // The page's address without the link's keys or lesson: the right
    // starts at its title.
    address: () => window.Module.anglestepPage.address().filter((p) => !/^(keys|lesson)=/.test(p)),
    sleep: pacing.sleep,
    nextFrame: pacing.nextFrame,
    showDisplay(picture) {
      canvas.hidden = !picture;
      screenText.hidden = picture;
    },
    writeConsole(s) {
      screenText.textContent += s;
    },
    speedChanged(s) {
      state.speed = s;
    },
    pausedChanged() {},
    restChanged(rest) {
      state.rest = REST_NAMES[rest] || 'running';
      frame.dataset.rest = state.rest;
      presentSoon();
    },
    linkScriptDone() {},
    lessonHeld() {},
    optionProblem() {},
    ended(status) {
      present();
      state.running = false;
      state.ended = true;
      frame.dataset.state = 'ended';
      screenText.textContent += (screenText.textContent ? '\n\n' : '') + app.text.ended(status);
      canvas.hidden = true;
      screenText.hidden = false;
    },
  };
  program = {
    noInitialRun: true,
    anglestepPage: page,
    print: (s) => console.log(s),
    printErr: (s) => console.warn(s),
    onRuntimeInitialized: loaded,
    onAbort: (what) => window.Module.onAbort(what),
  };

  return {
    frame,
    canvas,
    module: program,
    page,
    ready,
    state,
    run() {
      if (state.running) return;
      screenText.textContent = '';
      screenText.hidden = true;
      canvas.hidden = false;
      state.running = true;
      state.ended = false;
      delete frame.dataset.state;
      program.callMain([edition]);
    },
    send(key, code, modifiers) {
      if (!state.running) return 0;
      const action = keyInto(program, key, code, modifiers);
      if (action & ACTION.wake) pacing.wake();
      return action;
    },
    wake: pacing.wake,
  };
}
