// The page's figures, measured in the system's Chromium over built sites:
// the time from the start to the whole picture of a 20,000-step link, and
// the main thread's busy share (Chromium's task time over 5 s) at a
// prompt, during a closed walk that runs on, and paused, with how often
// the page was laid out and woken (timers, frames) meanwhile. Given two
// sites (before and after a change), one column each, in one run.
//   node web/tools/page_figures.mjs [SITE ...]
import { resolve } from 'node:path';

import { launchBrowser, siteFolder } from '../tests/support.mjs';
import { busyShare } from './busy_share.mjs';
import { serve } from './serve.mjs';

const sites = (process.argv.length > 2 ? process.argv.slice(2) : [siteFolder]).map((s) => resolve(s));
const browser = await launchBrowser();

async function opened(url, script) {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
  await page.goto(`${url}anglestep-en.html?keys=${encodeURIComponent(script)}`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const started = Date.now();
  await page.click('#start');
  await page.waitForFunction(() => document.documentElement.dataset.keys === 'played');
  return { page, took: Date.now() - started };
}

async function figures(site) {
  const server = await serve(site);
  const out = {};
  try {
    const long = await opened(server.url, 'key x\ntype "0.5\\r.\\r"\nidle 20000\nkey x\n');
    out['20,000-step link: whole picture after the start'] = `${long.took} ms`;
    await long.page.waitForFunction(() => document.documentElement.dataset.log === 'quiet', null, { timeout: 30000 });
    // The browser's own start-up work (compiling, collecting) lasts some
    // seconds after a link opened at once: both periods are shown.
    out['busy at a prompt, the first 5 s'] = await busyShare(long.page);
    out['busy at a prompt, the next 5 s'] = await busyShare(long.page);
    const closed = await opened(server.url, 'key x\ntype "60.5\\r.\\r"\nidle 2000\n');  // closed after 720 steps, running on
    await closed.page.waitForFunction(() => document.documentElement.dataset.log === 'quiet', null, { timeout: 30000 });
    out['busy during a closed walk'] = await busyShare(closed.page);
    await closed.page.keyboard.press('Pause');
    await closed.page.waitForFunction(() => document.documentElement.dataset.rest === 'paused');
    out['busy paused'] = await busyShare(closed.page);
  } finally {
    server.server.close();
  }
  return out;
}

try {
  const columns = [];
  for (const site of sites) columns.push(await figures(site));
  console.log(['', ...sites].join(' | '));
  for (const name of Object.keys(columns[0])) console.log([name, ...columns.map((c) => c[name])].join(' | '));
} finally {
  await browser.close();
}
