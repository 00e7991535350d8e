// Links that open on a walk: the options and the key script a link
// carries, the picture it leads to (the same, pixel for pixel, as a
// headless run of the same keys), the link the "copy link" control makes,
// and bad options named as URL options.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  CYAN, cells, differingPixels, headlessPicture, keysOption, startProgram, startSite, waitForColour, waitForInk,
  waitForRestAfterLink, withPage,
} from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// Walks stopped at a prompt, so that the picture stands still: dots and
// radii, a space bar's erasing half way, both editions (the Dutch one runs
// on from the title ring's last angle).
const WALKS = [
  { edition: 'en', script: 'key x\ntype "60.5\\r.\\r"\nidle 900\nkey x\n' },
  { edition: 'nl', script: 'key space\ntype "31.62278\\rr\\r"\nidle 400\nkey space\nidle 150\nkey q\n' },
  { edition: 'en', script: 'key x\ntype "3.1415927\\r.\\r"\nidle 3000\nkey x\ntype "90.1\\rr\\r"\nidle 500\nkey x\n' },
];

for (const { edition, script } of WALKS) {
  test(`${edition}: a link's keys draw what a headless run of them draws, pixel for pixel: ${JSON.stringify(script)}`,
    { timeout: 60000 }, async () => {
      const expected = headlessPicture(edition, script);
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html?speed=max&${keysOption(script)}`);
        await startProgram(page);
        await waitForRestAfterLink(page);
        assert.equal(await differingPixels(page, expected), 0);
      });
    });
}

test('a link to the other edition opens that edition on the same walk', { timeout: 60000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?edition=nl&${keysOption('key x\ntype "90\\r.\\r"\n')}`);
    await page.waitForURL(/anglestep-nl\.html\?keys=/);
    await startProgram(page);
    // The Dutch walk of 90 degrees runs on from the title ring's 365.
    await waitForColour(page, [[281, 459], [81, 221], [319, 21], [519, 259]], CYAN);
  });
});

