// On a phone held upright the readout is one tap away: "Why?" brings it up
// over the keys and the controls while the picture stays where it was, in
// view, and Close puts it back after the controls.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const WORDS = { en: ['Why?', 'Close'], nl: ['Waarom?', 'Sluiten'] };

// Where the picture and the readout are, and whether the readout's middle
// is the readout's own (nothing lies over it).
const boxes = (page) => page.evaluate(() => {
  const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
  const r = box('readout');
  const hit = document.elementFromPoint(r.left + r.width / 2, Math.min(r.top + 20, innerHeight - 1));
  return { screen: box('screen'), mirror: box('mirror'), readout: r, bar: box('bar'), vh: innerHeight,
           onTop: Boolean(hit && document.getElementById('readout').contains(hit)) };
});

for (const edition of ['en', 'nl']) {
  test(`${edition}: on a phone the readout comes up with one tap, the picture staying where it is`, { timeout: 60000 }, async () => {
    await withPage(site.url, PHONE, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${keysOption('key x\ntype "60.5\\r.\\r"\n')}`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await page.tap('#start');
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played' &&
                                       document.querySelectorAll('#readout-lines p').length > 5);
      assert.deepEqual([await page.textContent('#readout-open'), await page.textContent('#readout-close')], WORDS[edition]);
      const before = await boxes(page);
      assert.ok(before.readout.top >= before.vh, 'the readout lies below, after the controls');
      const open = await page.locator('#readout-open').boundingBox();
      assert.ok(open.y + open.height <= before.vh && open.width >= 44 && open.height >= 44, 'its control on the screen');

      await page.tap('#readout-open');
      await page.waitForFunction(() => document.documentElement.dataset.sheet === 'open');
      const shown = await boxes(page);
      assert.deepEqual(shown.screen, before.screen, 'the picture stays where it was');
      assert.ok(shown.readout.top >= shown.mirror.bottom - 0.5, 'under the picture and the mirror');
      assert.ok(shown.readout.bottom <= shown.vh + 0.5 && shown.readout.height > 200, `on the screen: ${JSON.stringify(shown.readout)}`);
      assert.ok(shown.onTop, 'over the keys and the controls');
      assert.equal(await page.getAttribute('#readout-open', 'aria-expanded'), 'true');
      // It goes on telling the walk.
      const steps = await page.textContent('#readout-lines');
      await page.waitForFunction((s) => document.getElementById('readout-lines').textContent !== s, steps);

      await page.tap('#readout-close');
      await page.waitForFunction(() => !document.documentElement.dataset.sheet);
      const closed = await boxes(page);
      assert.deepEqual(closed.screen, before.screen, 'the picture still where it was');
      assert.ok(closed.readout.top >= closed.bar.bottom - 0.5, 'the readout after the controls again');
      assert.equal(await page.getAttribute('#readout-open', 'aria-expanded'), 'false');

      // From the keyboard: Escape in it closes it too.
      await page.focus('#readout-open');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.documentElement.dataset.sheet === 'open');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'readout-close');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.documentElement.dataset.sheet);
    });
  });
}

test('on a wide screen the readout is beside the picture, with no control to bring it up', { timeout: 60000 }, async () => {
  await withPage(site.url, { viewport: { width: 1280, height: 720 } }, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
    assert.equal(await page.isVisible('#readout-open'), false);
  });
});
