// The page on the screens it meets: a touch phone held upright and turned,
// a 1920 x 1080 window. The picture takes the largest size that fits, and
// a phone user can run a walk with the on-screen keys alone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { CYAN, startProgram, startSite, waitForColour, withPage } from './support.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// The picture's box on the page and the viewport's size, in CSS pixels.
function layout(page) {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, vw: innerWidth, vh: innerHeight };
  });
}

// The page's own word that it fitted the picture to this viewport.
function waitForFit(page, width, height) {
  return page.waitForFunction((size) => document.documentElement.dataset.fitted === size, `${width}x${height}`);
}

function assertInside(box, what) {
  assert.ok(box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= box.vw + 0.5 && box.y + box.height <= box.vh + 0.5,
    `${what}: the picture lies inside the viewport: ${JSON.stringify(box)}`);
  assert.ok(Math.abs(box.width * 3 - box.height * 4) < 2, `${what}: 4:3: ${JSON.stringify(box)}`);
}

// The four dots of a walk of 90 degrees from angle 0 (English edition).
const WALK_90 = [[520, 240], [300, 460], [80, 240], [300, 20]];

test('a phone: the picture spans the width, and the on-screen keys alone run a walk', { timeout: 60000 }, async () => {
  await withPage(site.url, PHONE, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    const box = await layout(page);
    assertInside(box, 'phone');
    assert.ok(box.width >= 0.95 * box.vw, `picture ${box.width} of ${box.vw} wide`);
    assert.equal(await page.isVisible('#keypad'), true, 'a touch screen shows the keys');

    await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
    await page.tap('#start');
    await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
    // Space is the title's "any key"; then 90, Enter, ".", Enter.
    for (const name of ['Space', '9', '0', 'Enter', '.', 'Enter']) {
      await page.getByRole('button', { name, exact: true }).tap();
      if (name === 'Space') await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
    }
    await waitForColour(page, WALK_90, CYAN);
    // The phone's own keyboard had no text field to pop up for.
    assert.equal(await page.evaluate(() => document.querySelectorAll('input, textarea, [contenteditable]').length), 0);
  });
});

test('the on-screen keys are named by the key itself, Space in Dutch as Spatie', { timeout: 60000 }, async () => {
  const names = (space) => ['7', '8', '9', 'Backspace', '4', '5', '6', 'E', '1', '2', '3', '-', '0', '.', space, 'Enter'];
  for (const [edition, space] of [['en', 'Space'], ['nl', 'Spatie']]) {
    await withPage(site.url, PHONE, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html`);
      const shown = await page.$$eval('#keypad button', (bs) => bs.map((b) => b.getAttribute('aria-label')));
      assert.deepEqual(shown, names(space), edition);
    });
  }
});

test('a phone turned on its side: the picture fits anew, and again when turned back', { timeout: 60000 }, async () => {
  await withPage(site.url, PHONE, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    const upright = await layout(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForFit(page, 844, 390);
    const turned = await layout(page);
    assertInside(turned, 'landscape');
    // Beside the keys, and nearly as tall as what the bar leaves.
    const bar = await page.evaluate(() => document.getElementById('bar').offsetHeight);
    assert.ok(turned.height >= 0.95 * (turned.vh - bar), `picture ${turned.height} high of ${turned.vh - bar}`);
    await page.setViewportSize({ width: 390, height: 844 });
    await waitForFit(page, 390, 844);
    assert.deepEqual(await layout(page), upright, 'upright again as at first');
  });
});

test('a 1920 x 1080 window: the picture is most of the height, whole pixels, no keys in the way',
  { timeout: 60000 }, async () => {
    await withPage(site.url, { viewport: { width: 1920, height: 1080 } }, async (page) => {
      await page.goto(`${site.url}anglestep-en.html`);
      const box = await layout(page);
      assertInside(box, 'desktop');
      assert.ok(box.height >= 0.85 * box.vh, `picture ${box.height} of ${box.vh} high`);
      assert.equal(box.width % 640, 0, `a whole number of pixels per picture pixel: ${box.width}`);
      assert.equal(await page.isVisible('#keypad'), false, 'the keys come on demand');
      await page.click('#show-keys');
      assert.equal(await page.isVisible('#keypad'), true);
      await page.waitForFunction(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return r.right <= document.getElementById('keypad').getBoundingClientRect().left;
      });  // fitted anew beside the keys
    });
  });
