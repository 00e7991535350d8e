// The page around one edition of the program: the canvas, the keys, the
// sound and the text console. The program (anglestep-<edition>.js) calls
// Module.anglestepPage; the page calls the program's _anglestep_web_*
// entry points, which it may do only while the program sleeps - and the
// program sleeps whenever the page has the processor.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const AUDIO_FRAMES = 2048;  // per request of the audio output
  const ACTION = { swallow: 1, fullscreen: 2, save: 4, wake: 8 };
  const MODIFIER = { shift: 1, ctrl: 2, alt: 4, altGraph: 8, meta: 16 };
  const SCRATCH_HALF = 256;

  const TEXTS = {
    en: {
      fullscreen: 'Full screen',
      both: 'Both editions',
      speed: (s) => (s === 0 ? 'Speed: max' : `Speed: ${s} looks/s`),
      hints: 'Ctrl+F11 / Ctrl+F12 halve / double it · Alt+Enter full screen · ' +
             'Ctrl+F5 saves the picture · Pause holds · Ctrl+Break stops',
      sound: 'Sound starts with the first key press.',
      ended: (s) => `The program has ended (exit status ${s}). Reload the page to start again.`,
      failed: 'The program stopped with an internal error.',
    },
    nl: {
      fullscreen: 'Volledig scherm',
      both: 'Beide edities',
      speed: (s) => (s === 0 ? 'Snelheid: max' : `Snelheid: ${s} blikken/s`),
      hints: 'Ctrl+F11 / Ctrl+F12 halveert / verdubbelt die · Alt+Enter volledig scherm · ' +
             'Ctrl+F5 bewaart het beeld · Pause houdt stil · Ctrl+Break stopt',
      sound: 'Het geluid begint bij de eerste toetsaanslag.',
      ended: (s) => `Het programma is beëindigd (afsluitstatus ${s}). Laad de pagina opnieuw om opnieuw te beginnen.`,
      failed: 'Het programma is gestopt door een interne fout.',
    },
  };

  // The program's options from the page's address: ?speed=4000&speaker=raw.
  function programArguments(query) {
    const args = [];
    for (const name of ['speed', 'speaker']) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    }
    return args;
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

  function start(config) {
    const text = TEXTS[config.edition] || TEXTS.en;
    const query = new URLSearchParams(window.location.search);
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    const consoleText = document.getElementById('console');
    const speedText = document.getElementById('speed');
    const statusText = document.getElementById('status');
    const fullscreenButton = document.getElementById('fullscreen');
    const bar = document.getElementById('bar');
    const context = canvas.getContext('2d', { alpha: false });
    const image = context ? context.createImageData(WIDTH, HEIGHT) : null;
    const yieldNow = makeYielder();
    let running = false;  // the program's entry points may be called
    let ended = false;
    let keyWake = null;   // ends a sleep that waits for keys

    fullscreenButton.textContent = text.fullscreen;
    document.getElementById('both').textContent = text.both;
    statusText.textContent = text.hints;

    // ---- sound ----
    let audio = null;
    try {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (AudioContextType) audio = new AudioContextType();
    } catch (e) {
      audio = null;
    }
    if (audio) {
      const processor = audio.createScriptProcessor(AUDIO_FRAMES, 0, 1);
      processor.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const at = running ? Module._anglestep_web_audio(out.length) : 0;
        if (at) out.set(Module.HEAPF32.subarray(at >> 2, (at >> 2) + out.length));
        else out.fill(0);
      };
      processor.connect(audio.destination);
      if (audio.state === 'suspended') statusText.textContent = text.sound + ' ' + text.hints;
    }
    // Browsers let a page sound only after the user did something.
    function startSound() {
      if (audio && audio.state === 'suspended') {
        audio.resume().then(() => {
          statusText.textContent = text.hints;
          fit();
        }, () => {});
      }
    }

    // ---- the picture ----
    function fit() {
      const full = document.fullscreenElement === stage;
      const ratio = window.devicePixelRatio || 1;
      const wanted = parseInt(query.get('scale') || '', 10);
      let cssScale;
      if (wanted >= 1 && wanted <= 16 && !full) {
        cssScale = wanted;
      } else {
        // Whole device pixels per picture pixel, as many as fit.
        const width = window.innerWidth;
        const height = window.innerHeight - (full ? 0 : bar.offsetHeight);
        const k = Math.max(1, Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT)));
        cssScale = k / ratio;
      }
      canvas.style.width = `${WIDTH * cssScale}px`;
      canvas.style.height = `${HEIGHT * cssScale}px`;
    }
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);

    function present() {
      if (running && image) {
        const at = Module._anglestep_web_frame();
        if (at) {
          image.data.set(Module.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
          context.putImageData(image, 0, 0);
        }
      }
      if (!ended) window.requestAnimationFrame(present);
    }

    function toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }
    fullscreenButton.addEventListener('click', () => {
      startSound();
      toggleFullscreen();
      fullscreenButton.blur();  // keys belong to the program, not the button
    });

    function savePicture() {
      const name = Module.UTF8ToString(Module._anglestep_web_picture_name());
      canvas.toBlob((blob) => {
        if (!blob) return;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
      }, 'image/png');
    }

    // ---- keys ----
    function onKeyDown(event) {
      startSound();
      if (!running || ended) return;
      const modifiers = (event.shiftKey ? MODIFIER.shift : 0) | (event.ctrlKey ? MODIFIER.ctrl : 0) |
                        (event.altKey ? MODIFIER.alt : 0) | (event.metaKey ? MODIFIER.meta : 0) |
                        (event.getModifierState && event.getModifierState('AltGraph') ? MODIFIER.altGraph : 0);
      const scratch = Module._anglestep_web_scratch();
      Module.stringToUTF8(event.key || '', scratch, SCRATCH_HALF);
      Module.stringToUTF8(event.code || '', scratch + SCRATCH_HALF, SCRATCH_HALF);
      const action = Module._anglestep_web_key(modifiers);
      if (action & ACTION.swallow) event.preventDefault();
      if (action & ACTION.fullscreen) toggleFullscreen();
      if (action & ACTION.save) savePicture();
      if (action & ACTION.wake && keyWake) keyWake();
    }
    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('pointerdown', startSound, true);

    // ---- what the program calls ----
    const page = {
      canvasReady: Boolean(image),
      audioRate: audio ? audio.sampleRate : 0,
      audioFrames: AUDIO_FRAMES,
      sleep(ms, untilKey) {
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
            yieldNow(resolve);
          };
          window.requestAnimationFrame(go);
          setTimeout(go, 100);
        });
      },
      showDisplay(picture) {
        canvas.hidden = !picture;
        consoleText.hidden = picture;
      },
      writeConsole(s) {
        consoleText.textContent += s;
      },
      speedChanged(speed) {
        speedText.textContent = text.speed(speed);
        fit();
      },
      ended(status) {
        running = false;
        ended = true;
        window.anglestepExitStatus = status;
        statusText.textContent = text.ended(status);
        consoleText.textContent += (consoleText.textContent ? '\n\n' : '') + text.ended(status);
        canvas.hidden = true;
        consoleText.hidden = false;
        fit();
      },
    };

    // What reached the audio output, in the note log's format.
    Object.defineProperty(window, 'anglestepNotes', {
      get: () => (window.Module && Module.calledRun ? Module.UTF8ToString(Module._anglestep_web_note_log()) : ''),
    });

    window.Module = {
      arguments: programArguments(query),
      anglestepPage: page,
      print: (s) => console.log(s),
      printErr: (s) => console.warn(s),
      onRuntimeInitialized: () => { running = true; },
      onAbort: () => {
        running = false;
        ended = true;
        statusText.textContent = text.failed;
      },
    };
    fit();
    window.requestAnimationFrame(present);
    const script = document.createElement('script');
    script.src = config.program;
    document.body.appendChild(script);
  }

  window.anglestep = { start };
})();
