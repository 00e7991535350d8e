// The page on the screens it meets: a touch phone held upright and turned,
// a tablet, 1280 x 720 and 1920 x 1080 windows. The picture takes the
// largest size that fits, at every moment, and a phone user can run a walk
// with the on-screen keys alone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { CYAN, keysOption, startProgram, startSite, waitForColour, withPage } from './support.mjs';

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
    // Walking, with the readout shown: the picture keeps the width, the keys
    // right under it on the screen.
    assert.equal(await page.isVisible('#readout'), true);
    const walking = await layout(page);
    assert.deepEqual(walking, box, 'as wide as at the cover');
    const [mirror, keys] = await page.evaluate(() => ['mirror', 'keypad'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
    assert.ok(Math.abs(mirror.top - (box.y + box.height)) < 1 && Math.abs(keys.top - mirror.bottom) < 1 &&
              keys.bottom <= box.vh + 0.5, `the mirror and the keys under the picture: ${JSON.stringify([mirror, keys])}`);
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

test('a phone turned on its side: the picture fits anew, to a lower screen too, and again when turned back', { timeout: 60000 }, async () => {
  await withPage(site.url, PHONE, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    const upright = await layout(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForFit(page, 844, 390);
    const turned = await layout(page);
    assertInside(turned, 'landscape');
    // The keys and the controls beside it: the picture is the screen's height.
    assert.ok(turned.height >= 0.9 * turned.vh, `picture ${turned.height} high of ${turned.vh}`);
    // The browser's own bar comes back and takes some of the height.
    await page.setViewportSize({ width: 844, height: 340 });
    await waitForFit(page, 844, 340);
    const lower = await layout(page);
    // (whole device pixels per picture pixel, where that keeps 90 % of the size)
    assert.ok(lower.height <= lower.vh + 0.5 && lower.height >= 0.9 * lower.vh, `picture ${lower.height} high of ${lower.vh}`);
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

// The screens a pupil, a tablet user and a teacher bring. Upright, the
// picture takes the full width and the keys lie right under it, on the
// screen; wide, the picture fills what the column beside it and the bar
// below it leave, and the key hints take one line.
const SCREENS = [
  { name: 'a phone held upright', options: PHONE, upright: true },
  { name: 'a tablet held upright', upright: true,
    options: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: 'a phone on its side', options: { ...PHONE, viewport: { width: 844, height: 390 } } },
  { name: 'a 1280 x 720 window', options: { viewport: { width: 1280, height: 720 } } },
  { name: 'a 1920 x 1080 window', options: { viewport: { width: 1920, height: 1080 } } },
];

// The boxes that matter, in CSS pixels, and the hints' line height.
function boxes(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const e = document.getElementById(id);
      return e.hidden || getComputedStyle(e).display === 'none' ? null : e.getBoundingClientRect().toJSON();
    };
    return { screen: box('screen'), mirror: box('mirror'), stage: box('stage'), keypad: box('keypad'), readout: box('readout'),
             bar: box('bar'), hints: box('hints'), hintLine: parseFloat(getComputedStyle(document.getElementById('hints')).lineHeight),
             readoutFits: (() => { const r = document.getElementById('readout'); return r.scrollHeight <= r.clientHeight + 1; })(),
             // Every target a finger may press, at least 44 x 44 CSS px.
             small: [...document.querySelectorAll('button, a')].filter((e) => {
               const r = e.getBoundingClientRect();
               return r.width > 0 && (r.width < 43.5 || r.height < 43.5);
             }).map((e) => e.id || e.textContent),
             vw: innerWidth, vh: innerHeight };
  });
}

// Until the page has drawn twice: what a click or new text changed is laid
// out, and fitted.
const settled = (page) => page.evaluate(() => new Promise((resolve) => {
  requestAnimationFrame(() => requestAnimationFrame(resolve));
}));

function assertPlaced(screen, b, moment) {
  const what = `${screen.name}, ${moment}: ${JSON.stringify(b)}`;
  const picture = b.screen;
  assert.ok(Math.abs(picture.width * 3 - picture.height * 4) < 2, `4:3: ${what}`);
  // Nothing covers anything, and the readout's text has room in its box.
  const shown = [picture, b.mirror, b.keypad, b.readout, b.bar].filter((x) => x);
  for (const [i, one] of shown.entries()) {
    for (const other of shown.slice(i + 1)) {
      assert.ok(one.right <= other.left + 0.5 || other.right <= one.left + 0.5 ||
                one.bottom <= other.top + 0.5 || other.bottom <= one.top + 0.5, `apart: ${what}`);
    }
  }
  assert.ok(b.readoutFits, `the readout's text fits its box: ${what}`);
  assert.deepEqual(b.small, [], `targets of 44 px at least: ${what}`);
  if (screen.upright) {
    assert.ok(Math.abs(picture.left) < 0.5 && Math.abs(picture.width - b.vw) < 0.5, `the full width: ${what}`);
    assert.ok(picture.top >= -0.5 && picture.bottom <= b.vh + 0.5, `on the screen: ${what}`);
    // The mirror right under the picture, the keys right under the mirror.
    assert.ok(Math.abs(b.mirror.top - picture.bottom) < 1, `the mirror right under it: ${what}`);
    if (b.keypad) {
      assert.ok(Math.abs(b.keypad.top - b.mirror.bottom) < 1 && b.keypad.bottom <= b.vh + 0.5, `the keys right under it: ${what}`);
    }
    // The readout's text changes as the walk goes on: nothing comes after it.
    if (b.readout) assert.ok(b.readout.top >= b.bar.bottom - 0.5, `the readout after the buttons: ${what}`);
    return;
  }
  // Wide: inside what the column beside (with the mirror) and (where it is
  // below) the bar leave, and filling it one way or the other.
  assert.ok(b.mirror.left >= picture.right - 0.5, `the mirror beside it: ${what}`);
  const above = b.bar.left >= picture.right - 0.5 ? b.vh : b.bar.top;
  assert.ok(picture.left >= b.stage.left - 0.5 && picture.right <= b.stage.right + 0.5 &&
            picture.top >= -0.5 && picture.bottom <= above + 0.5, `inside its place: ${what}`);
  assert.ok(picture.height >= 0.95 * above || picture.width >= 0.95 * b.stage.width, `filling its place: ${what}`);
  // Below the picture the bar is on the screen; beside it, it begins there
  // (the page scrolls the column beside while the picture stays).
  if (b.bar.left >= picture.right - 0.5) assert.ok(b.bar.top < b.vh, `the bar beside, on the screen: ${what}`);
  else assert.ok(b.bar.bottom <= b.vh + 0.5, `the bar on the screen: ${what}`);
  if (b.hints) assert.ok(b.hints.height < 1.5 * b.hintLine, `the key hints on one line: ${what}`);
}

for (const edition of ['en', 'nl']) {
  for (const screen of SCREENS) {
    test(`${edition}, ${screen.name}: the picture keeps its size at the cover, walking, with and without the readout and the keys`,
      { timeout: 60000 }, async () => {
        await withPage(site.url, screen.options, async (page) => {
          await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${keysOption('key x\ntype "60.5\\r.\\r"\n')}`);
          await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
          await settled(page);
          assertPlaced(screen, await boxes(page), 'the cover');
          const cover = (await boxes(page)).screen;
          await page.click('#start');
          await page.waitForFunction(() => document.documentElement.dataset.keys === 'played' &&
                                           document.querySelectorAll('#readout-lines p').length > 5);
          await settled(page);
          const walking = await boxes(page);
          assert.ok(walking.readout, 'the readout shows during a walk');
          assertPlaced(screen, walking, 'walking, the readout shown');
          // The readout appeared and filled: the picture stayed where it was.
          assert.deepEqual(walking.screen, cover, 'as at the cover');
          await page.click('#show-keys');
          await settled(page);
          assertPlaced(screen, await boxes(page), 'walking, the keys toggled');
          await page.click('#show-readout');
          await settled(page);
          const bare = await boxes(page);
          assert.equal(bare.readout, null);
          assertPlaced(screen, bare, 'walking, the keys toggled, the readout hidden');
          await page.click('#show-keys');
          await settled(page);
          assertPlaced(screen, await boxes(page), 'walking, the readout hidden');
          assert.notEqual(await page.getAttribute('html', 'data-rest'), 'prompt', 'still walking');
        });
      });
  }
}
