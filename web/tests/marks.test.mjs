// The marks for the back of the room over the page's picture: the halo
// round the newest point and the step count (on by default at slow speeds,
// Ctrl+Insert), the magnifier (Ctrl+Delete, or a pointer held on the
// picture); never in the picture itself, a saved picture or a recording.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import {
  differingPixels, headlessPicture, keysOption, startProgram, startSite, videoFrame, withPage,
} from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const YELLOW = [255, 255, 85];  // colour 14, the ring
const WHITE = [255, 255, 255];  // the count's digits

const dataset = (page, name, value) =>
  page.waitForFunction(([n, v]) => document.documentElement.dataset[n] === v, [name, value]);
// Until the frame the page asked for after the last key is drawn (ours
// comes after the page's in the same animation frame).
const drawn = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

async function pauseWalk(page) {
  await page.keyboard.press('Pause');
  await dataset(page, 'rest', 'paused');
  await drawn(page);
}

// What the marks layer holds: the ring's pixels and their centre, the
// opaque box of everything else, and whether white is drawn in it.
function readMarks(page) {
  return page.evaluate(([yellow, white]) => {
    const marks = document.getElementById('marks').getContext('2d').getImageData(0, 0, 640, 480).data;
    const screen = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const is = (data, i, rgb) => data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2];
    const ring = [];
    const box = [640, 480, -1, -1];
    let whites = 0;
    let halfSeen = 0;  // translucent pixels: none may be
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const i = (y * 640 + x) * 4;
        if (marks[i + 3] === 0) continue;
        if (marks[i + 3] !== 255) ++halfSeen;
        if (is(marks, i, yellow)) {
          ring.push([x, y]);
          continue;
        }
        if (is(marks, i, white)) ++whites;
        box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
        box[2] = Math.max(box[2], x + 1); box[3] = Math.max(box[3], y + 1);
      }
    }
    const xs = ring.map(([x]) => x);
    const ys = ring.map(([, y]) => y);
    const centre = ring.length ? [(Math.min(...xs) + Math.max(...xs)) / 2, (Math.min(...ys) + Math.max(...ys)) / 2] : null;
    const lit = (x, y) => { const i = (y * 640 + x) * 4; return screen[i] + screen[i + 1] + screen[i + 2] > 0; };
    return {
      ring, centre, box, whites, halfSeen,
      centreLit: centre ? lit(Math.round(centre[0]), Math.round(centre[1])) : false,
      ringInPicture: ring.filter(([x, y]) => is(screen, (y * 640 + x) * 4, yellow)).length,
    };
  }, [YELLOW, WHITE]);
}

// The pixels of the layer that differ from the magnifier expected over
// the picture as it stands: the picture's 48 x 36 pixels from (left, top),
// each as 4 x 4, framed in dark grey, in the layer's middle; clear around.
function magnifierDiffers(page, left, top) {
  return page.evaluate(([left, top]) => {
    const marks = document.getElementById('marks').getContext('2d').getImageData(0, 0, 640, 480).data;
    const screen = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const w = 48 * 4 + 2;
    const h = 36 * 4 + 2;
    const x0 = (640 - w) / 2;
    const y0 = (480 - h) / 2;
    let differ = 0;
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        let want = [0, 0, 0, 0];
        if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) {
          if (x === x0 || y === y0 || x === x0 + w - 1 || y === y0 + h - 1) {
            want = [85, 85, 85, 255];
          } else {
            const s = ((top + ((y - y0 - 1) >> 2)) * 640 + left + ((x - x0 - 1) >> 2)) * 4;
            want = [screen[s], screen[s + 1], screen[s + 2], 255];
          }
        }
        const i = (y * 640 + x) * 4;
        if (want.some((v, k) => marks[i + k] !== v)) ++differ;
      }
    }
    return differ;
  }, [left, top]);
}

const walk = (angle) => keysOption(`key x\ntype "${angle}"\n`);

