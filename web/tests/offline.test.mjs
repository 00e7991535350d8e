// Offline and installed: a web app manifest with the program's icons, and a
// service worker that keeps what the page loaded, so that after one visit
// the page opens and runs with the network off; the other edition is not
// kept unopened; from the disk no worker is registered.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { launchBrowser, siteFolder, startProgram, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

test('each edition has a manifest that names its page and, where the build has them, the 192 and 512 px icons', () => {
  for (const edition of ['en', 'nl']) {
    const manifest = JSON.parse(readFileSync(join(siteFolder, `anglestep-${edition}.webmanifest`), 'utf8'));
    assert.equal(manifest.start_url, `anglestep-${edition}.html`);
    assert.equal(manifest.lang, edition);
    if (!existsSync(join(siteFolder, 'anglestep-512.png')) && !process.env.CI) continue;
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    for (const icon of manifest.icons) assert.ok(existsSync(join(siteFolder, icon.src)), icon.src);
  }
});

// The manifest's icons are the program's pixels unsmoothed: the 64-pixel
// icon in blocks (8 x 8 at 512, 3 x 3 at 192), only the 16 colours of its
// palette, written with a palette, so that each is a few kilobytes.
const PALETTE = ['0,0,0', '0,0,170', '0,170,0', '0,170,170', '170,0,0', '170,0,170', '170,85,0', '170,170,170',
  '85,85,85', '85,85,255', '85,255,85', '85,255,255', '255,85,85', '255,85,255', '255,255,85', '255,255,255'];
test('the manifest icons are the 64-pixel icon in blocks, in the program\'s colours, a few kilobytes each',
  { timeout: 60000 }, async (t) => {
    const files = [192, 512].map((size) => join(siteFolder, `anglestep-${size}.png`));
    if (!files.every((f) => existsSync(f)) && !process.env.CI) return t.skip('the build has no icons');
    for (const f of files) {
      const bytes = readFileSync(f);
      assert.equal(bytes[25], 3, `${f}: an indexed-colour PNG`);
      assert.ok(bytes.length < 8192, `${f}: ${bytes.length} bytes`);
    }
    await withPage('', {}, async (page) => {
      const found = await page.evaluate(async (sources) => {
        const pixels = [];
        for (const src of sources) {
          const img = new Image();
          img.src = src;
          await img.decode();
          const canvas = document.createElement('canvas');
          canvas.width = canvas.height = img.width;
          const ctx = canvas.getContext('2d');
          ctx.drawImage(img, 0, 0);
          pixels.push(ctx.getImageData(0, 0, img.width, img.width).data);
        }
        const [small, large] = pixels;
        const colours = new Set();
        let differ = 0;
        for (let y = 0; y < 64; ++y)
          for (let x = 0; x < 64; ++x) {
            const at = (data, size, block, dx, dy) => {
              const i = (((y * block) + dy) * size + x * block + dx) * 4;
              return data[i + 3] === 0 ? 'clear' : `${data[i]},${data[i + 1]},${data[i + 2]}`;
            };
            const want = at(small, 192, 3, 0, 0);
            colours.add(want);
            for (let d = 0; d < 64; ++d) if (at(large, 512, 8, d % 8, d >> 3) !== want) ++differ;
            for (let d = 0; d < 9; ++d) if (at(small, 192, 3, d % 3, Math.floor(d / 3)) !== want) ++differ;
          }
        return { differ, colours: [...colours] };
      }, files.map((f) => `data:image/png;base64,${readFileSync(f).toString('base64')}`));
      assert.equal(found.differ, 0);
      assert.deepEqual(found.colours.filter((c) => c !== 'clear' && !PALETTE.includes(c)), []);
      assert.ok(found.colours.length > 8, `the walk's colours: ${found.colours}`);
    });
  });

test('after one visit the page opens and runs with the network off', { timeout: 60000 }, async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${site.url}anglestep-en.html`);
    await startProgram(page);
    // The worker has kept what the page loaded.
    await page.waitForFunction(async () => {
      const keys = await caches.open('anglestep-v1').then((c) => c.keys());
      const kept = keys.map((r) => new URL(r.url).pathname);
      return ['/anglestep-en.html', '/anglestep-en.wasm', '/anglestep-page.js', '/anglestep-en.js'].every((p) => kept.includes(p));
    }, null, { timeout: 20000, polling: 200 });
    const kept = await page.evaluate(async () => (await (await caches.open('anglestep-v1')).keys()).map((r) => new URL(r.url).pathname));
    assert.ok(!kept.some((p) => p.includes('-nl')), `the other edition unopened is not kept: ${kept}`);
    await context.setOffline(true);
    await page.reload();
    await startProgram(page);
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt', null, { timeout: 20000 });
    await context.close();
  } finally {
    await browser.close();
  }
});

test('opened from the disk the page runs, registers no worker and says nothing of it', { timeout: 60000 }, async () => {
  await withPage(null, {}, async (page) => {
    await page.goto(pathToFileURL(join(siteFolder, 'anglestep-en.html')).href);
    await startProgram(page);
    assert.equal(await page.evaluate(() => !navigator.serviceWorker || navigator.serviceWorker.controller === null), true);
    assert.equal(await page.textContent('#messages'), '');
  });
});
