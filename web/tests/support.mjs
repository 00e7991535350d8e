// What the browser tests share: the built site on a loopback server, the
// system's Chromium through Playwright, reading the canvas, and the note
// log of a headless run to compare the sound with.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

import { serve } from '../tools/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');

// Where the site and the native programs were built (make test-web sets these).
export const siteFolder = resolve(process.env.ANGLESTEP_SITE || join(repo, 'build-web', 'site'));
export const nativeFolder = resolve(process.env.ANGLESTEP_NATIVE || join(repo, 'build'));

export const CYAN = [85, 255, 255];  // colour 11, the dots
export const BLACK = [0, 0, 0];

function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`none of ${names.join(', ')} is on PATH (bash scripts/setup-web.sh installs chromium)`);
}

export function startSite() {
  return serve(siteFolder);
}

// The system's Chromium, headless; extra switches per test.
export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
  });
}

// A page whose every request must stay on the given origin (or be data:,
// blob: or file:); anything else is refused and remembered.
export async function guardedPage(browser, allowedOrigin, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 }, ...contextOptions });
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    const local = (allowedOrigin && url.startsWith(allowedOrigin)) || /^(data|blob|file):/.test(url);
    if (local) return route.continue();
    outside.push(url);
    return route.abort();
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { context, page, outside, errors };
}

// ---- the page's own signals ----

// Presses the start cover once the program has loaded; resolves when it runs.
export async function startProgram(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.click('#start');
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
}

// Waits until a link's key script has been played out and the program waits
// at a prompt with nothing left to do.
export function waitForRestAfterLink(page, timeout = 20000) {
  return page.waitForFunction(() => document.documentElement.dataset.keys === 'played' &&
                                    document.documentElement.dataset.rest === 'prompt', null, { timeout });
}

// Waits until the log region has said all it had to say (it speaks at a
// calm pace, so for some seconds after a link has played at once).
export function waitForLogQuiet(page, timeout = 30000) {
  return page.waitForFunction(() => document.documentElement.dataset.log === 'quiet', null, { timeout });
}

// A fresh browser and a guarded page for `body`; afterwards nothing may have
// left `origin` and no script error may have happened.
export async function withPage(origin, contextOptions, body) {
  const browser = await launchBrowser();
  try {
    const { page, outside, errors } = await guardedPage(browser, origin, contextOptions);
    await body(page);
    if (origin) assert.deepEqual(outside, [], 'no request leaves 127.0.0.1');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// A key script as the page's ?keys= option.
export const keysOption = (script) => `keys=${encodeURIComponent(script)}`;

// ---- the canvas, read in the page ----

// Waits until every point has the colour; `points` as [[x, y], ...].
export function waitForColour(page, points, rgb, timeout = 10000) {
  return page.waitForFunction(({ points, rgb }) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    return points.every(([x, y]) => {
      const i = (y * 640 + x) * 4;
      return data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2];
    });
  }, { points, rgb }, { timeout, polling: 50 });
}

// Whether anything but black is drawn in the rectangle [x0, x1) x [y0, y1)
// (runs in the page).
function inkIn([x0, y0, x1, y1]) {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
  for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) return true;
  return false;
}

export function hasInk(page, rectangle) {
  return page.evaluate(inkIn, rectangle);
}

export function waitForInk(page, rectangle, timeout = 10000) {
  return page.waitForFunction(inkIn, rectangle, { timeout, polling: 50 });
}

// The text cell block of rows r0..r1 and columns c0..c1 (1-based, inclusive).
export function cells(r0, c0, r1, c1) {
  return [8 * (c0 - 1), 16 * (r0 - 1), 8 * c1, 16 * r1];
}

// How many pixels of the canvas (#screen, or the one named) differ from
// the PNG (decoded by the browser).
export function differingPixels(page, png, id = 'screen') {
  return page.evaluate(async ({ base64, id }) => {
    const img = new Image();
    img.src = `data:image/png;base64,${base64}`;
    await img.decode();
    const other = document.createElement('canvas');
    other.width = 640;
    other.height = 480;
    const ctx = other.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const want = ctx.getImageData(0, 0, 640, 480).data;
    const have = document.getElementById(id).getContext('2d').getImageData(0, 0, 640, 480).data;
    let differ = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++differ;
    }
    return differ;
  }, { base64: png.toString('base64'), id });
}

