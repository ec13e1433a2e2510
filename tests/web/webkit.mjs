// WebKit, the engine of every browser on an iPhone, as the tests play in it: Debian's WebKitGTK
// MiniBrowser on a private X server, driven through WebKitWebDriver (W3C WebDriver) by
// selenium-webdriver. Its pages are given the few puppeteer page methods the tests use, so the
// same cases run here; what WebDriver cannot express here (a script run before the page's own,
// a window narrower than the engine allows, an emulated touch screen or a touch, keys for a
// tab behind another) skips the case, saying why. The automation session keeps no HTTP cache.
// Each browser context is a browser of its own with a fresh profile, reaching no address but
// 127.0.0.1 (everything else goes to a proxy at a closed port), ended with its context.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import net from 'node:net';
import { Builder, Key } from 'selenium-webdriver';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The engine keeps its windows at least this wide.
const NARROWEST_WINDOW = 447;
const SCREEN = { width: 2000, height: 1600 };
const COMMAND_TIMEOUT_MS = 40000;

// A case WebDriver cannot play in this engine.
export class Skip extends Error {}

// Whether the browser keeps an HTTP cache, which the tests of what a visit downloads rely on.
export const KEEPS_NO_HTTP_CACHE = new Set(['webkit']);

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A private X server; resolves to { display, stop }.
function startX() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '1', '-nolisten', 'tcp', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    x.once('error', reject);
    x.stdout.once('data', data => resolve({ display: ':' + String(data).trim(), stop: () => x.kill() }));
  });
}

