// Two programs side by side on the page (?compare=1, ?with=nl): both
// pictures at one scale, the keyboard to one side, to both and back, a tap
// giving it a picture, the other edition on the right, each side's picture
// that of a headless run of its keys, the two walks in step, the step where
// they part as the headless comparison finds it, and the view from the disk.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import {
  beginWalksTogether, differingPixels, headlessPicture, nativeFolder, pairSteps, siteFolder, startProgram, startSite,
  withPage,
} from './support.mjs';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const box = (page, id) => page.evaluate((i) => {
  const r = document.getElementById(i).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}, id);
const keyboard = (page) => page.getAttribute('html', 'data-keyboard');
const framed = (page) => page.evaluate(() => ['frame-left', 'frame-right'].map((id) => document.getElementById(id).hasAttribute('data-keys')));

// Waits until the canvas shows the headless run's picture of `script`.
async function waitForPicture(page, id, edition, script) {
  const png = headlessPicture(edition, script);
  const deadline = Date.now() + 15000;
  let differ;
  while ((differ = await differingPixels(page, png, id)) !== 0 && Date.now() < deadline) await page.waitForTimeout(100);
  assert.equal(differ, 0, `${id}: the picture of a headless ${edition} run of ${JSON.stringify(script)}`);
}

// Held, both walks go up to the same step (a side a frame behind catches
// up) and stay there: that step.
async function heldInStep(page) {
  let held = await pairSteps(page);
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    await page.waitForTimeout(500);
    const now = await pairSteps(page);
    if (now[0] === now[1] && now[0] === held[0] && now[0] > 0) break;
    held = now;
  }
  assert.equal(held[0], held[1], `in step: ${held}`);
  await page.waitForTimeout(700);
  assert.deepEqual(await pairSteps(page), held, 'nothing moves while held');
  return held;
}

