// Both editions' pages in headless Chromium, end to end: the start cover,
// the title, the prompts, a walk of 90 degrees with dots, the erase toggle,
// the end on 0, and the notes that reached the audio output against a
// headless run's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';

import {
  BLACK, CYAN, cells, fromFirst, guardedPage, hasInk, headlessTunes, launchBrowser, parseNotes, siteFolder,
  startProgram, startSite, waitForColour, waitForInk,
} from './support.mjs';

const KEY_PROMPT = cells(27, 28, 27, 45);
const PROMPT_ROW = cells(1, 1, 1, 30);
const STATUS = cells(1, 1, 1, 12);

// The first walk's four points at 90 degrees: the English walk starts at
// angle 0, the Dutch one runs on from the title ring's last angle, 365.
const WALKS = {
  en: [[520, 240], [300, 460], [80, 240], [300, 20]],
  nl: [[281, 459], [81, 221], [319, 21], [519, 259]],
};

// The same session as a key script for the headless run.
const SCRIPT = 'key x\ntype "90\\r.\\r"\nidle 2000\nkey space\nidle 2000\nkey x\ntype "0\\r"\n';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

async function runSession(page, edition) {
  await page.goto(`${site.url}anglestep-${edition}.html`);
  await startProgram(page);
  await waitForInk(page, KEY_PROMPT);
  assert.equal(await hasInk(page, PROMPT_ROW), false, 'the title screen leaves row 1 empty');

  await page.keyboard.press('x');
  await waitForInk(page, PROMPT_ROW);
  // A typing slip on the way, rubbed out: Backspace must reach the program.
  for (const key of ['9', '1', 'Backspace', '0', 'Enter', '.', 'Enter']) await page.keyboard.press(key);

  const points = WALKS[edition];
  await waitForColour(page, points, CYAN);
  await page.waitForTimeout(300);  // let it walk on round the same four points
  await waitForColour(page, points, CYAN, 1000);
  assert.equal(await hasInk(page, STATUS), false, 'no status text before the space bar');

  await page.keyboard.press(' ');
  await waitForInk(page, STATUS);
  await waitForColour(page, points, BLACK);  // erasing retraces the walk in black

  await page.keyboard.press('x');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.anglestepExitStatus !== undefined, null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.anglestepExitStatus), 0);
  assert.equal(await page.isHidden('#screen'), true, 'the start-up screen comes back at the end');
  return parseNotes(await page.evaluate(() => window.anglestepNotes));
}

const lengths = (notes) => notes.map(({ divisor, sounded, silent }) => ({ divisor, sounded, silent }));

// A fresh browser with these switches and a page whose requests may reach
// only `origin`; after `body`, nothing may have gone elsewhere and no
// script error may have happened. Reports how long it took.
async function inBrowser(t, { args = [], origin = site.url } = {}, body) {
  const started = Date.now();
  const browser = await launchBrowser(args);
  try {
    const { page, outside, errors } = await guardedPage(browser, origin);
    await body(page);
    assert.deepEqual(outside, [], 'no request leaves 127.0.0.1');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
  t.diagnostic(`took ${Date.now() - started} ms`);
}

// Under the browser's own policy (sound only after a user's action) the
// cover's click unlocks the audio output before the program starts, so the
// start-up jingle is heard whole, as played headless, and the beeps after it.
for (const edition of ['en', 'nl']) {
  test(`${edition}: walk, erase, end; the cover's click unlocks the sound and the jingle is heard`,
    { timeout: 90000 }, async (t) => {
      const tunes = headlessTunes(edition, SCRIPT);
      await inBrowser(t, {}, async (page) => {
        await page.addInitScript(() => {
          const resume = AudioContext.prototype.resume;
          window.resumedByUser = [];
          AudioContext.prototype.resume = function () {
            window.resumedByUser.push(navigator.userActivation.isActive);
            return resume.call(this);
          };
        });
        const heard = await runSession(page, edition);
        const jingle = tunes[0];
        assert.deepEqual(fromFirst(heard.slice(0, jingle.length)), fromFirst(jingle));
        // Then a beep before each of the two prompts and one before the end.
        assert.deepEqual(lengths(heard.slice(jingle.length)), lengths(tunes.slice(1).flat()));
        const resumes = await page.evaluate(() => window.resumedByUser);
        assert.ok(resumes.length > 0 && resumes.every((byUser) => byUser), `resume() calls: ${resumes}`);
      });
    });
}

test('Ctrl+Break while the key prompt blinks ends the program', { timeout: 60000 }, async (t) => {
  await inBrowser(t, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    await waitForInk(page, KEY_PROMPT);
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => window.anglestepExitStatus !== undefined, null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.anglestepExitStatus), 0);
    assert.equal(await page.isHidden('#screen'), true);
  });
});

test('the pages open from the built folder on disk, with no server', { timeout: 60000 }, async (t) => {
  await inBrowser(t, { origin: null }, async (page) => {
    await page.goto(pathToFileURL(join(siteFolder, 'index.html')).href);
    await page.click('a[href="anglestep-en.html"]');
    await startProgram(page);
    // A worklet's module from a Blob URL loads from the disk too.
    assert.equal(await page.getAttribute('html', 'data-sound'), 'worklet');
    await waitForInk(page, KEY_PROMPT);
    await page.keyboard.press('x');
    await waitForInk(page, PROMPT_ROW);
  });
});
