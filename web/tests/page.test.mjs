// The page around the program: what it says while loading, when it cannot
// load and without scripts; its controls; its size on the wire; and an
// automated accessibility check of both editions.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import {
  cells, keysOption, siteFolder, startProgram, startSite, videoFrame, waitForInk, waitForRestAfterLink, withPage,
} from './support.mjs';

const require = createRequire(import.meta.url);
const AXE = require.resolve('axe-core/axe.min.js');

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// The page's budget: every request it makes, from the address to a walk
// drawn, counted as gzip -9 of what was sent; and the server sends it so.
const BUDGET = 150 * 1024;
test('each edition\'s page is at most 150 KB gzip, every request it makes counted, and served compressed',
  { timeout: 60000 }, async () => {
    for (const edition of ['en', 'nl']) {
      await withPage(site.url, {}, async (page) => {
        const requested = [];
        page.on('response', async (r) => {
          if (r.url().startsWith(site.url)) requested.push({ path: new URL(r.url()).pathname, encoding: r.headers()['content-encoding'] });
        });
        await page.goto(`${site.url}anglestep-${edition}.html?${keysOption('key x\ntype "90\\r.\\r"\nidle 3\nkey a\n')}`);
        await startProgram(page);
        await waitForRestAfterLink(page);
        const files = [...new Set(requested.map((r) => r.path.slice(1) || 'index.html'))];
        assert.ok(files.includes(`anglestep-${edition}.wasm`) && files.includes('anglestep-page.js'), files.join(' '));
        assert.ok(!files.some((f) => f.includes(edition === 'en' ? '-nl' : '-en')), `not the other edition: ${files}`);
        assert.ok(!files.includes('anglestep-compare.js'), 'the side-by-side view only when asked for');
        const bytes = files.reduce((sum, f) => sum + gzipSync(readFileSync(join(siteFolder, f)), { level: 9 }).length, 0);
        assert.ok(bytes <= BUDGET, `${edition}: ${bytes} bytes gzip over ${files.join(' ')}`);
        for (const r of requested.filter((x) => /\.(html|js|css|wasm)$/.test(x.path)))
          assert.equal(r.encoding, 'gzip', `${r.path} compressed on the wire`);
      });
    }
  });

// Two programs side by side: the program loaded once, its view's script
// only here; every request counted.
const COMPARE_BUDGET = 160 * 1024;
test('the side-by-side page is at most 160 KB gzip, every request counted, the program fetched once',
  { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      const requested = [];
      page.on('response', (r) => {
        if (r.url().startsWith(site.url)) requested.push(new URL(r.url()).pathname.slice(1) || 'index.html');
      });
      await page.goto(`${site.url}anglestep-en.html?with=nl&${keysOption('key x\ntype "90\\r.\\r"\nidle 3\nkey a\n')}`);
      await startProgram(page);
      await waitForRestAfterLink(page);
      await page.waitForFunction(() => document.getElementById('screen-right').getContext('2d').getImageData(0, 0, 640, 480)
        .data.some((v, i) => i % 4 !== 3 && v !== 0));
      for (const f of ['anglestep-en.wasm', 'anglestep-en.js', 'anglestep-compare.js'])
        assert.equal(requested.filter((r) => r === f).length, 1, `${f} once: ${requested}`);
      const files = [...new Set(requested)];
      const bytes = files.reduce((sum, f) => sum + gzipSync(readFileSync(join(siteFolder, f)), { level: 9 }).length, 0);
      assert.ok(bytes <= COMPARE_BUDGET, `${bytes} bytes gzip over ${files.join(' ')}`);
    });
  });

test('loading is shown until the program runs; a program that cannot load says so', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/anglestep-nl.js', async (route) => {
      await held;
      await route.abort('internetdisconnected');
    });
    await page.goto(`${site.url}anglestep-nl.html`, { waitUntil: 'domcontentloaded' });
    assert.equal(await page.getAttribute('html', 'data-state'), 'loading');
    assert.equal(await page.textContent('#loading'), 'Het programma wordt geladen…');
    assert.equal(await page.isVisible('#start'), true, 'the cover may be pressed while loading');
    release();
    await page.waitForFunction(() => document.documentElement.dataset.state === 'failed');
    assert.equal(await page.getAttribute('#loading', 'role'), 'alert');
    assert.match(await page.textContent('#loading'), /kon niet worden geladen/);
  });
});

test('a browser without WebAssembly is told so', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(`${site.url}anglestep-en.html`);
    await page.waitForFunction(() => document.documentElement.dataset.state === 'failed');
    assert.equal(await page.textContent('#loading'), 'This browser cannot run the program: it has no WebAssembly.');
  });
});

test('without scripts the page says what it needs', { timeout: 60000 }, async () => {
  await withPage(site.url, { javaScriptEnabled: false }, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    assert.equal(await page.textContent('noscript .problem'), 'This page needs JavaScript to run the program.');
  });
});

