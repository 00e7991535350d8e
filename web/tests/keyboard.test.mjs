// The page by keyboard alone and through its text mirror: the picture holds
// the program's keys, Tab leaves it for the controls and Escape comes back;
// the mirror shows the line being written in large type, and the log
// region says the prompt and the answer.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { CYAN, cells, startSite, waitForColour, waitForInk, withPage } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e.id, tag: e.tagName, outline: getComputedStyle(e).outlineStyle };
});
// The title's last line, which asks for a key, has been drawn.
const titleAsks = (page) => waitForInk(page, cells(27, 28, 27, 45));
const rest = (page, state) => page.waitForFunction((s) => document.documentElement.dataset.rest === s, state);
// The four dots of a walk of 90 degrees (the Dutch edition's angle goes on
// from where the ring left it).
const WALK_90 = { en: [[520, 240], [300, 460], [80, 240], [300, 20]], nl: [[281, 459], [81, 221], [319, 21], [519, 259]] };
const PROMPT = { en: '-> Choose angle (0=END) :', nl: '-> Kies hoek (0=END) :' };

for (const edition of ['en', 'nl']) {
  test(`${edition}: Enter on the cover starts, Tab reaches the controls, Escape comes back, an angle is walked`,
    { timeout: 60000 }, async () => {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html`);
        await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
        await page.keyboard.press('Enter');  // the start button has the focus
        await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
        assert.equal((await focused(page)).id, 'screen', 'the picture takes the focus at the start');
        await titleAsks(page);
        await page.keyboard.press('x');
        await rest(page, 'prompt');

        // Tab leaves the picture for the first control, with its focus shown;
        // Enter there presses the control, not the program's Enter.
        await page.keyboard.press('Tab');
        const control = await focused(page);
        assert.equal(control.tag, 'BUTTON');
        assert.notEqual(control.outline, 'none', 'the focus is shown');
        assert.equal(control.id, 'pause');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
        await page.keyboard.press('Enter');  // and again: resumed
        await rest(page, 'prompt');
        assert.equal((await focused(page)).id, 'pause', 'a control pressed from the keyboard keeps the focus');
        // Every control is reached by Tab, and Tab goes on past them (no trap).
        const reached = [];
        for (let i = 0; i < 20; ++i) {
          await page.keyboard.press('Tab');
          reached.push((await focused(page)).id);
        }
        for (const id of ['step', 'slower', 'faster', 'save', 'show-readout', 'fullscreen', 'copy-link', 'save-keys', 'show-keys', 'both'])
          assert.ok(reached.includes(id), `${id} in ${reached}`);

        // Escape at a control gives the picture the keys again.
        await page.focus('#copy-link');
        await page.keyboard.press('Escape');
        assert.equal((await focused(page)).id, 'screen');
        assert.equal(await page.evaluate(() => document.getElementById('messages').textContent), '', 'no control pressed');
        await page.keyboard.type('90');
        await page.waitForFunction(() => document.getElementById('mirror').textContent.endsWith(':90'));
        await page.keyboard.press('Enter');
        await page.keyboard.type('.');
        await page.keyboard.press('Enter');
        await waitForColour(page, WALK_90[edition], CYAN);
        assert.notEqual(await page.getAttribute('html', 'data-rest'), 'paused');
        // A control clicked hands the keys back to the picture.
        await page.click('#show-keys');
        assert.equal((await focused(page)).id, 'screen');
      });
    });

  test(`${edition}: the mirror shows the prompt and what is typed at it, and the log says prompt and answer`,
    { timeout: 60000 }, async () => {
      await withPage(site.url, {}, async (page) => {
        await page.goto(`${site.url}anglestep-${edition}.html`);
        await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
        await page.click('#start');
        await titleAsks(page);
        await page.keyboard.press('x');
        await rest(page, 'prompt');
        const mirror = () => page.textContent('#mirror');
        await page.waitForFunction((p) => document.getElementById('mirror').textContent.startsWith(p), PROMPT[edition]);
        const size = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('mirror')).fontSize));
        assert.ok(size >= 16, `large type: ${size}px`);
        await page.keyboard.type('45.5');
        await page.waitForFunction((p) => document.getElementById('mirror').textContent === `${p}45.5`, PROMPT[edition]);
        await page.keyboard.press('Backspace');
        await page.waitForFunction((p) => document.getElementById('mirror').textContent === `${p}45.`, PROMPT[edition]);
        await page.keyboard.press('Enter');
        // The log region has the prompt, then the answer as entered.
        await page.waitForFunction((p) => [...document.querySelectorAll('#log p')].some((l) => l.textContent.endsWith(`${p}45.`)),
          PROMPT[edition], { timeout: 10000 });
        const said = await page.$$eval('#log p', (ps) => ps.map((p) => p.textContent));
        assert.equal(said[0], PROMPT[edition], JSON.stringify(said));
        assert.match(said[1], edition === 'en' ? /^Answered: / : /^Geantwoord: /);
        assert.equal(await page.getAttribute('#log', 'role'), 'log');
        assert.notEqual(await mirror(), '');
      });
    });
}

// A prompt and answer that run over two of the program's rows show whole
// in the mirror (and the log says the whole answer), on a wide screen and
// an upright phone, the picture staying where it was.
test('the mirror shows a prompt and answer over two rows whole', { timeout: 60000 }, async () => {
  const answer = `3.${'14159265358979323846'.repeat(3)}`;  // the prompt and it: 87 characters
  for (const viewport of [{ width: 1280, height: 720 }, { width: 390, height: 844 }]) {
    await withPage(site.url, { viewport }, async (page) => {
      await page.goto(`${site.url}anglestep-en.html`);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await page.click('#start');
      await titleAsks(page);
      await page.keyboard.press('x');
      await rest(page, 'prompt');
      const picture = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
      await page.keyboard.type(answer);
      const whole = `${PROMPT.en}${answer}`;
      await page.waitForFunction((w) => document.getElementById('mirror').textContent === w, whole);
      const shown = await page.evaluate(() => {
        const m = document.getElementById('mirror');
        return { cut: m.scrollHeight > m.clientHeight + 1 || m.scrollWidth > m.clientWidth + 1,
                 picture: document.getElementById('screen').getBoundingClientRect().toJSON() };
      });
      assert.equal(shown.cut, false, `nothing of it cut off at ${viewport.width} px`);
      assert.deepEqual(shown.picture, picture, 'the picture stays where it was');
      await page.keyboard.press('Enter');
      await page.waitForFunction((w) => [...document.querySelectorAll('#log p')].some((l) => l.textContent === `Answered: ${w}`),
        whole, { timeout: 10000 });
    });
  }
});
