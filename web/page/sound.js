// The sound: the program renders the speaker's samples whenever the page
// calls in (only while it sleeps). The page keeps an AudioWorklet's queue of
// them SOUND_AHEAD deep, so that the sound plays on while the page is held
// up, and lets the queue run dry once all is quiet, so that a page at rest
// does nothing. Where no worklet can run, a ScriptProcessorNode asks for
// each block as it plays.
const AUDIO_FRAMES = 2048;  // per request of a ScriptProcessorNode
// How far the program's sound may be rendered early or late: a tune starts
// this far beyond the samples rendered when it began.
export const AUDIO_LEAD = 2048;
// How much sound the worklet holds: the page may be held up for nearly
// this long (100 ms, and the program's own stretch of 12) without a gap.
const SOUND_AHEAD = 0.2;  // seconds
const PUMP_MIN_FRAMES = 512;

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


export function createSound(app) {
  const root = app.root;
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
    if (!app.state.running || !speaker) return;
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
    app.yieldNow(pump);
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
      const at = app.state.running ? Module._anglestep_web_audio(out.length) : 0;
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


  // How the page sounds, and how the worklet fared.
  Object.defineProperty(window, 'anglestepSound', {
    get: () => ({ path: root.dataset.sound, posted: feed.posted, played: feed.played,
                  underruns: feed.underruns, dryAt: feed.dryAt }),
  });
  return { rate: audio ? audio.sampleRate : 0, ready: soundReady, start: startSound, wanted: pumpSoon };
}
