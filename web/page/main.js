// The page around one edition of the program: it builds the page's parts
// (one module each), loads the program and answers its calls. The program
// (anglestep-<edition>.js) calls Module.anglestepPage; the page calls the
// program's _anglestep_web_* entry points, which it may do only while the
// program sleeps - and the program sleeps whenever the page has the
// processor.
//
// What tests and tools may watch, on <html>: data-state (loading, ready,
// running, ended, failed), data-rest (running, prompt, paused) and
// data-keys="played" once a link's key script has been played out, and
// data-lesson (held, playing) and data-hold (its number) while a lesson plays.
import { rest as REST } from './bits.js';
import { createControls } from './controls.js';
import { createKeys } from './keys.js';
import { createLayout } from './layout.js';
import { createLessons } from './lessons.js';
import { createLinks } from './links.js';
import { createMirror } from './mirror.js';
import { keepOffline } from './offline.js';
import { loadProgram } from './loader.js';
import { createPacing } from './pacing.js';
import { withCompare } from './compare_hook.js';
import { createPicture } from './picture.js';
import { createPresets } from './presets.js';
import { createSheet } from './sheet.js';
import { createToggles } from './toggles.js';
import { createMarks } from './marks.js';
import { createReadout } from './readout.js';
import { createRecording } from './recording.js';
import { AUDIO_LEAD, createSound } from './sound.js';
import { TEXTS } from './texts.js';

const EDITIONS = ['en', 'nl'];
const REST_NAMES = Object.fromEntries(Object.entries(REST).map(([name, value]) => [value, name]));

// A task of its own for the browser, without a timer's minimum delay.
function makeYielder() {
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => {
    const next = waiting.shift();
    if (next) next();
  };
  return (then) => {
    waiting.push(then);
    channel.port2.postMessage(0);
  };
}