// The downloaded video played in the page: its size, and how many pixels
// of the first frame it shows are lit in the box [x0, y0, x1, y1) (a lossy
// video keeps no exact colour, but lit stays lit).
export function videoFrame(page, bytes, box) {
  return page.evaluate(async ({ base64, box }) => {
    const video = document.createElement('video');
    video.muted = true;
    const shown = new Promise((resolve, reject) => {
      video.requestVideoFrameCallback(resolve);
      setTimeout(() => reject(new Error('the video shows no frame')), 10000);
      video.onerror = () => reject(new Error(`the video does not play: ${video.error && video.error.message}`));
    });
    video.src = `data:video/webm;base64,${base64}`;
    await video.play();
    await shown;
    const canvas = document.createElement('canvas');
    canvas.width = video.videoWidth;
    canvas.height = video.videoHeight;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(video, 0, 0);
    const [x0, y0, x1, y1] = box;
    const data = ctx.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 192) ++lit;
    return { width: video.videoWidth, height: video.videoHeight, lit };
  }, { base64: bytes.toString('base64'), box });
}

// ---- the native edition, headless ----

// The picture a headless run of the native edition leaves at its end with
// this key script (`--script FILE --shot X.png`), as a PNG file's bytes.
export function headlessPicture(edition, script) {
  const folder = mkdtempSync(join(tmpdir(), 'anglestep-web-'));
  try {
    const scriptFile = join(folder, 'keys.txt');
    const shot = join(folder, 'shot.png');
    writeFileSync(scriptFile, script);
    execFileSync(join(nativeFolder, `anglestep-${edition}`), ['--headless', '--script', scriptFile, '--shot', shot],
      { stdio: 'ignore' });
    return readFileSync(shot);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// ---- notes ----

// "note T DIVISOR SOUNDED SILENT" lines as objects; other lines are skipped.
export function parseNotes(log) {
  return log.split('\n').filter((l) => l.startsWith('note ')).map((l) => {
    const [, t, divisor, sounded, silent] = l.split(' ').map(Number);
    return { t, divisor, sounded, silent };
  });
}

// The note log of a headless run of the native edition with this key script,
// one array of notes per play_notes call (the log's "return" lines part them).
export function headlessTunes(edition, script) {
  const program = join(nativeFolder, `anglestep-${edition}`);
  const folder = mkdtempSync(join(tmpdir(), 'anglestep-web-'));
  try {
    const scriptFile = join(folder, 'keys.txt');
    const notesFile = join(folder, 'notes.txt');
    writeFileSync(scriptFile, script);
    execFileSync(program, ['--headless', '--script', scriptFile, '--notes', notesFile], { stdio: 'ignore' });
    const tunes = [[]];
    for (const line of readFileSync(notesFile, 'utf8').split('\n')) {
      if (line.startsWith('return ')) tunes.push([]);
      else if (line.startsWith('note ')) tunes[tunes.length - 1].push(...parseNotes(line));
    }
    return tunes.filter((tune) => tune.length > 0);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Notes with their start times counted from the first one's.
export function fromFirst(notes) {
  return notes.map((n) => ({ ...n, t: n.t - notes[0].t }));
}

// ---- the sound itself, recorded where the page's audio node meets the output ----

// Before the page runs: every node the page connects to the output is also
// connected to a recorder of our own, whose samples (with the audio clock's
// time at their end) gather in window.recorded.
export function recordSound(page) {
  return page.addInitScript(() => {
    window.recorded = { chunks: [], time: -1, rate: 0 };
    const source = `registerProcessor('test-recorder', class extends AudioWorkletProcessor {
      constructor() { super(); this.buffer = new Float32Array(1024); this.filled = 0; }
      process(inputs) {
        const x = inputs[0] && inputs[0][0];
        if (!x) return true;
        this.buffer.set(x, this.filled);
        this.filled += x.length;
        if (this.filled === this.buffer.length) {
          this.port.postMessage({ samples: this.buffer, time: currentTime });
          this.buffer = new Float32Array(1024);
          this.filled = 0;
        }
        return true;
      }
    });`;
    // Ours, kept before a test takes them from the page.
    const connect = AudioNode.prototype.connect;
    const addModule = AudioWorklet.prototype.addModule;
    const WorkletNode = window.AudioWorkletNode;
    const tap = async (node) => {
      const context = node.context;
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      await addModule.call(context.audioWorklet, url);
      const recorder = new WorkletNode(context, 'test-recorder', { outputChannelCount: [1] });
      recorder.port.onmessage = (e) => {
        window.recorded.chunks.push(e.data.samples);
        window.recorded.time = e.data.time;
      };
      window.recorded.rate = context.sampleRate;
      connect.call(node, recorder);
      connect.call(recorder, context.destination);
    };
    AudioNode.prototype.connect = function (target, ...rest) {
      const result = connect.call(this, target, ...rest);
      if (target instanceof AudioDestinationNode) tap(this);
      return result;
    };
  });
}

// Waits until the recording has had sound and then half a second of silence.
export function waitForSoundToEnd(page, timeout = 20000) {
  return page.waitForFunction(() => {
    const { chunks, rate } = window.recorded;
    const quiet = Math.ceil((rate / 2) / 1024);
    if (chunks.length <= quiet) return false;
    const silent = (c) => c.every((x) => x === 0);
    return chunks.slice(-quiet).every(silent) && !chunks.slice(0, -quiet).every(silent);
  }, null, { timeout, polling: 50 });
}

// The recorded samples from a little before the first sound on, and their rate.
export async function recordedSound(page) {
  const { samples, rate } = await page.evaluate(() => {
    const all = new Float32Array(window.recorded.chunks.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const c of window.recorded.chunks) {
      all.set(c, at);
      at += c.length;
    }
    const first = Math.max(0, all.findIndex((x) => x !== 0) - 100);
    return { samples: Array.from(all.subarray(first)), rate: window.recorded.rate };
  });
  return { samples: Float32Array.from(samples), rate };
}

const TIMER_HZ = 1193180;
const CYCLES_PER_TICK = 2048;

// The notes in a sound, found as a listener would: a note is on while its
// samples reach a quarter of the loudest (with no lull of more than 3 ms);
// its divisor is the one whose pitch the upward zero crossings in its
// middle give. Times in player ticks, as the note log counts them.
export function notesInSound(samples, rate) {
  let peak = 0;
  for (const x of samples) peak = Math.max(peak, Math.abs(x));
  const loud = peak / 4;
  const lull = Math.round(rate * 0.003);
  const ticks = (n) => (n * TIMER_HZ) / (CYCLES_PER_TICK * rate);
  const runs = [];
  let start = -1;
  let last = -1;
  for (let i = 0; i < samples.length; ++i) {
    if (Math.abs(samples[i]) < loud) continue;
    if (start < 0 || i - last > lull) {
      if (start >= 0) runs.push([start, last + 1]);
      start = i;
    }
    last = i;
  }
  if (start >= 0) runs.push([start, last + 1]);
  return runs.map(([from, to]) => {
    const margin = Math.floor((to - from) / 10);
    const ups = [];
    for (let i = from + margin + 1; i < to - margin; ++i) {
      const a = samples[i - 1];
      const b = samples[i];
      if (a < 0 && b >= 0) ups.push(i - 1 + -a / (b - a));
    }
    const hz = ups.length > 1 ? ((ups.length - 1) * rate) / (ups[ups.length - 1] - ups[0]) : 0;
    return { t: ticks(from), divisor: hz ? TIMER_HZ / hz : 0, sounded: ticks(to - from) };
  });
}

// Whether the notes heard match a note log's: the same divisors, each
// started and ended within a tick of its own time (counted from the first).
export function assertSoundMatches(heard, expected) {
  const shown = JSON.stringify(heard.map((n) => [n.t.toFixed(1), n.divisor.toFixed(1), n.sounded.toFixed(1)]));
  assert.equal(heard.length, expected.length, `notes heard: ${shown}`);
  for (let i = 0; i < expected.length; ++i) {
    const what = `note ${i}: ${shown}`;
    assert.ok(Math.abs(heard[i].divisor - expected[i].divisor) < 0.5, what);
    assert.ok(Math.abs(heard[i].t - heard[0].t - (expected[i].t - expected[0].t)) <= 1, what);
    assert.ok(Math.abs(heard[i].sounded - expected[i].sounded) <= 1, what);
  }
}
