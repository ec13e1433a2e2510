// Takes the README's pictures of the game in the browser: a game just started, in headless
// Chromium, in a desktop window or (with --phone) on an upright phone with touch.
// Usage: node screenshot.mjs [--phone] [OUTPUT.png] (the web folder built first).
import path from 'node:path';
import { launchBrowser, serve, sourceDir, waitForGolden } from './lib.mjs';

const phone = process.argv.includes('--phone');
const output = process.argv.slice(2).find(arg => arg !== '--phone') ??
  path.join(sourceDir, phone ? 'docs/screens/web-phone.png' : 'docs/screens/web.png');
const webDir = path.resolve(process.env.FIFTEEN_WEB_DIR ?? path.join(sourceDir, 'build-web/web'));
const server = await serve(webDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage(phone
    ? { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 }
    : { viewport: { width: 800, height: 540 } });
  await page.goto(server.url);
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1000);
  await page.screenshot({ path: output });
  console.log('Wrote ' + output);
} finally {
  await browser.close();
  await server.close();
}