function start(config) {
  const text = TEXTS[config.edition] || TEXTS.en;
  const root = document.documentElement;
  const query = new URLSearchParams(window.location.search);

  // A link may name the other edition: open that page on the same walk.
  const wanted = query.get('edition');
  if (wanted && wanted !== config.edition && EDITIONS.includes(wanted)) {
    const rest = new URLSearchParams(query);
    rest.delete('edition');
    const search = rest.toString();
    window.location.replace(`anglestep-${wanted}.html${search ? `?${search}` : ''}`);
    return;
  }

  const el = {};
  for (const id of ['app', 'stage', 'frame', 'screen', 'cover', 'start', 'loading', 'console', 'mirror', 'log',
                    'readout', 'keypad', 'bar', 'controls', 'speed', 'hints', 'messages', 'both', 'missing']) {
    el[id] = document.getElementById(id);
  }
  el.canvas = el.screen;
  if (el.missing) el.missing.remove();
  if (query.get('embed') === '1') root.dataset.embed = '1';

  const app = {
    text, root, el, query, config,
    state: { running: false, ended: false, loaded: false, wanted: false, speed: 0 },
    yieldNow: makeYielder(),
    say(line, className) {
      const p = document.createElement('p');
      p.textContent = line;
      if (className) p.className = className;
      el.messages.appendChild(p);
      return p;
    },
    // The moment's notice (why a nudge typed nothing): one at a time.
    notify(line) {
      let p = document.getElementById('notice');
      if (!p) {
        p = app.say(line);
        p.id = 'notice';
      }
      p.textContent = line;
    },
  };
  const setState = (state) => { root.dataset.state = state; };

  el.canvas.setAttribute('aria-label', text.picture);
  el.start.textContent = text.start;
  el.loading.textContent = text.loading;
  el.both.textContent = text.both;
  el.hints.textContent = `${text.hints} · ${text.tabHint}`;

  app.layout = createLayout(app);
  app.picture = createPicture(app);
  app.pacing = createPacing(app.yieldNow, app.picture.present, app.picture.presentSoon);
  app.marks = createMarks(app);
  app.mirror = createMirror(app);
  app.recording = createRecording(app);
  app.links = createLinks(app);
  app.keys = createKeys(app);
  app.controls = createControls(app);
  app.lessons = createLessons(app);
  app.presets = createPresets(app);
  app.toggles = createToggles(app);
  app.readout = createReadout(app);
  app.sheet = createSheet(app);
  app.sound = createSound(app);
  // Touch screens get the keys at once; elsewhere they come on demand.
  app.keys.showKeypad(window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0);

  const again = document.createElement('button');
  again.type = 'button';
  again.id = 'start-again';
  again.textContent = text.startAgain;
  again.hidden = true;
  el.console.after(again);

  // ---- start: the whole cover, then the program ----
  function requestStart() {
    if (app.state.wanted) return;
    app.state.wanted = true;
    app.sound.start();  // in the click's own turn, so that the jingle is heard
    el.start.hidden = true;
    el.loading.hidden = false;
    if (app.state.loaded) run();
  }
  app.requestStart = requestStart;
  el.cover.addEventListener('click', requestStart);

  function run() {
    el.cover.hidden = true;
    el.frame.hidden = false;
    el.console.hidden = true;
    el.console.textContent = '';
    again.hidden = true;
    app.mirror.reset();
    app.controls.setEnded(false);
    app.lessons.reset();
    setState('running');
    app.state.running = true;
    app.state.ended = false;
    delete root.dataset.keys;
    app.readout.show(true);
    app.keys.focusPicture();
    Module.callMain([]);
    if (app.compare) app.compare.run();
  }
  again.addEventListener('click', () => {
    app.state.again = true;
    app.sound.start();
    run();
  });

  function failed(line) {
    app.state.running = false;
    app.state.ended = true;
    setState('failed');
    el.frame.hidden = false;
    el.cover.hidden = false;
    el.start.hidden = true;
    el.loading.hidden = false;
    el.loading.setAttribute('role', 'alert');
    el.loading.className = 'problem';
    el.loading.textContent = line;
  }

  // ---- what the program calls ----
  const page = {
    canvasReady: app.picture.ready,
    audioRate: app.sound.rate,
    audioLead: AUDIO_LEAD,
    soundWanted: () => app.sound.wanted(),
    // The address's options, as "name=value" (a bare name as itself),
    // decoded; started again, the program runs without the link's keys.
    address: () => (window.location.search.length > 1 ? window.location.search.slice(1).split('&') : [])
      .map((pair) => {
        const [name, ...value] = pair.split('=').map((part) => {
          try { return decodeURIComponent(part.replace(/\+/g, ' ')); } catch (e) { return part; }
        });
        return value.length ? `${name}=${value.join('=')}` : name;
      })
      .filter((pair) => !(app.state.again && pair.startsWith('keys='))),
    sleep: app.pacing.sleep,
    nextFrame: app.pacing.nextFrame,
    showDisplay(picture) {
      el.frame.hidden = !picture;
      el.console.hidden = picture;
    },
    writeConsole(s) {
      el.console.textContent += s;
    },
    speedChanged(s) {
      app.state.speed = s;
      el.speed.textContent = text.speed(s);
      app.yieldNow(app.toggles.sync);
    },
    pausedChanged(paused) {
      app.controls.button('pause').textContent = paused ? text.resume : text.pause;
    },
    restChanged(rest) {
      root.dataset.rest = REST_NAMES[rest] || 'running';
      app.picture.presentSoon();
    },
    linkScriptDone() {
      root.dataset.keys = 'played';
    },
    lessonHeld(held, hold, back) {
      app.lessons.held(held, hold, back);
    },
    optionProblem(line) {
      app.say(line, 'problem');
    },
    ended(status) {
      app.picture.present();
      app.state.running = false;
      app.state.ended = true;
      setState('ended');
      window.anglestepExitStatus = status;
      el.console.textContent += (el.console.textContent ? '\n\n' : '') + text.ended(status);
      el.frame.hidden = true;
      el.console.hidden = false;
      app.controls.setEnded(true);
      app.readout.ended();
      if (app.compare) app.compare.refresh();
      app.mirror.show(text.programEnded);
      app.mirror.tell(text.programEnded);
      again.hidden = false;
      again.focus();
    },
  };

  // What reached the audio output, in the note log's format.
  Object.defineProperty(window, 'anglestepNotes', {
    get: () => (window.Module && Module.calledRun ? Module.UTF8ToString(Module._anglestep_web_note_log()) : ''),
  });

  if (typeof WebAssembly !== 'object') {
    failed(text.noWasm);
    return;
  }
  window.Module = {
    noInitialRun: true,
    anglestepPage: page,
    print: (s) => console.log(s),
    printErr: (s) => console.warn(s),
    onRuntimeInitialized: () => {
      keepOffline();
      // What is wrong with the address is said on the cover already.
      const problems = Module.UTF8ToString(Module._anglestep_web_address_problems());
      for (const line of problems.split('\n').filter((l) => l)) app.say(line, 'problem');
      app.lessons.fillMenu();
      Promise.all([app.sound.ready, app.compare && app.compare.ready]).then(() => {
        app.state.loaded = true;
        setState('ready');
        el.loading.hidden = true;
        if (app.state.wanted) run();
      });
    },
    onAbort: (what) => {
      failed(!app.state.loaded && /CompileError|magic|LinkError|failed/i.test(String(what)) ? text.corrupt
             : !app.state.loaded ? text.loadFailed : text.failed);
    },
  };
  el.loading.hidden = false;
  el.start.focus();
  app.layout.fit();

  // The side-by-side view (?compare=1, ?with=) comes as a script of its own.
  withCompare(app, () => failed(text.loadFailed), (modules) => {
    loadProgram(config.program, modules, () => failed(text.loadFailed), () => failed(text.corrupt));
  });
}

window.anglestep = { start };