// Resolves once something listens at the port.
async function untilListening(port, child) {
  for (let tries = 0; tries < 200; ++tries) {
    if (child.exitCode !== null) throw new Error('MiniBrowser ended at its start');
    const up = await new Promise(resolve => {
      const socket = net.connect(port, '127.0.0.1', () => resolve(socket.end() && true));
      socket.once('error', () => resolve(false));
    });
    if (up) return;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  throw new Error('MiniBrowser\'s inspector does not answer');
}

async function untilAnswering(port, child) {
  for (let tries = 0; tries < 200; ++tries) {
    if (child.exitCode !== null) throw new Error('WebKitWebDriver ended at its start');
    const up = await fetch(`http://127.0.0.1:${port}/status`).then(r => r.ok, () => false);
    if (up) return;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  throw new Error('WebKitWebDriver does not answer');
}

const KEYS = {
  Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE, Shift: Key.SHIFT, Alt: Key.ALT,
  Control: Key.CONTROL, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT, PageDown: Key.PAGE_DOWN, Home: Key.HOME, F1: Key.F1, F12: Key.F12,
};

// One tab of a browser: every command first makes it the driver's current window.
class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.size = null;
    this.shift = false;
    this.keyboard = {
      down: key => this.#keys(actions => actions.keyDown(this.#key(key, true))),
      up: key => this.#keys(actions => actions.keyUp(this.#key(key, false))),
      press: key => this.#keys(actions => actions.keyDown(this.#key(key)).keyUp(this.#key(key))),
      type: text => this.#keys(actions => {
        for (const character of text) actions.keyDown(character).keyUp(character);
        return actions;
      }),
      sendCharacter: character => this.keyboard.type(character),
    };
    this.mouse = { click: (x, y, { button = 'left' } = {}) => this.#click(x, y, button === 'right' ? 2 : 0) };
    // Touch reaches this engine as the mouse: what only a touch does cannot be played here.
    this.touchscreen = { tap: () => { throw new Skip('a touch reaches this engine as the mouse'); } };
  }

  #run(fn) {
    return this.browser.exclusive(async driver => {
      await driver.switchTo().window(this.handle);
      return fn(driver);
    });
  }

  // Keys and clicks reach only the tab in front, the one opened last: switching to another
  // does not bring it to the front in this engine, and WebDriver has no command that does.
  #input(fn) {
    if (this.browser.front !== null && this.browser.front !== this.handle) {
      throw new Skip('WebDriver cannot bring a tab of this engine back to the front');
    }
    return this.browser.exclusive(async driver => {
      await driver.switchTo().window(this.handle);
      return fn(driver);
    });
  }

  #key(name, down) {
    if (name === 'Shift' && down !== undefined) this.shift = down;
    if (KEYS[name]) return KEYS[name];
    const letter = /^Key([A-Z])$/.exec(name);
    if (letter) return this.shift ? letter[1] : letter[1].toLowerCase();
    if (/^Digit\d$/.test(name)) return name.slice(5);
    if (Array.from(name).length === 1) return name;
    throw new Skip(`WebDriver has no key ${name}`);
  }

  #keys(build) {
    return this.#input(driver => build(driver.actions({ async: true })).perform());
  }

  #click(x, y, button) {
    return this.#input(driver => driver.actions({ async: true })
      .move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).press(button).release(button).perform());
  }

  on() {
    // The engine forwards no page errors to the driver.
  }

  async evaluateOnNewDocument() {
    throw new Skip('WebDriver runs no script before the page\'s own');
  }

  // `fn` with JSON arguments, its promise awaited; the result comes back through JSON.
  evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()}).apply(null, ${JSON.stringify(args)}))
        .then(value => { let text = null; try { text = JSON.stringify(value === undefined ? null : value); } catch {} done({ text }); },
              error => done({ error: String(error && error.stack || error) }));`;
    return this.#run(async driver => {
      const answer = await driver.executeAsyncScript(script);
      if (answer.error) throw new Error('in the page: ' + answer.error);
      return answer.text === null ? null : JSON.parse(answer.text);
    });
  }

  async waitForFunction(fn, { polling = 50, timeout = 10000 } = {}, arg) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waiting for ${fn.toString().slice(0, 80)} timed out`);
      await new Promise(resolve => setTimeout(resolve, polling));
    }
  }

  waitForSelector(selector, { timeout = 10000 } = {}) {
    return this.waitForFunction(s => document.querySelector(s) !== null, { timeout }, selector);
  }

  async setViewport(viewport) {
    if (viewport.hasTouch || viewport.isMobile) throw new Skip('WebDriver emulates no touch screen in this engine');
    if (viewport.width < NARROWEST_WINDOW) throw new Skip(`this engine's window is never narrower than ${NARROWEST_WINDOW} px`);
    // The window is sized so that its page is: the window's own bars take the rest.
    await this.#run(driver => driver.manage().window().setRect({ width: viewport.width, height: viewport.height }));
    const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    await this.#run(driver => driver.manage().window().setRect({
      width: 2 * viewport.width - inner[0], height: 2 * viewport.height - inner[1],
    }));
    this.size = viewport;
  }

  viewport() {
    return this.size;
  }

  goto(url) {
    return this.#run(driver => driver.get(url));
  }

  reload() {
    return this.#run(driver => driver.navigate().refresh());
  }

  // Resolves once the page now shown has gone and another has loaded.
  async waitForNavigation() {
    await this.evaluate(() => { window.fifteenBeforeNavigation = true; });
    await this.waitForFunction(() => !window.fifteenBeforeNavigation && document.readyState === 'complete', { timeout: 15000 });
  }

  async #centreOf(selector) {
    const box = await this.evaluate(s => document.querySelector(s).getBoundingClientRect().toJSON(), selector);
    return [box.left + box.width / 2, box.top + box.height / 2];
  }

  async click(selector) {
    await this.mouse.click(...await this.#centreOf(selector));
  }

  async tap(selector) {
    await this.touchscreen.tap(...await this.#centreOf(selector));
  }

  bringToFront() {
    return this.#run(() => {});
  }

  // The browser lives on with a blank tab when its last page closes, as a browser context does.
  close() {
    if (this.browser.front === this.handle) this.browser.front = null;
    return this.#run(async driver => {
      if ((await driver.getAllWindowHandles()).length === 1) {
        await driver.switchTo().newWindow('tab');
        const blank = await driver.getWindowHandle();
        await driver.switchTo().window(this.handle);
        await driver.close();
        await driver.switchTo().window(blank);
        return;
      }
      await driver.close();
    });
  }
}

