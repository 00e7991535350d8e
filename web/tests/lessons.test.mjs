// The lessons on the page: a ?lesson= link opens at its first hold with
// that caption, Next (and PageDown wherever the focus is) goes on to the
// next, Copy link gives the lesson's address, and the menu lists them all.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startProgram, startSite, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// The first two captions of each edition's `closing` lesson, as written
// in lessons/<edition>/closing.keys.
const LESSON = {
  en: { next: 'Next', menu: 'Lessons', title: 'Closing figures: 90, 72 and 60.5 degrees',
        captions: ['90 degrees: 4 points; from the fifth step on, each step lands on one of them again',
                   '72 degrees: 360 / 72 = 5 points, and the walk goes round and round on them'] },
  nl: { next: 'Volgende', menu: 'Lessen', title: 'Sluitende figuren: 90, 72 en 60.5 graden',
        captions: ['90 graden: 4 punten; vanaf de vijfde stap valt elke stap weer op een ervan',
                   '72 graden: 360 / 72 = 5 punten, en de wandeling draait er steeds weer over'] },
};

const caption = (page) => page.textContent('#caption');
const held = (page) => page.waitForFunction(() => document.documentElement.dataset.lesson === 'held');

for (const edition of ['en', 'nl']) {
  test(`${edition}: a lesson's link opens at its first hold, and Next and PageDown go on`, { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?lesson=closing`);
      await page.waitForFunction(() => document.querySelectorAll('#lessons li').length === 5);
      assert.equal(await page.textContent('#next'), LESSON[edition].next);
      assert.equal(await page.textContent('#lessons summary'), LESSON[edition].menu);
      await startProgram(page);
      await held(page);
      const first = await caption(page);
      assert.equal(first, LESSON[edition].captions[0]);
      assert.equal(await page.isDisabled('#next'), false);

      await page.click('#next');
      await page.waitForFunction((c) => document.getElementById('caption').textContent !== c, first);
      await held(page);
      const second = await caption(page);
      assert.equal(second, LESSON[edition].captions[1]);

      // Copy link during the lesson: the lesson's own address.
      await page.click('#copy-link');
      assert.match(await page.getAttribute('#walk-link', 'href'), /\?(.*&)?lesson=closing(&|$)/);
      assert.doesNotMatch(await page.getAttribute('#walk-link', 'href'), /keys=/);

      // PageDown with the focus on a control goes on too, and a key typed
      // meanwhile does not reach the program.
      await page.focus('#copy-link');
      await page.keyboard.press('PageDown');
      await page.waitForFunction((c) => document.getElementById('caption').textContent !== c, second);
      await page.focus('#screen');
      await page.keyboard.press('7');
      await page.waitForFunction(() => document.getElementById('notice'));
    });
  });
}

test('the menu links each lesson by name, titled as its first line', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html`);
    await page.waitForFunction(() => document.querySelectorAll('#lessons li').length === 5);
    const links = await page.$$eval('#lessons a', (as) => as.map((a) => [a.getAttribute('href'), a.textContent]));
    assert.deepEqual(links.map(([href]) => href),
      ['closing', 'irrational', 'golden', 'erasing', 'stored'].map((n) => `?lesson=${n}`));
    assert.equal(links[0][1], LESSON.en.title);
    assert.equal(await page.isHidden('#next'), true, 'no Next outside a lesson');
  });
});

test('an unknown lesson is named on the cover with the lessons there are', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?lesson=nosuch`);
    await page.waitForFunction(() => document.querySelector('#messages .problem'));
    assert.equal(await page.textContent('#messages .problem'),
      "lesson: no lesson 'nosuch' (the lessons: closing, irrational, golden, erasing, stored)");
  });
});
