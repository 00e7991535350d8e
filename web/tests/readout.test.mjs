// The readout panel: the walk explained in real text beside the picture
// (after the picture, the keys and the buttons on a phone), in the page's
// language, with a live region that says the walk's turn, its near returns
// and its close at a calm pace.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startProgram, startSite, waitForRestAfterLink, withPage } from './support.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const box = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, vw: innerWidth, vh: innerHeight };
}, selector);

const panelLines = (page) => page.$$eval('#readout-lines p', (ps) => ps.map((p) => p.textContent));

// Everything the log region said, line by line, with when.
async function listenToNews(page) {
  await page.evaluate(() => {
    window.readoutSaid = [];
    const log = document.getElementById('log');
    new MutationObserver((changes) => {
      for (const c of changes) for (const n of c.addedNodes) window.readoutSaid.push({ text: n.textContent, at: performance.now() });
    }).observe(log, { childList: true });
  });
}

test('a phone: the panel below the keys tells why 60.5 closes, and the live region says it calmly',
  { timeout: 60000 }, async () => {
    await withPage(site.url, PHONE, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?speed=max&${keysOption('key x\ntype "60.5\\r.\\r"\nidle 719\nkey a\n')}`);
      await listenToNews(page);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await page.tap('#start');
      await waitForRestAfterLink(page);
      await page.waitForFunction(() => document.querySelectorAll('#readout-lines p').length > 5);
      assert.deepEqual(await panelLines(page), [
        'typed 60.5 value 60.5 dots',
        'turn 121/720: closes after 720 steps, 121 turns round',
        'stored exactly as typed',
        'steps 720 angle 299.5° speed max running',
        'near returns: 1 +60.5°, 5 -57.5°, 6 +3°, 119 -0.5°, 720 0°',
        'gaps: 720 x 0.5°',
      ]);
      // The picture and the keys keep the screen; the panel comes after
      // them (and the buttons), where the page scrolls to it.
      const picture = await box(page, '#screen');
      const keys = await box(page, '#keypad');
      const panel = await box(page, '#readout');
      const where = JSON.stringify({ picture, keys, panel });
      assert.ok(keys.top >= picture.bottom - 0.5 && panel.top >= keys.bottom - 0.5, `below the keys: ${where}`);
      assert.ok(picture.right - picture.left >= picture.vw - 0.5, `the picture keeps the full width: ${where}`);
      await page.locator('#readout').scrollIntoViewIfNeeded();
      const scrolled = await box(page, '#readout');
      assert.ok(scrolled.top >= -0.5 && scrolled.bottom <= scrolled.vh + 0.5, `reachable: ${JSON.stringify(scrolled)}`);

      assert.equal(await page.getAttribute('#log', 'role'), 'log');
      await page.waitForFunction(() => window.readoutSaid.some((s) => s.text === 'closes after 720 steps'),
        null, { timeout: 20000 });
      const said = await page.evaluate(() => window.readoutSaid);
      for (let i = 1; i < said.length; ++i)
        assert.ok(said[i].at - said[i - 1].at >= 1100, `calm: ${JSON.stringify(said)}`);
      // The walk took well under a second; of its near returns only the newest
      // waited, and its turn and its close are never dropped.
      const walk = said.map((s) => s.text).filter((t) => /^(turn|near|closes)/.test(t));
      assert.equal(walk[0], 'turn 121/720: closes after 720 steps, 121 turns round', JSON.stringify(said));
      assert.equal(walk[walk.length - 1], 'closes after 720 steps', JSON.stringify(said));
      assert.ok(walk.length <= 3, JSON.stringify(said));
    });
  });

test('a wide screen: the Dutch panel beside the picture, hidden and shown by Ctrl+F6 and its control',
  { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-nl.html?speed=max&${keysOption('key x\ntype "90\\rx\\r"\nidle 3\nkey a\n')}`);
      await startProgram(page);
      await waitForRestAfterLink(page);
      await page.waitForFunction(() => document.querySelectorAll('#readout-lines p').length > 5);
      assert.equal(await page.textContent('#readout-heading'), 'Waarom de figuur sluit');
      const lines = await panelLines(page);
      assert.equal(lines[0], 'getypt 90 waarde 90 stralen');
      assert.equal(lines[1], 'omwenteling 1/4: sluit na 4 stappen, 1 keer rond');
      assert.equal(lines[3], 'stappen 4 hoek 5° snelheid max loopt');  // the ring left the angle at 365
      const picture = await box(page, '#screen');
      const panel = await box(page, '#readout');
      assert.ok(panel.left >= picture.right - 0.5, `beside the picture: ${JSON.stringify({ picture, panel })}`);

      await page.keyboard.press('Control+F6');
      await page.waitForFunction(() => document.getElementById('readout').hidden);
      assert.equal(await page.getAttribute('#show-readout', 'aria-pressed'), 'false');
      await page.click('#show-readout');
      await page.waitForFunction(() => !document.getElementById('readout').hidden);
      assert.equal(await page.getAttribute('#show-readout', 'aria-pressed'), 'true');
    });
  });
