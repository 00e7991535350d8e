// The page's figures, measured in the system's Chromium over the built site:
// the time from the start to the whole picture of a 20,000-step link, and
// the main thread's busy share (Chromium's task time over 5 s) at a
// prompt, during a closed walk that runs on, and paused.
//   node web/tools/page_figures.mjs [SITE]
import { resolve } from 'node:path';

import { launchBrowser, siteFolder } from '../tests/support.mjs';
import { serve } from './serve.mjs';

const site = resolve(process.argv[2] || siteFolder);
const server = await serve(site);
const browser = await launchBrowser();
const link = (script) => `${server.url}anglestep-en.html?keys=${encodeURIComponent(script)}`;

async function busyShare(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { busy: get('TaskDuration'), at: get('Timestamp') };
  };
  const first = await metric();
  await new Promise((done) => setTimeout(done, 5000));
  const last = await metric();
  return `${(((last.busy - first.busy) / (last.at - first.at)) * 100).toFixed(2)} %`;
}

async function opened(script) {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
  await page.goto(link(script));
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const started = Date.now();
  await page.click('#start');
  await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
  return { page, took: Date.now() - started };
}

try {
  const long = await opened('key x\ntype "0.5\\r.\\r"\nidle 20000\nkey x\n');
  console.log(`20,000-step link: whole picture ${long.took} ms after the start`);
  await long.page.waitForFunction(() => document.documentElement.dataset.log === 'quiet', null, { timeout: 30000 });
  console.log(`busy at a prompt: ${await busyShare(long.page)}`);

  const closed = await opened('key x\ntype "60.5\\r.\\r"\nidle 2000\n');  // closed after 720 steps, running on
  await closed.page.waitForFunction(() => document.documentElement.dataset.log === 'quiet', null, { timeout: 30000 });
  console.log(`busy during a closed walk: ${await busyShare(closed.page)}`);
  await closed.page.keyboard.press('Pause');
  await closed.page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
  console.log(`busy paused: ${await busyShare(closed.page)}`);
} finally {
  await browser.close();
  server.server.close();
}
