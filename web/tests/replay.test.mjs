// A run typed on the page, saved with the "save key script" control, and
// replayed by a headless run of the native edition: the headless picture is
// the page's, pixel for pixel.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import {
  cells, differingPixels, headlessPicture, startProgram, startSite, waitForInk, withPage,
} from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const rest = (page, state) => page.waitForFunction((s) => document.documentElement.dataset.rest === s, state);

// Until the frame the page asked for at its last change of rest is drawn
// (ours comes after the page's in the same animation frame).
const drawn = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// Walks typed key by key; each ends with the picture standing still: at
// the next angle's prompt, held by Pause in the middle of a walk, or with
// the program ended at that prompt by 0 or by Ctrl+Break (the run is saved
// after the end, and the canvas, hidden then, keeps the last picture).
const RUNS = [
  { edition: 'en', name: 'Save key script', angle: '60.5\n.\n', end: 'prompt' },
  { edition: 'nl', name: 'Toetsscript bewaren', angle: '31.62278\nr\n', end: 'paused' },
  { edition: 'en', name: 'Save key script', angle: '90.1\nr\n', end: '0' },
  { edition: 'nl', name: 'Toetsscript bewaren', angle: '60.5\n.\n', end: 'break' },
];

for (const { edition, name, angle, end } of RUNS) {
  test(`${edition}: the key script saved on the page replays headless to the page's picture (${end})`,
    { timeout: 60000 }, async () => {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?speed=500`);
        await startProgram(page);
        await waitForInk(page, cells(27, 28, 27, 28));  // the title's "any key"
        await page.keyboard.press('x');
        await rest(page, 'prompt');  // the angle's
        await page.keyboard.type(angle);
        await rest(page, 'running');
        if (end === 'paused') {
          await page.click('#pause');
        } else {
          await page.keyboard.press('x');  // the next angle asked for
        }
        await rest(page, end === 'paused' ? 'paused' : 'prompt');
        if (end === '0') {
          await page.keyboard.type('0\n');
        } else if (end === 'break') {
          await page.keyboard.down('Control');
          await page.keyboard.press('Pause');
          await page.keyboard.up('Control');
        }
        if (end === '0' || end === 'break') {
          await page.waitForFunction(() => document.documentElement.dataset.state === 'ended');
        }
        await drawn(page);

        assert.equal(await page.textContent('#save-keys'), name);
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-keys')]);
        assert.match(download.suggestedFilename(), new RegExp(`^anglestep-${edition}-\\d{8}T\\d{6}\\.keys$`));
        const script = readFileSync(await download.path(), 'utf8');
        if (end === 'break') assert.match(script, /^key ctrl\+break$/m);
        assert.equal(await differingPixels(page, headlessPicture(edition, script)), 0, script);
      });
    });
}