test('the controls: pause and resume, one step, slower and faster, save the picture, record', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?speed=100&keys=${encodeURIComponent('key x\ntype "60.5\\r.\\r"')}`);
    await startProgram(page);
    await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
    await page.click('#pause');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
    assert.equal(await page.textContent('#pause'), 'Resume');
    // A step while held draws one more dot and holds again.
    const before = await page.evaluate(() => document.getElementById('screen').toDataURL());
    await page.click('#step');
    await page.waitForFunction((b) => document.getElementById('screen').toDataURL() !== b, before);
    assert.equal(await page.getAttribute('html', 'data-rest'), 'paused');
    // Its key is the window's: Ctrl+F9.
    const stepped = await page.evaluate(() => document.getElementById('screen').toDataURL());
    await page.keyboard.press('Control+F9');
    await page.waitForFunction((b) => document.getElementById('screen').toDataURL() !== b, stepped);
    assert.equal(await page.getAttribute('html', 'data-rest'), 'paused');
    await page.click('#pause');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'running');
    assert.equal(await page.textContent('#pause'), 'Pause');

    await page.click('#slower');
    assert.equal(await page.textContent('#speed'), 'Speed: 50 steps/s');
    await page.click('#faster');
    await page.click('#faster');
    assert.equal(await page.textContent('#speed'), 'Speed: 200 steps/s');

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    assert.match(download.suggestedFilename(), /^anglestep-en-\d{8}T\d{6}\.png$/);
    // And by its key, Ctrl+F10 as in the window.
    const [byKey] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+F10')]);
    assert.match(byKey.suggestedFilename(), /^anglestep-en-\d{8}T\d{6}\.png$/);

    // Record, a moment of the walk, stop: a video to download.
    const shown = await page.evaluate(() => document.getElementById('screen').toDataURL());
    await page.click('#record');
    assert.equal(await page.textContent('#record'), 'Stop recording');
    // The walk goes on into the recording.
    await page.waitForFunction((b) => document.getElementById('screen').toDataURL() !== b, shown);
    const [video] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    assert.match(video.suggestedFilename(), /^anglestep-en-\d{8}T\d{6}\.webm$/);
    const bytes = readFileSync(await video.path());
    assert.deepEqual([...bytes.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3], 'a WebM (EBML) file');
    const played = await videoFrame(page, bytes, cells(1, 65, 1, 80));  // the angle, top right
    assert.deepEqual([played.width, played.height], [640, 480]);
    assert.ok(played.lit > 0, 'the first frame shows the angle');
    assert.equal(await page.textContent('#record'), 'Record');
  });
});

test('a recording of a standing picture, stopped at once, is still a video of it', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?speed=max&${keysOption('key x\n')}`);
    await startProgram(page);
    await waitForRestAfterLink(page);  // the angle's prompt: nothing is drawn while it waits
    await page.click('#record');
    const [video] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    const bytes = readFileSync(await video.path());
    assert.deepEqual([...bytes.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3], 'a WebM (EBML) file');
    const played = await videoFrame(page, bytes, cells(1, 1, 1, 30));  // the angle's prompt
    assert.deepEqual([played.width, played.height], [640, 480]);
    assert.ok(played.lit > 0, 'the video shows the prompt');
    assert.equal(await page.textContent('#record'), 'Record');
  });
});

test('a recording that gets no picture at all is refused with a word, not offered empty', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    // The recorder is given a canvas that is never drawn.
    await page.addInitScript(() => {
      const capture = HTMLCanvasElement.prototype.captureStream;
      HTMLCanvasElement.prototype.captureStream = function (rate) {
        return capture.call(document.createElement('canvas'), rate);
      };
    });
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    await page.click('#record');
    await page.click('#record');
    await page.waitForFunction(() => document.getElementById('record').textContent === 'Record');
    assert.equal(await page.textContent('#messages .problem'),
      'The recording holds no picture, so there is nothing to save. Record a little longer.');
    assert.equal(downloads, 0);
  });
});

test('the controls are buttons with names, reached by Tab, with the focus shown', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    const reached = [];
    for (let i = 0; i < 20; ++i) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => {
        const e = document.activeElement;
        return { name: e.textContent, tag: e.tagName, outline: getComputedStyle(e).outlineStyle };
      }));
    }
    const names = reached.map((r) => r.name);
    for (const name of ['Pause', 'Step', 'Slower', 'Faster', 'Teaching speed', 'Full speed', 'Angle up', 'Angle down',
                      'Save picture', 'Full screen', 'Copy link', 'Save key script', 'Record', 'Keys']) {
      assert.ok(names.includes(name), `${name} is reached by Tab: ${names}`);
    }
    const controls = reached.filter((r) => r.tag === 'BUTTON' || r.tag === 'A');
    assert.ok(controls.every((r) => r.outline !== 'none'), `the focus is visible: ${JSON.stringify(controls)}`);
  });
});

// axe-core over the page as it stands: every finding fails, whatever its
// impact (the landmark rules among them).
async function violations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const edition of ['en', 'nl']) {
  test(`${edition}: no accessibility violations, on the cover, running with the keys shown, and at the end`,
    { timeout: 60000 }, async () => {
      await withPage(site.url, { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?speed=abc`);
        await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
        assert.deepEqual(await violations(page), []);
        await startProgram(page);
        await page.waitForFunction(() => document.querySelector('#messages .problem'));
        assert.deepEqual(await violations(page), []);
        assert.ok((await page.getAttribute('#screen', 'aria-label')).length > 40, 'the picture has a text alternative');
        await waitForInk(page, cells(27, 28, 27, 45));  // the title asks for a key
        await page.keyboard.press('x');
        await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
        await page.keyboard.type('0');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.documentElement.dataset.state === 'ended');
        assert.deepEqual(await violations(page), []);
      });
    });
}

test('the landing page has no accessibility violations', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}index.html`);
    assert.deepEqual(await violations(page), []);
  });
});