// Dots and radii, both editions: at 5 steps a second the halo and the
// count show over the picture and nowhere else.
const SLOW = [
  { edition: 'en', angle: '60.5\\r.\\r' },
  { edition: 'nl', angle: '31.62278\\rr\\r' },
];
for (const { edition, angle } of SLOW) {
  test(`${edition}: a slow walk has the halo and the count over the picture, not in a saved picture or a recording`,
    { timeout: 90000 }, async () => {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?speed=5&${walk(angle)}`);
        await startProgram(page);
        await dataset(page, 'keys', 'played');
        await dataset(page, 'marks', 'shown');
        await pauseWalk(page);
        const m = await readMarks(page);
        assert.equal(m.halfSeen, 0);
        assert.ok(m.ring.length > 0, 'a ring is drawn');
        // Round the newest point: every ring pixel 6 to 8 pixels from a lit one.
        for (const [x, y] of m.ring) {
          const d2 = (x - m.centre[0]) ** 2 + (y - m.centre[1]) ** 2;
          assert.ok(d2 >= 25 && d2 < 72, `ring pixel ${x},${y} is ${Math.sqrt(d2)} from ${m.centre}`);
        }
        assert.ok(m.centreLit, 'the ring is round a point of the walk');
        assert.equal(m.ringInPicture, 0, 'the picture under the ring is not the ring');
        assert.ok(m.ring.every(([, y]) => y >= 16), 'the ring keeps off the top text row');
        // The count in the bottom right corner, white on its panel.
        assert.deepEqual([m.box[2], m.box[3]], [640, 480]);
        assert.ok(m.whites > 0, 'the count has digits');
        const countBox = m.box;
        assert.equal(await page.evaluate((b) => {
          const d = document.getElementById('screen').getContext('2d').getImageData(b[0], b[1], b[2] - b[0], b[3] - b[1]).data;
          return d.some((v, i) => i % 4 !== 3 && v !== 0);
        }, countBox), false, 'the picture is dark under the count');

        // The saved picture is the picture alone: as a headless replay of the run leaves it.
        const [saved] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+F10')]);
        assert.equal(await differingPixels(page, readFileSync(await saved.path())), 0);
        const script = await page.evaluate(() => Module.UTF8ToString(Module._anglestep_web_run_script()));
        assert.equal(await differingPixels(page, headlessPicture(edition, script)), 0, script);

        // A recording has the picture, and no count in its corner.
        await page.click('#record');
        const [video] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
        const bytes = readFileSync(await video.path());
        assert.equal((await videoFrame(page, bytes, countBox)).lit, 0);
        assert.ok((await videoFrame(page, bytes, [0, 0, 640, 16])).lit > 0, 'the video shows the picture');

        // Ctrl+Insert takes them away, and brings them back.
        await page.keyboard.press('Control+Insert');
        await dataset(page, 'marks', 'none');
        await page.keyboard.press('Control+Insert');
        await dataset(page, 'marks', 'shown');
      });
    });
}

test('at 100 steps a second the marks are off until Ctrl+Insert; Ctrl+Delete magnifies round the newest point',
  { timeout: 90000 }, async () => {
    for (const edition of ['en', 'nl']) {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${walk('60.5\\r.\\r')}`);
        await startProgram(page);
        await dataset(page, 'keys', 'played');  // and the walk begins
        await pauseWalk(page);  // at one of its looks
        assert.equal(await page.getAttribute('html', 'data-marks'), 'none');
        await page.keyboard.press('Control+Insert');
        await dataset(page, 'marks', 'shown');
        const { centre } = await readMarks(page);
        await page.keyboard.press('Control+Insert');
        await dataset(page, 'marks', 'none');

        await page.keyboard.press('Control+Delete');
        await dataset(page, 'marks', 'shown');
        const left = Math.min(640 - 48, Math.max(0, Math.round(centre[0]) - 24));
        const top = Math.min(480 - 36, Math.max(0, Math.round(centre[1]) - 18));
        assert.equal(await magnifierDiffers(page, left, top), 0);
        await page.keyboard.press('Control+Delete');
        await dataset(page, 'marks', 'none');
      });
    }
  });

// A mouse and a finger (a touch screen), pressed at picture pixel x, y.
const POINTERS = [
  {
    how: 'a mouse',
    options: {},
    tap: (page, x, y) => page.mouse.click(x, y),
    press: async (page, x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
    release: (page) => page.mouse.up(),
  },
  {
    how: 'a finger',
    options: { hasTouch: true },
    tap: (page, x, y) => page.touchscreen.tap(x, y),
    press: async (page, x, y) => {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      page.touch = cdp;
    },
    release: (page) => page.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  },
];
for (const { how, options, tap, press, release } of POINTERS) {
  test(`${how} held on the picture magnifies what is under it; a tap only takes the focus`, { timeout: 60000 }, async () => {
    await withPage(site.url, options, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?${keysOption('key x\n')}`);
      await startProgram(page);
      await dataset(page, 'keys', 'played');
      await dataset(page, 'rest', 'prompt');  // the angle's prompt, top left
      await dataset(page, 'marks', 'none');
      const [x, y] = [100, 8];
      const r = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
      const cx = r.left + ((x + 0.5) * r.width) / 640;
      const cy = r.top + ((y + 0.5) * r.height) / 480;

      await page.evaluate(() => document.activeElement.blur());
      await tap(page, cx, cy);
      await dataset(page, 'pointer', 'tap');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      assert.equal(await page.getAttribute('html', 'data-marks'), 'none');

      await press(page, cx, cy);
      await dataset(page, 'marks', 'shown');
      assert.equal(await magnifierDiffers(page, x - 24, 0), 0);
      await release(page);
      await dataset(page, 'marks', 'none');
      assert.equal(await page.getAttribute('html', 'data-pointer'), 'hold');
    });
  });
}
