// Exploring without typing: the buttons for the teaching and full speeds
// and for the angle one place up or down take the hotkeys' own way into the
// program (Ctrl+Home, Ctrl+End, Ctrl+Up, Ctrl+Down), and the program types
// the next angle as the user would.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startProgram, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const WORDS = {
  en: { labels: ['Teaching speed', 'Full speed', 'Angle up', 'Angle down'],
        speed: (s) => (s === 'max' ? 'Speed: max' : `Speed: ${s} steps/s`),
        zero: 'not typed: the angle would be 0, which ends the program' },
  nl: { labels: ['Lestempo', 'Volle snelheid', 'Hoek hoger', 'Hoek lager'],
        speed: (s) => (s === 'max' ? 'Snelheid: max' : `Snelheid: ${s} stappen/s`),
        zero: 'niet getypt: de hoek zou 0 zijn, en dat beëindigt het programma' },
};

// The readout's first line names the answer as typed.
const typedLineHas = (page, angle) => page.waitForFunction((a) => {
  const first = document.querySelector('#readout-lines p');
  return first && first.textContent.split(' ').includes(a);
}, angle);

for (const edition of ['en', 'nl']) {
  const words = WORDS[edition];
  test(`${edition}: the speed and angle buttons type through the hotkeys' way`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${keysOption('key x\ntype "60.5\\r.\\r"')}`);
      await startProgram(page);
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
      assert.deepEqual(await Promise.all(['#teaching-speed', '#full-speed', '#angle-up', '#angle-down'].map((id) => page.textContent(id))),
        words.labels);

      // Each speed button toggles, back to the speed before.
      for (const [id, toggled] of [['#teaching-speed', 2], ['#full-speed', 'max']]) {
        await page.click(id);
        assert.equal(await page.textContent('#speed'), words.speed(toggled), id);
        await page.click(id);
        assert.equal(await page.textContent('#speed'), words.speed(100), `${id} again`);
      }
      // And by their keys.
      await page.keyboard.press('Control+Home');
      assert.equal(await page.textContent('#speed'), words.speed(2));
      await page.keyboard.press('Control+Home');
      assert.equal(await page.textContent('#speed'), words.speed(100));

      // During the walk: the walk ends and the next angle walks in the same style.
      await typedLineHas(page, '60.5');
      await page.click('#angle-up');
      await typedLineHas(page, '60.6');
      await page.click('#angle-down');
      await typedLineHas(page, '60.5');
      await page.click('#angle-down');
      await typedLineHas(page, '60.4');
      // Shift is ten times finer, from the keyboard as from the window.
      await page.keyboard.press('Control+Shift+ArrowUp');
      await typedLineHas(page, '60.41');
      await page.keyboard.press('Control+ArrowDown');
      await typedLineHas(page, '60.40');
    });
  });

  test(`${edition}: a nudge that would end the program types nothing and says why`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?speed=100&${keysOption('key x\ntype "1\\r.\\r"')}`);
      await startProgram(page);
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
      await typedLineHas(page, '1');
      await page.click('#angle-down');
      await page.waitForFunction((w) => (document.getElementById('notice') || {}).textContent === w, words.zero);
      assert.notEqual(await page.getAttribute('html', 'data-state'), 'ended');
      // The walk goes on with its own angle.
      await page.click('#angle-up');
      await typedLineHas(page, '2');
    });
  });
}
