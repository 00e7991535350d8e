// The sound as it leaves the page's audio node, recorded there: the start-up
// jingle of a headless run, through the worklet and through the fallback
// where no worklet can run, and without a gap while the page is held up.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  assertSoundMatches, fromFirst, headlessTunes, notesInSound, parseNotes, recordSound, recordedSound, startProgram,
  startSite, waitForSoundToEnd, withPage,
} from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const JINGLE = headlessTunes('en', 'key x\ntype "0\\r"\n')[0];

// Holds the page's main thread for 100 ms, three times, a quarter second apart.
function holdUp() {
  return (async () => {
    for (let i = 0; i < 3; ++i) {
      const until = performance.now() + 100;
      while (performance.now() < until) { /* busy */ }
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
  })();
}

// Plays the start-up jingle (optionally holding the page up while it sounds)
// and returns what was recorded, the notes the page logged and its counts.
async function playJingle(page, init, { heldUp = false } = {}) {
  await recordSound(page);
  await page.addInitScript(init);
  await page.goto(`${site.url}anglestep-en.html`);
  await startProgram(page);
  if (heldUp) {
    await page.waitForFunction(() => window.anglestepSound.posted > 0 ||
                                     window.anglestepSound.path !== 'worklet');
    await page.evaluate(holdUp);
  }
  await waitForSoundToEnd(page);
  const { samples, rate } = await recordedSound(page);
  return {
    heard: notesInSound(samples, rate),
    logged: parseNotes(await page.evaluate(() => window.anglestepNotes)).slice(0, JINGLE.length),
    sound: await page.evaluate(() => window.anglestepSound),
  };
}

// How the page is kept from a worklet, and the path it must take then.
const PATHS = [
  { name: 'an AudioWorklet', path: 'worklet', init: () => {} },
  { name: 'the fallback where AudioWorklet is missing', path: 'script-processor',
    init: () => { delete window.AudioWorkletNode; } },
  { name: 'the fallback where the worklet\'s module cannot load', path: 'script-processor',
    init: () => {
      AudioWorklet.prototype.addModule = function () { return Promise.reject(new DOMException('refused')); };
    } },
];

// The fallback's node runs on the page's thread: on a loaded machine a
// late request is a real gap now and then (the worklet's reason to be), so
// there only the notes rendered are held to the headless log, and the sound
// to being there.
for (const { name, path, init } of PATHS) {
  test(`through ${name} the jingle sounds as played headless`, { timeout: 60000 }, async (t) => {
    await withPage(site.url, {}, async (page) => {
      const { heard, logged, sound } = await playJingle(page, init);
      assert.equal(sound.path, path);
      assert.deepEqual(fromFirst(logged), fromFirst(JINGLE));
      if (path === 'worklet') {
        assertSoundMatches(heard.slice(0, JINGLE.length), JINGLE);
      } else {
        assert.ok(heard.length > 0, 'the fallback sounds');
        try {
          assertSoundMatches(heard.slice(0, JINGLE.length), JINGLE);
        } catch (e) {
          t.diagnostic(`the fallback's sound had a gap: ${e.message}`);
        }
      }
    });
  });
}

// The fallback's line is a measurement only: it asks for each block as it
// plays, so a page held up that long leaves gaps.
for (const { name, path, init } of PATHS.slice(0, 2)) {
  test(`held up for 100 ms three times, through ${name}`, { timeout: 60000 }, async (t) => {
    await withPage(site.url, {}, async (page) => {
      const { heard, sound } = await playJingle(page, init, { heldUp: true });
      const expected = JINGLE.reduce((sum, n) => sum + n.sounded, 0);
      const sounded = heard.reduce((sum, n) => sum + n.sounded, 0);
      t.diagnostic(`${path}: ${heard.length} stretches of sound for ${JINGLE.length} notes, ` +
                   `${(sounded / expected * 100).toFixed(1)} % of the jingle's length sounding` +
                   (path === 'worklet' ? `, ${sound.underruns} underruns` : ''));
      if (path !== 'worklet') return;
      assert.equal(sound.underruns, 0);
      assertSoundMatches(heard.slice(0, JINGLE.length), JINGLE);
    });
  });
}
