// Screenshots of both editions' pages as a pupil, a teacher and a tablet
// user see them: a walk typed on the page, on a phone (390 x 844, touch),
// the phone on its side, a tablet (820 x 1180, touch), and 1280 x 720 and
// 1920 x 1080 windows.
//   node web/tools/screenshots.mjs [SITE] [OUTPUT-FOLDER]
import { join, resolve } from 'node:path';
import { mkdirSync } from 'node:fs';

import { launchBrowser, siteFolder } from '../tests/support.mjs';
import { serve } from './serve.mjs';

const site = resolve(process.argv[2] || siteFolder);
const out = resolve(process.argv[3] || 'screenshots');
mkdirSync(out, { recursive: true });

const SCREENS = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone-side', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'tablet', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'laptop', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: 'desktop', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 },
];

const server = await serve(site);
const browser = await launchBrowser();
try {
  for (const edition of ['en', 'nl']) {
    for (const screen of SCREENS) {
      const { name, ...options } = screen;
      const context = await browser.newContext(options);
      const page = await context.newPage();
      await page.goto(`${server.url}anglestep-${edition}.html?keys=${encodeURIComponent('key x\ntype "60.5\\r.\\r"\nidle 720\nkey x\n')}`);
      await page.screenshot({ path: join(out, `${edition}-${name}-cover.png`) });
      await page.click('#start');
      await page.waitForFunction(() => document.documentElement.dataset.keys === 'played' &&
                                       document.documentElement.dataset.rest === 'prompt');
      await page.screenshot({ path: join(out, `${edition}-${name}.png`) });
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.server.close();
}
console.log(`screenshots in ${out}`);
