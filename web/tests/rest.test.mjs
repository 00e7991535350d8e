// A page at rest rests: waiting at a prompt or paused, it draws nothing
// and its main thread is busy at most 2 % of the time (Chromium's own
// task-time metric over 5 s). A measurement with a generous bound: the
// page measures well under it (see the diagnostic line).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { keysOption, startProgram, startSite, waitForLogQuiet, waitForRestAfterLink, withPage } from './support.mjs';

const PERIOD_MS = 5000;

let site;
before(async () => {
  site = await startSite();
});
after(() => site.server.close());

// Main-thread busy share and pictures drawn over the period.
async function measureRest(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { busy: get('TaskDuration'), at: get('Timestamp') };
  };
  const drawnBefore = await page.evaluate(() => window.drawn);
  const first = await metric();
  await new Promise((resolve) => setTimeout(resolve, PERIOD_MS));  // the measured period itself
  const last = await metric();
  const drawn = (await page.evaluate(() => window.drawn)) - drawnBefore;
  return { share: (last.busy - first.busy) / (last.at - first.at), drawn };
}

async function countDrawing(page) {
  await page.addInitScript(() => {
    window.drawn = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.drawn += 1;
      return put.apply(this, args);
    };
  });
}

test('at a prompt the page draws nothing and its main thread is at most 2 % busy', { timeout: 60000 }, async (t) => {
  await withPage(site.url, {}, async (page) => {
    await countDrawing(page);
    await page.goto(`${site.url}anglestep-en.html?${keysOption('key x\ntype "60.5\\r.\\r"\nidle 720\nkey x\n')}`);
    await startProgram(page);
    await waitForRestAfterLink(page);
    await waitForLogQuiet(page);
    const { share, drawn } = await measureRest(page);
    t.diagnostic(`main thread busy ${(share * 100).toFixed(2)} % at a prompt`);
    assert.equal(drawn, 0, 'no picture drawn at rest');
    assert.ok(share <= 0.02, `busy ${(share * 100).toFixed(2)} %`);
  });
});

test('paused in the middle of a walk the page draws nothing and is at most 2 % busy', { timeout: 60000 }, async (t) => {
  await withPage(site.url, {}, async (page) => {
    await countDrawing(page);
    await page.goto(`${site.url}anglestep-en.html?${keysOption('key x\ntype "60.5\\r.\\r"\n')}`);
    await startProgram(page);
    await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
    await page.keyboard.press('Pause');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
    await waitForLogQuiet(page);
    const { share, drawn } = await measureRest(page);
    t.diagnostic(`main thread busy ${(share * 100).toFixed(2)} % paused`);
    assert.equal(drawn, 0, 'no picture drawn while paused');
    assert.ok(share <= 0.02, `busy ${(share * 100).toFixed(2)} %`);
  });
});
