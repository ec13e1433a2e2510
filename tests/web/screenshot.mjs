// Takes the README's picture of the game in the browser: a game just started, in headless
// Chromium. Usage: node screenshot.mjs OUTPUT.png (the web folder built first).
import path from 'node:path';
import { launchBrowser, serve, sourceDir, waitForGolden } from './lib.mjs';

const output = process.argv[2] ?? path.join(sourceDir, 'docs/screens/web.png');
const webDir = path.resolve(process.env.FIFTEEN_WEB_DIR ?? path.join(sourceDir, 'build-web/web'));
const server = await serve(webDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 540 } });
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
