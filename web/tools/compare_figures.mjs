// The side-by-side view's figures, measured in the system's Chromium over
// the built site: the main thread's busy share (Chromium's task time over
// 5 s) at a prompt and during a walk, for one program and for two; and a
// picture of 60.5 beside 60.50001 after 720 steps on an upright phone.
//   node web/tools/compare_figures.mjs [SITE] [SCREENSHOT.png]
import { resolve } from 'node:path';

import { launchBrowser, siteFolder } from '../tests/support.mjs';
import { busyShare } from './busy_share.mjs';
import { serve } from './serve.mjs';

const site = resolve(process.argv[2] || siteFolder);
const shot = process.argv[3];
const server = await serve(site);
const browser = await launchBrowser();

async function started(query, context = { viewport: { width: 1280, height: 720 } }) {
  const page = await (await browser.newContext(context)).newPage();
  await page.goto(`${server.url}anglestep-en.html${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.click('#start');
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
  return page;
}

const steps = (page) => page.evaluate(() => ['left', 'right'].map((s) => {
  const m = /(\d+)/.exec(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent);
  return m ? Number(m[1]) : -1;
}));

try {
  for (const [name, query] of [['one program', ''], ['two programs', '?compare=1']]) {
    const page = await started(query);
    if (query) await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.documentElement.dataset.rest === 'prompt');
    await page.waitForTimeout(3000);
    const prompt = await busyShare(page);
    await page.keyboard.type('60.5\r.\r');
    await page.waitForTimeout(2000);
    const walk = await busyShare(page);
    console.log(`${name}: busy at a prompt ${prompt}, during a closed walk at 2000 steps/s ${walk}`);
    await page.context().close();
  }

  if (shot) {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const page = await started('?compare=1&speed=100', phone);
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('x');
    await page.keyboard.press('Control+ArrowLeft');
    await page.keyboard.type('60.5\r.');
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.type('60.50001\r.');
    await page.keyboard.press('Control+ArrowLeft');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /(\d+)/.test(document.querySelector('#compare-left p:nth-of-type(2)').textContent) &&
      Number(/(\d+)/.exec(document.querySelector('#compare-left p:nth-of-type(2)').textContent)[1]) >= 680, null, { timeout: 30000, polling: 20 });
    await page.keyboard.press('Pause');
    await page.waitForFunction(() => {
      const [a, b] = ['left', 'right'].map((s) => /(\d+)/.exec(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent)[1]);
      return a === b;
    });
    await page.waitForTimeout(500);
    const [now] = await steps(page);
    for (let i = now; i < 720; ++i) await page.keyboard.press('Control+F9');
    await page.waitForFunction(() => ['left', 'right'].every((s) => /^steps 720 /.test(document.querySelector(`#compare-${s} p:nth-of-type(2)`).textContent)));
    await page.waitForTimeout(400);
    console.log(`held at ${JSON.stringify(await steps(page))} steps; ${await page.textContent('#apart')}`);
    await page.screenshot({ path: shot, fullPage: false });
  }
} finally {
  await browser.close();
  server.server.close();
}
