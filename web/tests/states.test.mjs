// The page's states from loading to the end: a program file cut off in
// transit and a missing page script each end in words; the whole cover
// starts the program; at the end the controls are off, the readout says
// so, and Start again runs the program anew without a reload.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { guardedPage, keysOption, launchBrowser, siteFolder, startSite, withPage } from './support.mjs';

// A page whose broken file makes script errors by design: those are
// allowed, a request outside the site is not.
async function withBrokenPage(body) {
  const browser = await launchBrowser();
  try {
    const { page, outside } = await guardedPage(browser, site.url);
    await body(page);
    assert.deepEqual(outside, []);
  } finally {
    await browser.close();
  }
}

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const state = (page, s) => page.waitForFunction((w) => document.documentElement.dataset.state === w, s);

// Each file of the program, cut to a third of its bytes as a broken
// connection leaves it: the page says the file is damaged, in its language.
const CUT = [
  { edition: 'en', file: 'anglestep-en.wasm', words: /damaged or cut off/ },
  { edition: 'en', file: 'anglestep-en.js', words: /damaged or cut off/ },
  { edition: 'nl', file: 'anglestep-nl.wasm', words: /beschadigd of afgebroken/ },
];
for (const { edition, file, words } of CUT) {
  test(`${file} cut off in transit: the page says so instead of loading for good`, { timeout: 60000 }, async () => {
    const bytes = readFileSync(join(siteFolder, file));
    await withBrokenPage(async (page) => {
      await page.route(`**/${file}`, (route) => route.fulfill({
        status: 200, contentType: file.endsWith('.wasm') ? 'application/wasm' : 'text/javascript',
        body: bytes.subarray(0, Math.floor(bytes.length / 3)),
      }));
      await page.goto(`${site.url}anglestep-${edition}.html`);
      await state(page, 'failed');
      assert.match(await page.textContent('#loading'), words);
      assert.equal(await page.getAttribute('#loading', 'role'), 'alert');
    });
  });
}

test('without its page script the page says so in its own words', { timeout: 60000 }, async () => {
  for (const [edition, words] of [['en', /anglestep-page\.js\) is missing/], ['nl', /anglestep-page\.js\) ontbreekt/]]) {
    await withBrokenPage(async (page) => {
      await page.route('**/anglestep-page.js', (route) => route.fulfill({ status: 404, body: 'not found' }));
      await page.goto(`${site.url}anglestep-${edition}.html`);
      assert.equal(await page.isVisible('#missing'), true);
      assert.match(await page.textContent('#missing'), words);
      assert.equal(await page.isVisible('#start'), false, 'no button that does nothing');
    });
  }
});

test('a click anywhere on the cover starts the program', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await state(page, 'ready');
    const cover = await page.evaluate(() => document.getElementById('cover').getBoundingClientRect().toJSON());
    await page.mouse.click(cover.left + 10, cover.top + 10);
    await state(page, 'running');
  });
});

for (const edition of ['en', 'nl']) {
  test(`${edition}: at the end the controls are off and the readout says so; Start again runs anew`,
    { timeout: 60000 }, async () => {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?${keysOption('key x\ntype "90\\r.\\r"\nidle 5\nkey a\ntype "0\\r"\n')}`);
        await state(page, 'ready');
        await page.click('#start');
        await state(page, 'ended');
        for (const id of ['pause', 'step', 'slower', 'faster', 'save', 'fullscreen'])
          assert.equal(await page.isDisabled(`#${id}`), true, `${id} is off`);
        assert.equal(await page.isDisabled('#save-keys'), false, 'the run can still be saved');
        const ended = edition === 'en' ? 'The program has ended.' : 'Het programma is beëindigd.';
        assert.deepEqual(await page.$$eval('#readout-lines p', (ps) => ps.map((p) => p.textContent)), [ended]);
        assert.equal(await page.textContent('#mirror'), ended);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'start-again');

        await page.click('#start-again');
        await state(page, 'running');
        assert.equal(await page.isDisabled('#pause'), false, 'the controls are back');
        // The program runs from its start again: the title, then a key, the prompt.
        await page.waitForFunction(() => document.getElementById('mirror').textContent.startsWith('-> '));
        assert.equal(await page.isVisible('#screen'), true);
      });
    });
}
