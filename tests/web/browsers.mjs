// The browsers the tests play the page in: Debian's Chromium over the DevTools protocol and
// Debian's Firefox ESR over WebDriver BiDi, both driven by puppeteer-core with no browser of its
// own, and WebKitGTK through WebDriver (webkit.mjs). Each is started headless (WebKit on a
// private X server) with a fresh profile and kept off every network but 127.0.0.1.
// Besides, the few page actions the tests need that puppeteer spells otherwise.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { Skip, launchWebKit } from './webkit.mjs';

export const BROWSERS = ['chromium', 'firefox', 'webkit'];

// A desktop window, as a 1280x720 laptop screen shows a page.
const DESKTOP = { width: 1280, height: 720 };

function onPath(command) {
  try {
    return execFileSync('sh', ['-c', `command -v ${command}`], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error(`${command} not found: install Debian's package of it (scripts/install-deps.sh)`);
  }
}

// Firefox talks to Mozilla's servers on its own (updates, telemetry, safe browsing lists,
// captive portal and connectivity checks, remote settings, push); puppeteer's profile stops
// most, these stop the rest. Any connection that still starts goes to a proxy at a closed
// port, which only 127.0.0.1 bypasses.
const FIREFOX_PREFS = {
  'network.proxy.type': 1,
  'network.proxy.http': '127.0.0.1',
  'network.proxy.http_port': 9,
  'network.proxy.ssl': '127.0.0.1',
  'network.proxy.ssl_port': 9,
  'network.proxy.socks': '127.0.0.1',
  'network.proxy.socks_port': 9,
  'network.proxy.socks_remote_dns': true,
  'network.proxy.no_proxies_on': '127.0.0.1',
  'network.proxy.allow_hijacking_localhost': false,
  // Release builds keep their remote settings server whatever the profile says; it resolves
  // to this machine, so not even its name is looked up.
  'network.dns.localDomains': 'firefox.settings.services.mozilla.com',
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'network.predictor.enabled': false,
  'network.trr.mode': 5,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'app.update.auto': false,
  'app.update.enabled': false,
  'app.shield.optoutstudies.enabled': false,
  'browser.discovery.enabled': false,
  'browser.region.network.url': '',
  'browser.region.update.enabled': false,
  'browser.safebrowsing.provider.google4.updateURL': '',
  'browser.safebrowsing.provider.mozilla.updateURL': '',
  'browser.topsites.contile.enabled': false,
  'datareporting.usage.uploadEnabled': false,
  'dom.push.connection.enabled': false,
  'dom.push.serverURL': '',
  'extensions.blocklist.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'media.gmp-manager.url': '',
  'messaging-system.rsexperimentloader.enabled': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.server': '',
  'toolkit.telemetry.unified': false,
  // The tests read the canvas back pixel for pixel.
  'privacy.fingerprintingProtection': false,
  'privacy.resistFingerprinting': false,
  // Fullscreen at once, with no warning over the page.
  'full-screen-api.transition-duration.enter': '0 0',
  'full-screen-api.transition-duration.leave': '0 0',
  'full-screen-api.warning.timeout': 0,
};

// Chromium's own background requests stop with these; the rest find no host name (the page
// is served from an address, not a name) and a proxy at a closed port, which loopback bypasses.
const CHROMIUM_ARGS = [
  '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--disable-domain-reliability', '--no-pings',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--proxy-server=127.0.0.1:9',
];

// `speechAddress`: the browser's speech goes to the speech-dispatcher at that address
// (SPEECHD_ADDRESS), as Debian's Chromium does only with its flag.
// WebKitGTK speaks with a synthesizer of its own, never through speech-dispatcher: a case that
// would start the stand-in speech service for it is skipped before it does.
const NO_SPEECH_DISPATCHER = 'this engine does not speak through speech-dispatcher';
export function skipUnlessSpeechDispatcher(name) {
  if (name === 'webkit') throw new Skip(NO_SPEECH_DISPATCHER);
}

export async function launch(name, { speechAddress = null } = {}) {
  const root = process.getuid && process.getuid() === 0;
  const env = speechAddress ? { ...process.env, SPEECHD_ADDRESS: speechAddress } : process.env;
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: onPath('firefox-esr'),
      headless: true,
      defaultViewport: DESKTOP,
      extraPrefsFirefox: FIREFOX_PREFS,
      env,
    });
  }
  if (name === 'webkit') {
    if (speechAddress) throw new Skip(NO_SPEECH_DISPATCHER);
    return launchWebKit();
  }
  if (name !== 'chromium') throw new Error('no such browser: ' + name);
  const args = [...CHROMIUM_ARGS, ...(root ? ['--no-sandbox'] : []), ...(speechAddress ? ['--enable-speech-dispatcher'] : [])];
  return puppeteer.launch({
    browser: 'chrome',
    executablePath: onPath('chromium'),
    headless: true,
    defaultViewport: DESKTOP,
    args,
    env,
  });
}

// Presses a key as "Shift+KeyW" names it: the modifiers held around the key.
export async function press(page, combination) {
  const keys = combination.split('+');
  // The space bar by its character, the one name for it that both protocols know.
  const key = keys.pop().replace(/^Space$/, ' ');
  for (const modifier of keys) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
}

export async function pressAll(page, keys) {
  for (const key of keys) await press(page, key);
}

// Whether the element is laid out and shown: not hidden itself or inside something hidden.
export function isVisible(page, selector) {
  return page.evaluate(s => {
    const element = document.querySelector(s);
    if (!element || element.closest('[hidden]')) return false;
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
  }, selector);
}

export function textOf(page, selector) {
  return page.evaluate(s => document.querySelector(s)?.textContent ?? null, selector);
}

export function attributeOf(page, selector, name) {
  return page.evaluate((s, n) => document.querySelector(s)?.getAttribute(n) ?? null, selector, name);
}

// Waits until `fn(arg)` is true in the page, looked at every 50 ms (a page in a tab that is
// not in front gets no animation frames).
export function waitForFunction(page, fn, arg, timeout = 10000) {
  return page.waitForFunction(fn, { polling: 50, timeout }, arg);
}
