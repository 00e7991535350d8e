// The lessons on the page: a ?lesson= link opens at its first hold with
// that caption, Next (and PageDown wherever the focus is) goes on to the
// next, Copy link gives the lesson's address, and the menu lists them all.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { differingPixels, headlessPicture, startProgram, startSite, withPage } from './support.mjs';

const lessonsFolder = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'lessons');

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// The first two captions of each edition's `closing` lesson, as written
// in lessons/<edition>/closing.keys.
const LESSON = {
  en: { next: 'Next', back: 'Back', menu: 'Lessons', title: 'Closing figures: 90, 72 and 60.5 degrees',
        captions: ['90 degrees: 4 points; from the fifth step on, each step lands on one of them again',
                   '72 degrees: 360 / 72 = 5 points, and the walk goes round and round on them'] },
  nl: { next: 'Volgende', back: 'Terug', menu: 'Lessen', title: 'Sluitende figuren: 90, 72 en 60.5 graden',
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
      assert.equal(await page.textContent('#back'), LESSON[edition].back);
      assert.equal(await page.textContent('#lessons summary'), LESSON[edition].menu);
      await startProgram(page);
      await held(page);
      const first = await caption(page);
      assert.equal(first, LESSON[edition].captions[0]);
      assert.equal(await page.isDisabled('#next'), false);
      assert.equal(await page.isDisabled('#back'), true, 'nothing to go back to at the first hold');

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

// Back replays the lesson from its start up to the hold before, each
// earlier hold lasting as long as it did: the picture there is the one a
// headless run gives of the lesson cut just after that hold's `next`.
test('Back goes to the picture of the hold before, and Next on again', { timeout: 120000 }, async () => {
  const lesson = readFileSync(join(lessonsFolder, 'en', 'closing.keys'), 'utf8');
  const cutAfterHold = (hold) => {
    let cut = 0;
    for (let n = 0; n < hold; ++n) cut = lesson.indexOf('\nnext\n', cut) + 6;
    return lesson.slice(0, cut);
  };
  const expected = [null, 1, 2, 3].map((hold) => hold && headlessPicture('en', cutAfterHold(hold)));
  const captions = [null, 1, 2, 3].map((hold) => hold && [...cutAfterHold(hold).matchAll(/^say "(.*)"$/gm)].pop()[1]);
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?lesson=closing`);
    await startProgram(page);
    // The picture may still be drawing when the script holds (a walk goes
    // on at a hold): it must come to that hold's, whole.
    const atHold = async (hold, what) => {
      await page.waitForFunction((n) => document.documentElement.dataset.lesson === 'held' &&
                                        document.documentElement.dataset.hold === String(n), hold);
      let differ = -1;
      for (const end = Date.now() + 15000; Date.now() < end;) {
        differ = await differingPixels(page, expected[hold]);
        if (differ === 0) break;
        await page.waitForTimeout(100);
      }
      assert.equal(differ, 0, `${what}: the picture of hold ${hold}`);
      assert.equal(await page.textContent('#caption'), captions[hold], `${what}: the caption of hold ${hold}`);
    };
    // The keys that reached the program up to the hold and the looks
    // between them (the run's own key script, without the looks since
    // the last key and the comments): a replay makes the same again,
    // each earlier hold as long as it was.
    const keysSoFar = async () => (await page.evaluate(() => Module.UTF8ToString(Module._anglestep_web_run_script())))
      .split('\n').map((l) => l.replace(/\s*#.*$/, '')).filter((l) => l).join('\n').replace(/\nidle \d+$/, '');
    const keysAt = [null];
    await atHold(1, 'opened');
    keysAt.push(await keysSoFar());
    for (const hold of [2, 3]) {
      await page.click('#next');
      await atHold(hold, 'Next');
      keysAt.push(await keysSoFar());
    }
    assert.match(keysAt[3], /^type "x90\\r\.\\r"\nidle \d+\ntype "a72\\r\.\\r"\nidle \d+\ntype "a60\.5\\r\.\\r"\nidle \d+\ntype "a"$/);
    for (const [control, hold] of [['#back', 2], ['#back', 1]]) {
      await page.click(control);
      await atHold(hold, control);
      assert.equal(await keysSoFar(), keysAt[hold], `${control}: the keys and looks up to hold ${hold}`);
    }
    await page.click('#next');
    await atHold(2, 'Next after Back');
    assert.equal(await page.isDisabled('#back'), false);
    // PageUp is Back wherever the focus is.
    await page.focus('#copy-link');
    await page.keyboard.press('PageUp');
    await atHold(1, 'PageUp');
    assert.equal(await page.isDisabled('#back'), true);
  });
});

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
