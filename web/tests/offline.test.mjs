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
