// The buttons for the back of the room: "Halo and count" is Ctrl+Insert and
// "Magnifier" Ctrl+Delete, through the same key path, so that a button and
// its key turn the same thing on and off, and each button says whether it
// is pressed.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startProgram, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const LABELS = { en: ['Halo and count', 'Magnifier'], nl: ['Halo en teller', 'Loep'] };

const marks = (page) => page.evaluate(() => document.documentElement.dataset.marks);
const layer = (page) => page.evaluate(() => document.getElementById('marks').toDataURL());
const pressed = (page, id) => page.getAttribute(id, 'aria-pressed');
const waitMarks = (page, state) => page.waitForFunction((s) => document.documentElement.dataset.marks === s, state);

for (const edition of ['en', 'nl']) {
  test(`${edition}: the halo and magnifier buttons toggle what Ctrl+Insert and Ctrl+Delete toggle`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      // At 100 steps a second neither shows by itself; held still by the
      // pause, so that the layer stays the same while it shows.
      await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${keysOption('key x\ntype "60.5\\r.\\r"\nidle 300')}`);
      await startProgram(page);
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
      assert.deepEqual([await page.textContent('#walk-marks'), await page.textContent('#magnifier')], LABELS[edition]);
      await page.keyboard.press('Pause');
      await page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
      await waitMarks(page, 'none');
      assert.equal(await pressed(page, '#walk-marks'), 'false');
      assert.equal(await pressed(page, '#magnifier'), 'false');

      for (const [id, key] of [['#walk-marks', 'Control+Insert'], ['#magnifier', 'Control+Delete']]) {
        // The button on: what the key shows.
        await page.click(id);
        await waitMarks(page, 'shown');
        assert.equal(await pressed(page, id), 'true', `${id} on`);
        const byButton = await layer(page);
        // The key off, and on again: the same layer.
        await page.focus('#screen');
        await page.keyboard.press(key);
        await waitMarks(page, 'none');
        assert.equal(await pressed(page, id), 'false', `${key} off`);
        await page.keyboard.press(key);
        await waitMarks(page, 'shown');
        assert.equal(await layer(page), byButton, `${key} shows what ${id} showed`);
        assert.equal(await pressed(page, id), 'true', `${key} on`);
        // And the button off.
        await page.click(id);
        await waitMarks(page, 'none');
        assert.equal(await pressed(page, id), 'false', `${id} off`);
      }
      assert.equal(await page.getAttribute('html', 'data-rest'), 'paused', 'no button let the walk go on');
    });
  });
}

// The halo's default follows the speed (on up to 20 steps a second): the
// button says so when a speed key changes it.
test('the halo button follows the speed', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?speed=100&${keysOption('key x\ntype "60.5\\r.\\r"')}`);
    await startProgram(page);
    await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
    assert.equal(await pressed(page, '#walk-marks'), 'false');
    await page.click('#teaching-speed');
    await page.waitForFunction(() => document.getElementById('walk-marks').getAttribute('aria-pressed') === 'true');
    await waitMarks(page, 'shown');
  });
});