// A headless comparison of the two scripts: the step its apart record names.
function headlessApart(left, right) {
  const folder = mkdtempSync(join(tmpdir(), 'anglestep-web-'));
  try {
    writeFileSync(join(folder, 'left.txt'), left);
    writeFileSync(join(folder, 'right.txt'), right);
    execFileSync(join(nativeFolder, 'anglestep-en'), ['--headless', '--compare', '--script', join(folder, 'left.txt'),
      '--script-right', join(folder, 'right.txt'), '--readout', join(folder, 'r.jsonl')], { stdio: 'ignore' });
    const apart = readFileSync(join(folder, 'r.jsonl'), 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l))
      .find((r) => r.event === 'apart');
    return apart && apart.step;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('a desktop: two pictures at one scale, the keyboard to the left, both and the right, a click on a picture moves it',
  { timeout: 120000 }, async () => {
    await withPage(site.url, DESKTOP, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?compare=1`);
      await startProgram(page);
      const left = await box(page, 'screen');
      const right = await box(page, 'screen-right');
      assert.equal(left.width, right.width, 'one scale');
      assert.equal(left.height, right.height);
      assert.ok(right.left >= left.right && Math.abs(right.top - left.top) < 1, `beside: ${JSON.stringify({ left, right })}`);
      assert.ok(right.right <= 1280 && right.bottom <= 720, 'both on the screen');
      assert.equal(await keyboard(page), 'left');
      assert.deepEqual(await framed(page), [true, false]);

      // The left alone: a walk of 90 there; the right stays at its title.
      const first = 'key x\ntype "90\\r.\\r"\n';
      await page.keyboard.press('x');
      await page.keyboard.type('90\r.\r');
      await waitForPicture(page, 'screen', 'en', `${first}idle 3000\n`);

      // To both, then to the right, and no further; then the right alone.
      await page.keyboard.press('Control+ArrowRight');
      assert.equal(await keyboard(page), 'both');
      assert.deepEqual(await framed(page), [true, true]);
      await page.keyboard.press('Control+ArrowRight');
      await page.keyboard.press('Control+ArrowRight');
      assert.equal(await keyboard(page), 'right');
      assert.deepEqual(await framed(page), [false, true]);
      // The speed is the pair's: changed from the right, the left's changes too.
      const speed = await page.textContent('#speed');
      await page.keyboard.press('Control+F11');
      await page.waitForFunction((before) => document.getElementById('speed').textContent !== before, speed);
      await page.keyboard.press('Control+F12');
      await page.waitForFunction((before) => document.getElementById('speed').textContent === before, speed);
      await page.keyboard.press('x');
      await page.keyboard.type('45\r.\r');
      await waitForPicture(page, 'screen-right', 'en', 'key x\ntype "45\\r.\\r"\nidle 3000\n');
      await waitForPicture(page, 'screen', 'en', `${first}idle 3000\n`);

      // Linked: a key goes to both.
      await page.keyboard.press('Control+ArrowLeft');
      assert.equal(await keyboard(page), 'both');
      await page.keyboard.press('a');
      await page.keyboard.type('72\r.\r');
      await waitForPicture(page, 'screen', 'en', `${first}idle 3000\nkey a\ntype "72\\r.\\r"\nidle 3000\n`);
      await waitForPicture(page, 'screen-right', 'en', 'key x\ntype "45\\r.\\r"\nidle 3000\nkey a\ntype "72\\r.\\r"\nidle 3000\n');

      // A click (a press let go at once) on a picture gives it the keyboard;
      // a press held longer does not.
      await page.click('#screen-right');
      assert.equal(await keyboard(page), 'right');
      await page.mouse.move(left.left + 100, left.top + 100);
      await page.mouse.down();
      await page.waitForTimeout(450);
      await page.mouse.up();
      assert.equal(await keyboard(page), 'right', 'a long press is no tap');
      await page.click('#screen');
      assert.equal(await keyboard(page), 'left');
      await page.click('#keys-both');
      assert.equal(await keyboard(page), 'both');
      assert.equal(await page.getAttribute('#keys-both', 'aria-pressed'), 'true');
    });
  });

test('a phone: the Dutch program below the English one, chosen by a button or a tap, each its own picture',
  { timeout: 120000 }, async () => {
    await withPage(site.url, PHONE, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?with=nl`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await page.tap('#start');
      await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
      const left = await box(page, 'screen');
      const right = await box(page, 'screen-right');
      assert.equal(left.width, right.width, 'one scale');
      assert.ok(right.top >= left.bottom && Math.abs(right.left - left.left) < 1, `one above the other: ${JSON.stringify({ left, right })}`);
      assert.ok(right.right <= 390, 'within the width');
      for (const id of ['keys-left', 'keys-both', 'keys-right']) {
        const b = await box(page, id);
        assert.ok(b.width >= 44 && b.height >= 44, `${id} is ${b.width} x ${b.height}`);
      }
      assert.equal(await page.getAttribute('#screen-right', 'lang'), 'nl');

      await page.tap('#keys-right');
      assert.equal(await keyboard(page), 'right');
      // The on-screen keys go where the keyboard goes: the title's key, then 90 in dots.
      const tapKeys = async (ids) => { for (const id of ids) await page.tap(`#key-${id}`); };
      const walk90 = ['5', '9', '0', 'Enter', 'Period', 'Enter'];
      await tapKeys(walk90);
      const script = 'type "5"\ntype "90\\r.\\r"\nidle 3000\n';
      await waitForPicture(page, 'screen-right', 'nl', script);

      await page.tap('#screen', { position: { x: 50, y: 50 } });
      assert.equal(await keyboard(page), 'left');
      await tapKeys(walk90);
      await waitForPicture(page, 'screen', 'en', script);
      await waitForPicture(page, 'screen-right', 'nl', script);
    });
  });

test('linked, two walks keep in step: one pause holds both, a single step steps both, and they part where the headless comparison says',
  { timeout: 120000 }, async () => {
    const apart = headlessApart('key x\ntype "60.5\\r.\\r"\nidle 2000\n', 'key x\ntype "60.50001\\r.\\r"\nidle 2000\n');
    assert.ok(apart > 1, `the headless comparison parts them: ${apart}`);
    await withPage(site.url, DESKTOP, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?compare=1`);
      await startProgram(page);
      // Each its angle, then one Enter to both: the walks begin together.
      await beginWalksTogether(page, '60.5', '60.50001');
      assert.equal(await keyboard(page), 'both');
      await page.waitForFunction(() => document.getElementById('apart').textContent !== '', null, { timeout: 20000 });
      assert.equal(await page.textContent('#apart'), `apart after ${apart} steps`);

      // Pause holds both at one step; a single step steps both; Pause goes on.
      await page.keyboard.press('Control+ArrowLeft');
      await page.keyboard.press('Pause');
      assert.equal(await page.getAttribute('html', 'data-held'), '1');
      const held = await heldInStep(page);
      await page.keyboard.press('Control+F9');
      await page.waitForFunction((before) => {
        const shown = ['left', 'right'].map((s) => Number(/(\d+)/.exec(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent)[1]));
        return shown[0] === before + 1 && shown[1] === before + 1;
      }, held[0], { timeout: 5000 });
      await page.keyboard.press('Pause');
      assert.equal(await page.getAttribute('html', 'data-held'), '0');
      await page.waitForFunction((before) => {
        const shown = ['left', 'right'].map((s) => Number(/(\d+)/.exec(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent)[1]));
        return shown[0] > before + 100 && shown[1] > before + 100;
      }, held[0], { timeout: 5000 });
    });
  });

// A page held up as the walks begin (a busy main thread for 0.7 s): the
// pair's clock still paces both, and held they stand on one step.
test('two walks begun on a page held up still keep in step', { timeout: 60000 }, async () => {
  await withPage(site.url, DESKTOP, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?compare=1`);
    await startProgram(page);
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('x');
    await page.keyboard.press('Control+ArrowLeft');
    await page.keyboard.type('137.5\r.');
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.type('137.50776405\r.');
    await page.keyboard.press('Control+ArrowLeft');
    await page.keyboard.press('Enter');
    await page.evaluate(() => { for (const end = performance.now() + 700; performance.now() < end;); });
    await page.waitForFunction(() => ['left', 'right'].every((s) =>
      Number((/(\d+)/.exec(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent) || [0, 0])[1]) > 1000),
    null, { timeout: 20000 });
    await page.keyboard.press('Pause');
    await heldInStep(page);
  });
});