test('"copy link" makes a link that opens on the walk as it stands', { timeout: 90000 }, async () => {
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?speed=500`);
    await startProgram(page);
    await waitForInk(page, cells(27, 28, 27, 28));  // the title's key prompt
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
    await page.keyboard.type('31.62278\n.\n', { delay: 60 });  // at a person's pace
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'running');
    await page.keyboard.press('x');  // a new angle asked for: the picture stands still
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
    await page.click('#copy-link');
    const link = await page.getAttribute('#walk-link', 'href');
    assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/anglestep-en\.html\?speed=500&keys=/);
    // The walk and its keys, not the waiting at the prompts.
    const script = new URL(link).searchParams.get('keys');
    assert.match(script, /^type "x31\.62278\\r\.\\r"\nidle \d+\ntype "x"\n$/);
    assert.ok(link.length < 300, `${link.length} characters: ${link}`);
    const first = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));

    await page.goto(link);
    await startProgram(page);
    await waitForRestAfterLink(page);
    const base64 = first.slice(first.indexOf(',') + 1);
    assert.equal(await differingPixels(page, Buffer.from(base64, 'base64')), 0);
  });
});

// The link holds each walk as its answers, steps and erase toggles: a
// mistyped angle, radii (whose colours go on from the title's blinking),
// two toggles, then a walk still under way, paused where the link is made.
const canvasPng = async (page) => {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
};
const copiedScript = async (page) => {
  await page.click('#copy-link');
  const link = await page.getAttribute('#walk-link', 'href');
  return { link, script: new URL(link).searchParams.get('keys') };
};
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('"copy link" after walks with erase toggles and one still under way gives the picture shown, and is short',
  { timeout: 120000 }, async () => {
    for (const edition of ['en', 'nl']) {
      await withPage(site.url, {}, async (page) => {
        const rest = (state) => page.waitForFunction((s) => document.documentElement.dataset.rest === s, state);
        await page.goto(`${site.url}anglestep-${edition}.html?speed=500`);
        await startProgram(page);
        await waitForInk(page, cells(27, 28, 27, 28));
        await page.keyboard.press('x');
        await rest('prompt');
        await page.keyboard.type('13.7', { delay: 40 });
        await page.keyboard.press('Backspace');
        await page.keyboard.type('3\nr\n', { delay: 40 });
        await rest('running');
        for (const wait of [400, 300, 300]) {
          await page.waitForTimeout(wait);
          await page.keyboard.press('Space');
        }
        await page.keyboard.press('x');
        await rest('prompt');
        await frames(page);
        const ended = await canvasPng(page);
        const first = await copiedScript(page);
        assert.match(first.script, /^(idle 1\n)?type "x13\.3\\r\\r"\nidle \d+\nkey space\nidle \d+\nkey space\nidle \d+\nkey space\n(idle \d+\n)?type "x"\n$/);
        assert.ok(first.link.length < 300, `${first.link.length} characters: ${first.link}`);
        assert.equal(await differingPixels(page, headlessPicture(edition, first.script)), 0, first.script);

        await page.keyboard.type('7\n.\n', { delay: 40 });
        await rest('running');
        await page.waitForTimeout(300);
        await page.keyboard.press('Space');
        await page.waitForTimeout(200);
        await page.keyboard.press('Pause');
        await rest('paused');
        await frames(page);
        const second = await copiedScript(page);
        assert.match(second.script, /type "x7\\r\.\\r"\nidle \d+\nkey space\nidle \d+\n$/);
        assert.equal(await differingPixels(page, headlessPicture(edition, second.script)), 0, second.script);

        await page.goto(first.link);
        await startProgram(page);
        await waitForRestAfterLink(page);
        assert.equal(await differingPixels(page, ended), 0, first.script);
      });
    }
  });

// A title that blinked an even number of times leaves the radii their
// other colours: the link says so (and a link's own short script comes back
// as it was).
test('"copy link" keeps how long the title blinked where radii show it', { timeout: 60000 }, async () => {
  const script = 'idle 1\ntype "x7\\r\\r"\nidle 40\ntype "x"\n';
  await withPage(site.url, {}, async (page) => {
    await page.goto(`${site.url}anglestep-en.html?speed=max&${keysOption(script)}`);
    await startProgram(page);
    await waitForRestAfterLink(page);
    const copied = await copiedScript(page);
    assert.equal(copied.script, script);
    assert.equal(await differingPixels(page, headlessPicture('en', script)), 0);
    assert.notEqual(await differingPixels(page, headlessPicture('en', script.slice('idle 1\n'.length))), 0);
  });
});

test('bad, unknown and repeated URL options are named on the cover already, one line each, and the page runs on the defaults',
  { timeout: 60000 }, async () => {
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-en.html?speed=abc&colour=red&edition=fr&speaker=raw&speaker=cone&${keysOption('key nosuchkey')}` +
                      `&na%0Ame%1B%5B2J=${'x'.repeat(400)}`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      const lines = await page.$$eval('#messages .problem', (ps) => ps.map((p) => p.textContent));
      assert.deepEqual(lines, [
        'speed=abc: speed takes a whole number from 1 to 1000000, or max',
        'colour=red: no such URL option (there are speed, speaker, keys, edition, embed and lesson)',
        'edition=fr: edition takes en or nl',
        'speaker=cone: speaker is given more than once; the first counts',
        'keys=key nosuchkey: line 1: unknown key \'nosuchkey\'',
        'and 1 more problems with the address',
      ]);
      assert.ok(lines.every((l) => !l.includes('--') && !/[\x00-\x1f]/.test(l)), 'no command-line option, no control byte');
      await startProgram(page);
      assert.equal(await page.textContent('#speed'), 'Speed: 2000 steps/s');
      assert.equal(await page.$$eval('#messages .problem', (ps) => ps.length), lines.length, 'said once');
    });
  });

// A link's keys play in virtual time, silently, from the cover on: a link of
// 20,000 steps (10 s of walking at the default speed) opens on its whole
// picture at once, the same as a headless run of its script, and the clock
// runs on in real time after it.
test('a link of a long walk opens on its whole picture at once, as a headless run draws it', { timeout: 60000 }, async (t) => {
  for (const edition of ['en', 'nl']) {
    const script = 'key x\ntype "0.5\\r.\\r"\nidle 20000\nkey x\n';
    await withPage(site.url, {}, async (page) => {
      await page.goto(`${site.url}anglestep-${edition}.html?${keysOption(script)}`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      const started = Date.now();
      await page.click('#start');
      await waitForRestAfterLink(page);
      const took = Date.now() - started;
      t.diagnostic(`${edition}: 20,000 steps shown ${took} ms after the start`);
      assert.ok(took < 5000, `far sooner than the 10 s a walk in real time takes: ${took} ms`);
      assert.equal(await differingPixels(page, headlessPicture(edition, script)), 0);
      // Real time runs on from the virtual time, not back from it: the
      // prompt's beep, whose tail sounds on past the link's end, stops
      // (time gone back 10 s would hold its last note that long).
      await page.waitForFunction(() => Module._anglestep_web_audio_quiet() === 1, null, { timeout: 5000 });
      // Real time runs on: a key typed now still reaches the program.
      await page.keyboard.type('9');
      await page.waitForFunction(() => document.getElementById('mirror').textContent.includes(':9'));
    });
  }
});
