// The page around one edition of the program: the canvas, the keys (the
// keyboard's and the on-screen ones), the controls, the sound and the text
// console. The program (anglestep-<edition>.js) calls Module.anglestepPage;
// the page calls the program's _anglestep_web_* entry points, which it may
// do only while the program sleeps - and the program sleeps whenever the
// page has the processor.
//
// What tests and tools may watch, on <html>: data-state (loading, ready,
// running, ended, failed), data-rest (running, prompt, paused) and
// data-keys="played" once a link's key script has been played out.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const AUDIO_FRAMES = 2048;  // per request of a ScriptProcessorNode
  // How far the program's sound may be rendered early or late: a tune starts
  // this far beyond the samples rendered when it began.
  const AUDIO_LEAD = 2048;
  // How much sound the worklet holds: the page may be held up for nearly
  // this long (100 ms, and the program's own stretch of 12) without a gap.
  const SOUND_AHEAD = 0.2;  // seconds
  const PUMP_MIN_FRAMES = 512;
  const ACTION = { swallow: 1, fullscreen: 2, save: 4, wake: 8, readout: 16 };
  const MODIFIER = { shift: 1, ctrl: 2, alt: 4, altGraph: 8, meta: 16 };
  const SCRATCH_HALF = 256;
  const REST = ['running', 'prompt', 'paused'];
  // A whole number of device pixels per picture pixel is taken when it
  // keeps at least this much of the largest size that fits.
  const SHARP_SHARE = 0.9;
  // The live region speaks at most this often, so a screen reader can
  // follow the walk: the newest near return waits its turn, older ones go.
  const CALM_MS = 2500;

  const TEXTS = {
    en: {
      start: 'Click or tap to start',
      loading: 'Loading the program…',
      loadFailed: 'The program could not be loaded. Check the connection and reload the page.',
      noWasm: 'This browser cannot run the program: it has no WebAssembly.',
      picture: 'The program\'s picture, 640 by 480: the title, then the prompts at the top left and ' +
               'the walk of a point round a circle in steps of the angle typed.',
      controls: 'Controls',
      keypad: 'On-screen keys',
      pause: 'Pause', resume: 'Resume', step: 'Step', slower: 'Slower', faster: 'Faster',
      save: 'Save picture', fullscreen: 'Full screen', copyLink: 'Copy link', keys: 'Keys',
      saveKeys: 'Save key script',
      record: 'Record', stopRecording: 'Stop recording',
      readout: 'Readout', readoutHeading: 'Why the figure closes',
      recordingEmpty: 'The recording holds no picture, so there is nothing to save. Record a little longer.',
      keyNames: { ' ': 'Space' },
      both: 'Both editions',
      speed: (s) => (s === 0 ? 'Speed: max' : `Speed: ${s} steps/s`),
      hints: 'Pause pause/resume · Ctrl+F9 step · Ctrl+F11/F12 slower/faster · Ctrl+F10 save picture · ' +
             'Ctrl+F6 readout · Alt+Enter full screen · Ctrl+Break stop',
      copied: 'Link copied:',
      linkHere: 'Link to this walk:',
      ended: (s) => `The program has ended (exit status ${s}). Reload the page to start again.`,
      failed: 'The program stopped with an internal error. Reload the page to start again.',
      badEdition: (v) => `edition=${v}: edition takes en or nl`,
    },
    nl: {
      start: 'Klik of tik om te beginnen',
      loading: 'Het programma wordt geladen…',
      loadFailed: 'Het programma kon niet worden geladen. Controleer de verbinding en laad de pagina opnieuw.',
      noWasm: 'Deze browser kan het programma niet uitvoeren: WebAssembly ontbreekt.',
      picture: 'Het beeld van het programma, 640 bij 480: de titel, daarna de vragen linksboven en ' +
               'de wandeling van een punt rond een cirkel in stappen van de ingetypte hoek.',
      controls: 'Bediening',
      keypad: 'Toetsen op het scherm',
      pause: 'Pauze', resume: 'Verder', step: 'Stap', slower: 'Langzamer', faster: 'Sneller',
      save: 'Beeld bewaren', fullscreen: 'Volledig scherm', copyLink: 'Link kopiëren', keys: 'Toetsen',
      saveKeys: 'Toetsscript bewaren',
      record: 'Opnemen', stopRecording: 'Opname stoppen',
      readout: 'Uitleg', readoutHeading: 'Waarom de figuur sluit',
      recordingEmpty: 'De opname bevat geen beeld, dus er is niets te bewaren. Neem iets langer op.',
      // Enter and Backspace keep their names: so they are called on Dutch keyboards.
      keyNames: { ' ': 'Spatie' },
      both: 'Beide edities',
      speed: (s) => (s === 0 ? 'Snelheid: max' : `Snelheid: ${s} stappen/s`),
      hints: 'Pause pauze/verder · Ctrl+F9 stap · Ctrl+F11/F12 langzamer/sneller · Ctrl+F10 beeld bewaren · ' +
             'Ctrl+F6 uitleg · Alt+Enter volledig scherm · Ctrl+Break stoppen',
      copied: 'Link gekopieerd:',
      linkHere: 'Link naar deze wandeling:',
      ended: (s) => `Het programma is beëindigd (afsluitstatus ${s}). Laad de pagina opnieuw om opnieuw te beginnen.`,
      failed: 'Het programma is gestopt door een interne fout. Laad de pagina opnieuw om opnieuw te beginnen.',
      badEdition: (v) => `edition=${v}: edition verwacht en of nl`,
    },
  };

  // The on-screen keys, four by four, and the DOM key event each one makes.
  const KEYPAD = ['7', '8', '9', 'Backspace', '4', '5', '6', 'E', '1', '2', '3', '-', '0', '.', ' ', 'Enter'];
  const CODES = { '.': 'Period', '-': 'Minus', ' ': 'Space', E: 'KeyE', Enter: 'Enter', Backspace: 'Backspace' };
  const keyEvent = (key) => ({ key, code: CODES[key] || `Digit${key}`, modifiers: key === 'E' ? MODIFIER.shift : 0 });

  // The controls, each the key event of its hotkey, so that a button and
  // its key take the same way into the program.
  const CONTROLS = [
    { id: 'pause', key: 'Pause', code: 'Pause', modifiers: 0 },
    { id: 'step', key: 'F9', code: 'F9', modifiers: MODIFIER.ctrl },
    { id: 'slower', key: 'F11', code: 'F11', modifiers: MODIFIER.ctrl },
    { id: 'faster', key: 'F12', code: 'F12', modifiers: MODIFIER.ctrl },
    { id: 'save', key: 'F10', code: 'F10', modifiers: MODIFIER.ctrl },
    { id: 'show-readout', label: 'readout', key: 'F6', code: 'F6', modifiers: MODIFIER.ctrl },
    { id: 'fullscreen', key: 'Enter', code: 'Enter', modifiers: MODIFIER.alt },
  ];
  const EDITIONS = ['en', 'nl'];

  // The worklet's side of the sound (its source is loaded as a module of its
  // own): plays the blocks the page sends, in order, and reports how far it
  // got every REPORT frames and when it runs out. Running out after a block
  // marked last is the end of a sound; any other time it is an underrun.
  function speakerWorklet() {
    const REPORT = 1024;
    class Speaker extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.offset = 0;  // into queue[0]
        this.played = 0;
        this.unreported = 0;
        this.underruns = 0;
        this.due = false;  // more blocks are to come
        this.port.onmessage = (e) => {
          this.queue.push(e.data.samples);
          this.due = !e.data.last;
        };
      }

      report(dry) {
        this.unreported = 0;
        this.port.postMessage({ played: this.played, time: currentTime, underruns: this.underruns, dry });
      }

      process(inputs, outputs) {
        const out = outputs[0][0];
        const had = this.queue.length > 0;
        let i = 0;
        while (i < out.length && this.queue.length > 0) {
          const block = this.queue[0];
          const n = Math.min(out.length - i, block.length - this.offset);
          out.set(block.subarray(this.offset, this.offset + n), i);
          i += n;
          this.offset += n;
          if (this.offset === block.length) {
            this.queue.shift();
            this.offset = 0;
          }
        }
        out.fill(0, i);
        this.played += i;
        this.unreported += i;
        if (had && this.queue.length === 0) {
          if (this.due) this.underruns += 1;
          this.report(!this.due);
        } else if (this.unreported >= REPORT) {
          this.report(false);
        }
        return true;
      }
    }
    registerProcessor('anglestep-speaker', Speaker);
  }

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

  function button(id, label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    // A click leaves the keyboard's focus where it was, so that Enter and
    // Space typed next go to the program, not to this button again.
    b.addEventListener('mousedown', (e) => e.preventDefault());
    b.addEventListener('click', onClick);
    return b;
  }

  function start(config) {
    const text = TEXTS[config.edition] || TEXTS.en;
    const root = document.documentElement;
    const query = new URLSearchParams(window.location.search);

    // A link may name the other edition: open that page on the same walk.
    if (query.has('edition') && query.get('edition') !== config.edition &&
        EDITIONS.includes(query.get('edition'))) {
      const rest = new URLSearchParams(query);
      rest.delete('edition');
      const search = rest.toString();
      window.location.replace(`anglestep-${query.get('edition')}.html${search ? `?${search}` : ''}`);
      return;
    }

    const app = document.getElementById('app');
    const stage = document.getElementById('stage');
    const frame = document.getElementById('frame');
    const canvas = document.getElementById('screen');
    const cover = document.getElementById('cover');
    const startButton = document.getElementById('start');
    const loading = document.getElementById('loading');
    const consoleText = document.getElementById('console');
    const readout = document.getElementById('readout');
    const keypad = document.getElementById('keypad');
    const bar = document.getElementById('bar');
    const controls = document.getElementById('controls');
    const speedText = document.getElementById('speed');
    const messages = document.getElementById('messages');
    const context = canvas.getContext('2d', { alpha: false });
    const image = context ? context.createImageData(WIDTH, HEIGHT) : null;
    const yieldNow = makeYielder();
    let running = false;  // the program's entry points may be called
    let ended = false;
    let loaded = false;
    let wanted = false;   // the user asked to start
    let keyWake = null;   // ends a sleep that waits for keys
    let speed = 0;

    const setState = (state) => { root.dataset.state = state; };
    canvas.setAttribute('aria-label', text.picture);
    startButton.textContent = text.start;
    loading.textContent = text.loading;
    document.getElementById('both').textContent = text.both;
    document.getElementById('hints').textContent = text.hints;
    controls.setAttribute('aria-label', text.controls);
    keypad.setAttribute('aria-label', text.keypad);

    function say(line, className) {
      const p = document.createElement('p');
      p.textContent = line;
      if (className) p.className = className;
      messages.appendChild(p);
      fit();
      return p;
    }

    // ---- sound ----
    // The program renders the speaker's samples whenever the page calls in
    // (only while it sleeps). The page keeps an AudioWorklet's queue of them
    // SOUND_AHEAD deep, so that the sound plays on while the page is held
    // up, and lets the queue run dry once all is quiet, so that a page at
    // rest does nothing. Where no worklet can run, a ScriptProcessorNode
    // asks for each block as it plays.
    let audio = null;
    try {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (AudioContextType) audio = new AudioContextType();
    } catch (e) {
      audio = null;
    }
    let speaker = null;  // the worklet's node
    const feed = {
      posted: 0,       // frames sent to the worklet
      played: 0,       // frames it had played at its last report...
      at: 0,           // ...at this time of the audio clock
      flowing: false,  // the program has more to sound than was sent
      soon: false,     // a pump is on its way
      underruns: 0,    // times the worklet ran out of samples while some were due
      dryAt: -1,       // when it last ran out, all sent played
    };

    function pump() {
      feed.soon = false;
      if (!running || !speaker) return;
      const rate = audio.sampleRate;
      const since = Math.max(0, (audio.currentTime - feed.at) * rate);
      const queued = Math.max(0, feed.posted - feed.played - since);
      const frames = Math.round(SOUND_AHEAD * rate - queued);
      if (frames < PUMP_MIN_FRAMES) return;
      const at = Module._anglestep_web_audio(frames);
      if (!at) return;
      const samples = Module.HEAPF32.slice(at >> 2, (at >> 2) + frames);
      const last = Module._anglestep_web_audio_quiet() === 1;
      speaker.port.postMessage({ samples, last }, [samples.buffer]);
      feed.posted += frames;
      feed.flowing = !last;
    }
    function pumpSoon() {
      if (feed.soon || !speaker) return;
      feed.soon = true;
      yieldNow(pump);
    }
    function heard(report) {
      feed.played = report.played;
      feed.at = report.time;
      feed.underruns = report.underruns;
      if (report.dry) feed.dryAt = report.time;
      if (feed.flowing) pump();
    }

    // Tries a Blob URL, then a data: URL (a page from the disk may refuse one).
    async function startWorklet() {
      if (!audio || !audio.audioWorklet || typeof AudioWorkletNode !== 'function') return false;
      const source = `(${speakerWorklet.toString()})();`;
      const blob = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      for (const url of [blob, `data:text/javascript,${encodeURIComponent(source)}`]) {
        try {
          await audio.audioWorklet.addModule(url);
          speaker = new AudioWorkletNode(audio, 'anglestep-speaker',
                                         { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
          speaker.port.onmessage = (e) => heard(e.data);
          speaker.connect(audio.destination);
          return true;
        } catch (e) {
          speaker = null;
        } finally {
          if (url === blob) URL.revokeObjectURL(blob);
        }
      }
      return false;
    }

    function startScriptProcessor() {
      const processor = audio.createScriptProcessor(AUDIO_FRAMES, 0, 1);
      processor.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const at = running ? Module._anglestep_web_audio(out.length) : 0;
        if (at) out.set(Module.HEAPF32.subarray(at >> 2, (at >> 2) + out.length));
        else out.fill(0);
      };
      processor.connect(audio.destination);
    }

    // Settles how the page sounds, before the program may start.
    const soundReady = (async () => {
      let path = 'none';
      if (await startWorklet()) {
        path = 'worklet';
      } else if (audio) {
        startScriptProcessor();
        path = 'script-processor';
      }
      root.dataset.sound = path;
    })();

    // Browsers let a page sound only after the user did something.
    function startSound() {
      if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
    }

    // ---- the picture: the largest size that fits, sharp where it can be ----
    function fit() {
      const full = document.fullscreenElement === stage;
      let width;
      let height;
      if (full) {
        width = stage.clientWidth;
        height = stage.clientHeight;
      } else if (getComputedStyle(app).getPropertyValue('--beside').trim() === '1') {
        // What the column beside leaves, above the bar.
        width = stage.clientWidth;
        height = window.innerHeight - bar.offsetHeight;
      } else {
        // The full width, and the keys right under the picture on the
        // screen; the bar and the readout come after, where the page scrolls.
        width = app.clientWidth;
        height = window.innerHeight - keypad.offsetHeight;
      }
      const ratio = window.devicePixelRatio || 1;
      const largest = Math.max(0.1, Math.min(width / WIDTH, height / HEIGHT));
      const whole = Math.floor(largest * ratio) / ratio;
      const scale = whole >= SHARP_SHARE * largest ? whole : largest;
      frame.style.width = `${WIDTH * scale}px`;
      frame.style.height = `${HEIGHT * scale}px`;
      root.dataset.fitted = `${window.innerWidth}x${window.innerHeight}`;  // for whoever waits on it
    }
    new ResizeObserver(fit).observe(app);
    new ResizeObserver(fit).observe(bar);
    window.addEventListener('resize', fit);  // the height, where the page scrolls
    document.addEventListener('fullscreenchange', fit);

    // Draws the picture if it changed; called when the program gives the
    // page the processor, so a program at rest costs no drawing at all.
    let drawPending = false;
    function present() {
      drawPending = false;
      if (!running || !image) return;
      const at = Module._anglestep_web_frame();
      if (at) {
        image.data.set(Module.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
        context.putImageData(image, 0, 0);
      }
      showReadout();
    }

    // ---- the readout: the walk explained in text beside the picture ----
    const readoutHeading = document.createElement('h2');
    readoutHeading.id = 'readout-heading';
    readoutHeading.textContent = text.readoutHeading;
    const readoutLines = document.createElement('div');
    readoutLines.id = 'readout-lines';
    const readoutNews = document.createElement('p');
    readoutNews.id = 'readout-news';
    readoutNews.className = 'visually-hidden';
    readoutNews.setAttribute('role', 'status');
    readoutNews.setAttribute('aria-live', 'polite');
    readout.setAttribute('aria-labelledby', 'readout-heading');
    readout.append(readoutHeading, readoutLines, readoutNews);
    // The panel's text changes its size: the picture takes the room left.
    new ResizeObserver(fit).observe(readout);
    // What waits to be said: a walk's turn and its close are kept; of the
    // near returns in between only the newest waits.
    const newsQueue = [];
    let newsTimer = 0;
    let newsSaid = -Infinity;
    function tell(line, kept) {
      const last = newsQueue[newsQueue.length - 1];
      if (last && !last.kept) newsQueue.pop();
      newsQueue.push({ line, kept });
      if (!newsTimer) newsTimer = setTimeout(sayNews, Math.max(0, newsSaid + CALM_MS - performance.now()));
    }
    function sayNews() {
      newsTimer = 0;
      const next = newsQueue.shift();
      if (!next) return;
      readoutNews.textContent = next.line;
      newsSaid = performance.now();
      if (newsQueue.length) newsTimer = setTimeout(sayNews, CALM_MS);
    }
    function showReadout() {
      const at = Module._anglestep_web_readout();
      if (!at) return;
      const lines = Module.UTF8ToString(at).split('\n').filter((l) => l);
      const shown = readoutLines.children;
      for (let i = 0; i < lines.length; ++i) {
        if (i >= shown.length) readoutLines.appendChild(document.createElement('p'));
        if (shown[i].textContent !== lines[i]) shown[i].textContent = lines[i];
      }
      while (shown.length > lines.length) shown[shown.length - 1].remove();
      // Each line is "!" (kept) or "-" (may give way to a newer one), then the words.
      const news = Module.UTF8ToString(Module._anglestep_web_readout_news()).split('\n').filter((l) => l);
      for (const line of news) tell(line.slice(1), line[0] === '!');
    }
    function showReadoutPanel(show) {
      readout.hidden = !show;
      const control = controlButtons['show-readout'];
      if (control) control.setAttribute('aria-pressed', show ? 'true' : 'false');
      fit();
    }
    function presentSoon() {
      if (drawPending) return;
      drawPending = true;
      window.requestAnimationFrame(present);
    }

    function toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }

    function offer(blob, name) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }
    const savedName = (extension) =>
      Module.UTF8ToString(Module._anglestep_web_picture_name()).replace(/\.png$/, extension);

    function savePicture() {
      const name = savedName('.png');
      canvas.toBlob((blob) => { if (blob) offer(blob, name); }, 'image/png');
    }

    // The run so far as a key script (what the program took, and when), which
    // a headless run of the same edition replays to the picture shown now;
    // once the program has ended, the whole run.
    function saveKeys() {
      if (!running && root.dataset.state !== 'ended') return;
      const script = Module.UTF8ToString(Module._anglestep_web_run_script());
      offer(new Blob([script], { type: 'text/plain' }), savedName('.keys'));
    }

    // The record control: the canvas as the browser's own video (WebM),
    // offered as a download named like a saved picture when it stops.
    // The canvas's stream has a frame only when the canvas is drawn, and the
    // recorder keeps only frames it has encoded: a still picture, or a stop
    // soon after the start, would give an empty file. So the picture is
    // drawn again at the start and at the stop, and the recorder stops only
    // once it has given some data (drawing again until it does); a
    // recording that still has none is refused with a word, not offered.
    const RECORD_GIVE_UP = 3000;  // ms
    let recording = null;
    function redraw() {
      if (image && running) context.putImageData(image, 0, 0);
    }
    function stopWhenData() {
      const r = recording;
      if (r.parts.length || performance.now() - r.stopAt > RECORD_GIVE_UP) {
        if (r.recorder.state !== 'inactive') r.recorder.stop();
        return;
      }
      redraw();
      setTimeout(() => { if (recording === r) stopWhenData(); }, 40);
    }
    function toggleRecording() {
      const control = document.getElementById('record');
      if (recording) {
        if (!recording.stopAt) {
          recording.stopAt = performance.now();
          redraw();
          recording.recorder.requestData();
          stopWhenData();
        }
        return;
      }
      if (!running) return;
      const name = savedName('.webm');
      const r = { parts: [], stopAt: 0, recorder: new MediaRecorder(canvas.captureStream(25), { mimeType: 'video/webm' }) };
      recording = r;
      r.recorder.ondataavailable = (event) => { if (event.data.size) r.parts.push(event.data); };
      r.recorder.onstop = () => {
        recording = null;
        control.textContent = text.record;
        control.setAttribute('aria-pressed', 'false');
        if (!r.parts.length) {
          say(text.recordingEmpty, 'problem');
          return;
        }
        offer(new Blob(r.parts, { type: 'video/webm' }), name);
      };
      r.recorder.start(100);
      redraw();
      control.textContent = text.stopRecording;
      control.setAttribute('aria-pressed', 'true');
    }

    // ---- keys: the keyboard's, the on-screen ones and the controls' ----
    // One key event into the program; returns the program's verdict.
    function sendKey(key, code, modifiers) {
      if (!running || ended) return 0;
      const scratch = Module._anglestep_web_scratch();
      Module.stringToUTF8(key, scratch, SCRATCH_HALF);
      Module.stringToUTF8(code, scratch + SCRATCH_HALF, SCRATCH_HALF);
      const action = Module._anglestep_web_key(modifiers);
      if (action & ACTION.fullscreen) toggleFullscreen();
      if (action & ACTION.save) savePicture();
      if (action & ACTION.readout) showReadoutPanel(readout.hidden);
      if (action & ACTION.wake && keyWake) keyWake();
      return action;
    }

    // Keys that belong to the page itself: Tab moves between the controls,
    // and Enter or Space on a focused control or link presses it.
    function pageKeeps(event) {
      if (event.key === 'Tab') return true;
      const target = event.target;
      const onControl = target && target !== document.body && /^(BUTTON|A|INPUT|TEXTAREA)$/.test(target.tagName);
      return onControl && (event.key === 'Enter' || event.key === ' ') && !event.altKey && !event.ctrlKey;
    }

    function onKeyDown(event) {
      if (!running) {
        if (!ended && !pageKeeps(event) && root.dataset.state === 'ready') requestStart();
        return;
      }
      if (pageKeeps(event)) return;
      const modifiers = (event.shiftKey ? MODIFIER.shift : 0) | (event.ctrlKey ? MODIFIER.ctrl : 0) |
                        (event.altKey ? MODIFIER.alt : 0) | (event.metaKey ? MODIFIER.meta : 0) |
                        (event.getModifierState && event.getModifierState('AltGraph') ? MODIFIER.altGraph : 0);
      const action = sendKey(event.key || '', event.code || '', modifiers);
      if (action & ACTION.swallow) event.preventDefault();
    }
    document.addEventListener('keydown', onKeyDown, true);

    for (const key of KEYPAD) {
      const name = text.keyNames[key] || key;
      const b = button(`key-${CODES[key] || key}`, key === 'Backspace' ? '⌫' : name, () => {
        const e = keyEvent(key);
        sendKey(e.key, e.code, e.modifiers);
      });
      b.setAttribute('aria-label', name);
      keypad.appendChild(b);
    }

    const controlButtons = {};
    for (const c of CONTROLS) {
      controlButtons[c.id] = button(c.id, text[c.label || c.id], () => sendKey(c.key, c.code, c.modifiers));
      controls.appendChild(controlButtons[c.id]);
    }
    controls.appendChild(button('copy-link', text.copyLink, copyLink));
    controls.appendChild(button('save-keys', text.saveKeys, saveKeys));
    if (canvas.captureStream && window.MediaRecorder) controls.appendChild(button('record', text.record, toggleRecording));
    const keysButton = button('show-keys', text.keys, () => showKeypad(keypad.hidden));
    controls.appendChild(keysButton);
    function showKeypad(show) {
      keypad.hidden = !show;
      keysButton.setAttribute('aria-pressed', show ? 'true' : 'false');
      fit();
    }
    // Touch screens get the keys at once; elsewhere they come on demand.
    showKeypad(window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0);

    // ---- the shareable link ----
    let linkLine = null;
    function copyLink() {
      if (!running && !ended) return;
      const params = new URLSearchParams();
      if (query.has('edition')) params.set('edition', config.edition);
      params.set('speed', speed === 0 ? 'max' : String(speed));
      if (query.has('speaker')) params.set('speaker', query.get('speaker'));
      const script = running ? Module.UTF8ToString(Module._anglestep_web_walk_script()) : '';
      if (script) params.set('keys', script);
      const url = `${window.location.href.split(/[?#]/)[0]}?${params.toString()}`;
      if (linkLine) linkLine.remove();
      linkLine = say('', 'link');
      const label = document.createElement('span');
      label.textContent = `${text.linkHere} `;
      const a = document.createElement('a');
      a.id = 'walk-link';
      a.href = url;
      a.textContent = url;
      linkLine.append(label, a);
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(url).then(() => { label.textContent = `${text.copied} `; }, () => {});
      }
    }

    // ---- start: the cover, then the program ----
    function requestStart() {
      if (wanted) return;
      wanted = true;
      startSound();  // in the click's own turn, so that the jingle is heard
      startButton.hidden = true;
      loading.hidden = false;
      if (loaded) run();
    }
    startButton.addEventListener('click', requestStart);

    function run() {
      cover.hidden = true;
      setState('running');
      running = true;
      showReadoutPanel(true);
      const args = [];
      for (const [name, value] of query) if (name !== 'edition') args.push(`${name}=${value}`);
      Module.callMain(args);
    }

    function failed(line) {
      running = false;
      ended = true;
      setState('failed');
      cover.hidden = false;
      startButton.hidden = true;
      loading.hidden = false;
      loading.setAttribute('role', 'alert');
      loading.className = 'problem';
      loading.textContent = line;
    }

    if (query.has('edition') && !EDITIONS.includes(query.get('edition'))) {
      say(text.badEdition(query.get('edition')), 'problem');
    }

    // ---- what the program calls ----
    const page = {
      canvasReady: Boolean(image),
      audioRate: audio ? audio.sampleRate : 0,
      audioLead: AUDIO_LEAD,
      soundWanted: pumpSoon,
      sleep(ms, untilKey) {
        presentSoon();
        return new Promise((resolve) => {
          let done = false;
          let timer = 0;
          const finish = () => {
            if (done) return;
            done = true;
            if (timer) clearTimeout(timer);
            if (keyWake === finish) keyWake = null;
            resolve();
          };
          if (ms > 0) timer = setTimeout(finish, ms);
          else yieldNow(finish);
          if (untilKey) keyWake = finish;
        });
      },
      nextFrame() {
        // A frame, then a task of our own; a hidden page draws no frames.
        return new Promise((resolve) => {
          let done = false;
          const go = () => {
            if (done) return;
            done = true;
            present();
            yieldNow(resolve);
          };
          window.requestAnimationFrame(go);
          setTimeout(go, 100);
        });
      },
      showDisplay(picture) {
        frame.hidden = !picture;
        consoleText.hidden = picture;
      },
      writeConsole(s) {
        consoleText.textContent += s;
      },
      speedChanged(s) {
        speed = s;
        speedText.textContent = text.speed(s);
      },
      pausedChanged(paused) {
        controlButtons.pause.textContent = paused ? text.resume : text.pause;
      },
      restChanged(rest) {
        root.dataset.rest = REST[rest] || 'running';
        presentSoon();
      },
      linkScriptDone() {
        root.dataset.keys = 'played';
      },
      optionProblem(line) {
        say(line, 'problem');
      },
      ended(status) {
        present();
        running = false;
        ended = true;
        setState('ended');
        window.anglestepExitStatus = status;
        consoleText.textContent += (consoleText.textContent ? '\n\n' : '') + text.ended(status);
        frame.hidden = true;
        consoleText.hidden = false;
      },
    };

    // How the page sounds, and how the worklet fared.
    Object.defineProperty(window, 'anglestepSound', {
      get: () => ({ path: root.dataset.sound, posted: feed.posted, played: feed.played,
                    underruns: feed.underruns, dryAt: feed.dryAt }),
    });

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
        soundReady.then(() => {
          loaded = true;
          setState('ready');
          loading.hidden = true;
          if (wanted) run();
        });
      },
      onAbort: () => {
        if (!loaded) failed(text.loadFailed);
        else failed(text.failed);
      },
    };
    loading.hidden = false;
    startButton.focus();
    fit();
    const script = document.createElement('script');
    script.src = config.program;
    script.onerror = () => failed(text.loadFailed);
    document.body.appendChild(script);
  }

  window.anglestep = { start };
})();