test('opened from the disk, the side-by-side view runs both programs', { timeout: 60000 }, async () => {
  await withPage(null, DESKTOP, async (page) => {
    await page.goto(`${pathToFileURL(join(siteFolder, 'anglestep-en.html')).href}?with=nl`);
    await startProgram(page);
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('x');
    await page.keyboard.type('90\r.\r');
    await waitForPicture(page, 'screen', 'en', 'key x\ntype "90\\r.\\r"\nidle 3000\n');
    await waitForPicture(page, 'screen-right', 'nl', 'key x\ntype "90\\r.\\r"\nidle 3000\n');
  });
});

test('the side-by-side view has no accessibility violations, and the log names what the right says',
  { timeout: 60000 }, async () => {
    await withPage(site.url, PHONE, async (page) => {
      await page.goto(`${site.url}anglestep-nl.html?with=en`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await page.tap('#start');
      await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
      await page.tap('#keys-both');
      await page.keyboard.press('x');
      await page.keyboard.type('90\r.\r');
      await page.waitForFunction(() => [...document.querySelectorAll('#log p')].some((p) => /^Rechts: /.test(p.textContent)),
        null, { timeout: 20000 });
      await page.addScriptTag({ path: AXE });
      const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
      assert.deepEqual(result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
    });
  });

test('the left program ended, the right runs on and still takes its keys; Start again runs the left anew',
  { timeout: 60000 }, async () => {
    await withPage(site.url, DESKTOP, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?compare=1`);
      await startProgram(page);
      await page.keyboard.press('x');
      await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
      await page.keyboard.type('0\r');
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ended');
      assert.match(await page.textContent('#compare-left'), /The program has ended\./);
      // (The focus is on Start again, which takes Enter: a click on the
      // right picture gives it the keys.)
      await page.click('#screen-right');
      assert.equal(await keyboard(page), 'right');
      await page.keyboard.press('x');
      await page.keyboard.type('90\r.\r');
      await waitForPicture(page, 'screen-right', 'en', 'key x\ntype "90\\r.\\r"\nidle 3000\n');
      await page.click('#start-again');
      await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
      await page.click('#keys-left');
      await page.keyboard.press('x');
      await page.keyboard.type('45\r.\r');
      await waitForPicture(page, 'screen', 'en', 'key x\ntype "45\\r.\\r"\nidle 3000\n');
      await waitForPicture(page, 'screen-right', 'en', 'key x\ntype "90\\r.\\r"\nidle 3000\n');
    });
  });

test('a link\'s keys open the left on its walk at once; the walk then runs on at the speed, not held back', { timeout: 60000 },
  async () => {
    await withPage(site.url, DESKTOP, async (page) => {
      const script = 'key x\ntype "0.5\\r.\\r"\nidle 20000\n';
      await page.goto(`${site.url}anglestep-en.html?compare=1&keys=${encodeURIComponent(script)}`);
      await startProgram(page);
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
      // (The readout under the pictures is read at a calm pace.)
      await page.waitForFunction(() => Number(/(\d+)/.exec(document.querySelector('#compare-left p:nth-of-type(2)').textContent)[1]) >= 20000,
        null, { timeout: 2000 });
      const [first] = await pairSteps(page);
      // At 2000 steps a second: on within a second, not waiting 10 s for the clock.
      await page.waitForFunction((before) => Number(/(\d+)/.exec(document.querySelector('#compare-left p:nth-of-type(2)').textContent)[1]) > before + 200,
        first, { timeout: 3000 });
    });
  });