// One MiniBrowser with its own driver and profile, started with its first page.
class WebKitContext {
  constructor(display) {
    this.display = display;
    this.started = null;
    this.queue = Promise.resolve();
    this.opened = 0;
    this.front = null;
  }

  // Runs `fn` with the driver, one command after the other. A command the engine never
  // answers fails its case at once, rather than holding every later command up.
  exclusive(fn) {
    const run = this.queue.then(async () => {
      let timer = null;
      const hung = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`WebDriver had no answer in ${COMMAND_TIMEOUT_MS / 1000} s`)), COMMAND_TIMEOUT_MS);
      });
      try {
        return await Promise.race([fn((await this.started).driver), hung]);
      } finally {
        clearTimeout(timer);
      }
    });
    this.queue = run.catch(() => {});
    return run;
  }

  // The browser is started here, not by the driver, so that it can be ended whatever the
  // driver does: with its automation on and its inspector at a known port, which the driver
  // is pointed at; its proxy, a closed port, takes every address but 127.0.0.1.
  // On a loaded machine a port found free may be taken before the browser listens on it: the
  // browser is started again on others.
  async #start() {
    for (let tries = 1; ; ++tries) {
      try {
        return await this.#startOnce();
      } catch (error) {
        if (tries === 3) throw error;
      }
    }
  }

  async #startOnce() {
    const [inspectorPort, driverPort] = [await freePort(), await freePort()];
    const env = { ...process.env, DISPLAY: this.display, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}` };
    const processes = [spawn(MINIBROWSER, ['--automation', '--proxy=http://127.0.0.1:9', '--ignore-host=127.0.0.1'],
      { stdio: 'ignore', env })];
    try {
      await untilListening(inspectorPort, processes[0]);
      processes.push(spawn('WebKitWebDriver', [`--port=${driverPort}`, `--target=127.0.0.1:${inspectorPort}`],
        { stdio: 'ignore', env }));
      await untilAnswering(driverPort, processes[1]);
      const capabilities = {
        browserName: 'MiniBrowser',
        // A page that never finishes loading fails its case within the case's own time.
        timeouts: { pageLoad: 30000, script: 30000 },
      };
      const driver = await new Builder().usingServer(`http://127.0.0.1:${driverPort}`).withCapabilities(capabilities).build();
      return { driver, processes };
    } catch (error) {
      for (const started of processes) started.kill();
      throw error;
    }
  }

  async newPage() {
    if (!this.started) this.started = this.#start();
    const handle = await this.exclusive(async driver => {
      if (this.opened++ === 0) return driver.getWindowHandle();
      await driver.switchTo().newWindow('tab');
      return driver.getWindowHandle();
    });
    this.front = handle;
    const page = new WebKitPage(this, handle);
    await page.setViewport(DESKTOP);
    return page;
  }

  async close() {
    if (!this.started) return;
    const started = this.started;
    this.started = null;
    const { driver, processes } = await started;
    await Promise.race([driver.quit().catch(() => {}), new Promise(resolve => setTimeout(resolve, 5000))]);
    for (const running of processes) running.kill();
  }
}

const DESKTOP = { width: 1280, height: 720 };

export async function launchWebKit() {
  for (const [command, why] of [['WebKitWebDriver', 'webkit2gtk-driver'], ['Xvfb', 'xvfb']]) {
    try {
      execFileSync('sh', ['-c', `command -v ${command}`], { stdio: 'ignore' });
    } catch {
      throw new Error(`${command} not found: install Debian's ${why} package (scripts/install-deps.sh)`);
    }
  }
  if (!existsSync(MINIBROWSER)) throw new Error(`${MINIBROWSER} not found: install Debian's libwebkit2gtk-4.1-0`);
  const x = await startX();
  const contexts = new Set();
  return {
    createBrowserContext: async () => {
      const context = new WebKitContext(x.display);
      contexts.add(context);
      return context;
    },
    close: async () => {
      for (const context of contexts) await context.close();
      x.stop();
    },
  };
}
