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
