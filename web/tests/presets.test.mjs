// The angles to try (the window's Ctrl+F2 list) as a menu on the page:
// opened by its summary or Ctrl+F2, an angle picked by its button or its
// digit, typed by the program as a person would type it, where an angle
// goes; elsewhere it types nothing and says why.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startProgram, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const ANGLES = ['90', '72', '60.5', '3.1415927', '31.62278', '137.50776405', '90.1', '51.4285714', '144'];
const WORDS = {
  en: { menu: 'Angles', golden: '137.50776405: the golden angle',
        notHere: 'not typed: an angle goes at the title, during a walk or at an empty angle prompt' },
  nl: { menu: 'Hoeken', golden: '137.50776405: de gulden hoek',
        notHere: 'niet getypt: een hoek kan bij de titel, tijdens een wandeling of bij een lege vraag om de hoek' },
};

// The readout's first line names the answer as typed.
const walking = (page, angle) => page.waitForFunction((a) => {
  const first = document.querySelector('#readout-lines p');
  return first && first.textContent.split(' ').includes(a);
}, angle);
const isOpen = (page) => page.evaluate(() => document.getElementById('presets').open);
const waitOpen = (page, open) => page.waitForFunction((o) => document.getElementById('presets').open === o, open);
// The keys the program took, as the run's own key script says them.
const keysTaken = (page) => page.evaluate(() => Module.UTF8ToString(Module._anglestep_web_run_script()))
  .then((s) => s.split('\n').filter((l) => l.startsWith('type ')).join('\n'));

for (const edition of ['en', 'nl']) {
  const words = WORDS[edition];
  test(`${edition}: a preset picked from the menu or by its digit is typed where the angle goes`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?speed=100`);
      await startProgram(page);
      assert.equal(await page.textContent('#presets summary'), words.menu);

      // At the title: the summary opens the menu, a button types its angle
      // (with a key to end the title's wait) and the menu closes.
      await page.click('#presets summary');
      await waitOpen(page, true);
      assert.deepEqual(await page.$$eval('#presets button', (bs) => bs.map((b) => b.dataset.angle)), ANGLES);
      assert.equal(await page.textContent('#preset-6'), words.golden);
      for (const target of ['#presets summary', '#preset-1', '#preset-9']) {
        const box = await page.locator(target).boundingBox();
        assert.ok(box.width >= 44 && box.height >= 44, `${target} is ${box.width} x ${box.height}`);
      }
      await page.click('#preset-6');
      await waitOpen(page, false);
      await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
      await walking(page, '137.50776405');
      assert.equal(await keysTaken(page), 'type "x137.50776405\\r.\\r"');

      // During the walk, from the keyboard: Ctrl+F2 and a digit. The walk
      // ends and the new angle walks in the same style.
      await page.keyboard.press('Control+F2');
      await waitOpen(page, true);
      await page.keyboard.press('Control+F2');
      await waitOpen(page, false);
      await page.keyboard.press('Control+F2');
      await waitOpen(page, true);
      await page.keyboard.press('9');
      await waitOpen(page, false);
      await walking(page, '144');
      assert.equal(await keysTaken(page), 'type "x137.50776405\\r.\\r"\ntype "\\r144\\r.\\r"');
      // With the list closed a digit is the program's again: it ends the walk.
      await page.keyboard.press('3');
      await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
      assert.match(await keysTaken(page), /^type "x137\.50776405\\r\.\\r"\ntype "\\r144\\r\.\\r"\ntype "3"$/);
      assert.equal(await isOpen(page), false);
    });
  });

  test(`${edition}: a preset where no angle goes types nothing and says why`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      // An answer half typed at the prompt.
      await page.goto(`${site.url}anglestep-${edition}.html?${keysOption('key x\ntype "5"')}`);
      await startProgram(page);
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
      await page.click('#presets summary');
      await waitOpen(page, true);
      await page.click('#preset-2');
      await page.waitForFunction((w) => (document.getElementById('notice') || {}).textContent === w, words.notHere);
      assert.equal(await isOpen(page), false);
      assert.equal(await keysTaken(page), 'type "x5"');
    });
  });
}
