// The browser tests of the web build: the built folder served on 127.0.0.1 and played in
// headless Chromium with real key events; pictures are compared with the desktop's goldens.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  assert, differingPixels, golden, launchBrowser, readCanvas, serve, sourceDir, waitForCanvas, waitForGolden,
} from './lib.mjs';
import { applyArrows, solve, targetFor } from './solver.mjs';

const webDir = path.resolve(process.env.FIFTEEN_WEB_DIR ?? path.join(sourceDir, 'build-web/web'));
const MAGENTA = 0xaa00aa;
const BLUE = 0x0000aa;
const TILE_STEP = 86;

// The board the golden game_setup picture shows, in reading order, 0 the empty cell.
const GOLDEN_SETUP_BOARD = [5, 10, 3, 14, 1, 8, 12, 6, 2, 15, 9, 4, 13, 11, 7, 0];

const tests = [];
function test(name, fn) {
  tests.push({ name, fn });
}

async function openGame(context, server) {
  const page = await context.newPage();
  page.on('pageerror', error => console.log('  page error: ' + error.message));
  await page.goto(server.url);
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
  return page;
}

// The menu item whose bar shows the highlight colour; -1 when none or several do.
function highlightedItem(picture) {
  const lit = [0, 1, 2, 3].filter(item => picture.colorAt(38, 150 + 70 * item) === MAGENTA);
  return lit.length === 1 ? lit[0] : -1;
}

// Whether two pictures agree everywhere outside the given rectangles [x0, y0, x1, y1].
function sameOutside(a, b, holes) {
  if (a.width !== b.width || a.height !== b.height) return false;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (holes.some(([x0, y0, x1, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1)) continue;
      if (a.colorAt(x, y) !== b.colorAt(x, y)) return false;
    }
  }
  return true;
}

function tileFace(col, row) {
  const x = col * TILE_STEP + 160;
  const y = row * TILE_STEP + 100;
  return [x + 1, y + 1, x + 74, y + 74];
}

const TILE_FACES = [];
for (let row = 0; row < 4; ++row) for (let col = 0; col < 4; ++col) TILE_FACES.push(tileFace(col, row));

// A tile face as the pattern of pixels that differ from its fill: the number's shape,
// whatever colour it is drawn in.
function faceShape(picture, cell) {
  const [x0, y0, x1, y1] = TILE_FACES[cell];
  const fill = picture.colorAt(x0 + 1, y0 + 1);
  let shape = '';
  for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) shape += picture.colorAt(x, y) === fill ? '.' : '#';
  return shape;
}

// The tile each number shape stands for, learnt from the golden game set-up.
function tileShapes() {
  const setup = golden('puzzle/game_setup');
  const shapes = new Map();
  GOLDEN_SETUP_BOARD.forEach((tile, cell) => shapes.set(faceShape(setup, cell), tile));
  return shapes;
}

// The board the canvas shows; fails when a face shows no known number.
function readBoard(picture) {
  const shapes = tileShapes();
  return TILE_FACES.map((face, cell) => {
    const tile = shapes.get(faceShape(picture, cell));
    assert(tile !== undefined, `cell ${cell + 1} shows no tile number`);
    return tile;
  });
}

// Starts a game from the menu and returns the board it shows.
async function startGame(page) {
  await page.keyboard.press('Enter');
  const setup = golden('puzzle/game_setup');
  const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
  return { screen, board: readBoard(screen) };
}

// Waits for a picture that `accept` takes and that stays the same for a while.
async function waitForSteadyCanvas(page, what, accept) {
  for (;;) {
    const first = await waitForCanvas(page, what, accept);
    await new Promise(resolve => setTimeout(resolve, 500));
    if (differingPixels(await readCanvas(page), first) === 0) return first;
  }
}

async function pressAll(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

test('the menu is the desktop menu, pixel for pixel', async ({ context, server }) => {
  const page = await openGame(context, server);
  const menu = await readCanvas(page);
  assert(menu.width === 640 && menu.height === 480, `canvas is ${menu.width}x${menu.height}`);
  assert(highlightedItem(menu) === 0, 'Game is not highlighted');
  for (let item = 1; item < 4; ++item) assert(menu.colorAt(600, 190 + 70 * item) === BLUE, `bar ${item} not blue`);
});

test('arrows and their capitals move the highlight as on the desktop', async ({ context, server }) => {
  const page = await openGame(context, server);
  const steps = [
    { key: 'ArrowDown', golden: 'shell/menu_best_players', item: 1 },
    { key: 'ArrowDown', golden: 'shell/menu_about', item: 2 },
    { key: 'ArrowDown', golden: 'shell/menu_exit', item: 3 },
    { key: 'ArrowDown', golden: 'shell/menu_game', item: 0 },
    { key: 'ArrowUp', golden: 'shell/menu_exit', item: 3 },
    { key: 'Shift+KeyP', golden: 'shell/menu_game', item: 0 },
    { key: 'Shift+KeyP', golden: 'shell/menu_best_players', item: 1 },
    { key: 'Shift+KeyH', golden: 'shell/menu_game', item: 0 },
    // Keys the menu ignores leave the highlight where it is.
    { key: 'KeyP', golden: 'shell/menu_game', item: 0 },
    { key: 'Space', golden: 'shell/menu_game', item: 0 },
    { key: 'ArrowLeft', golden: 'shell/menu_game', item: 0 },
    { key: 'ArrowDown', golden: 'shell/menu_best_players', item: 1 },
  ];
  for (const step of steps) {
    await page.keyboard.press(step.key);
    const picture = await waitForGolden(page, step.golden);
    assert(highlightedItem(picture) === step.item, `${step.key}: item ${step.item} is not highlighted`);
  }
});

test('a game starts with a shuffled board of all fifteen tiles', async ({ context, server }) => {
  const page = await openGame(context, server);
  const { board } = await startGame(page);
  assert([...board].sort((a, b) => a - b).join() === [...Array(16).keys()].join(), `board ${board}`);
  assert(board[15] === 0, 'the empty cell is not the last one');
});

test('the best players screen shows the shipped table as the desktop does', async ({ context, server }) => {
  const page = await openGame(context, server);
  await pressAll(page, ['ArrowDown', 'Enter']);
  await waitForGolden(page, 'results/best_players_full');
  await page.keyboard.press('KeyX');
  await waitForCanvas(page, 'the menu again', p => highlightedItem(p) === 0);
});

test('the pause box covers the game and Continue brings it back as it was', async ({ context, server }) => {
  const page = await openGame(context, server);
  const { screen } = await startGame(page);
  await page.keyboard.press('Escape');
  await waitForGolden(page, 'puzzle/pause_continue');
  await page.keyboard.press('ArrowDown');
  await waitForGolden(page, 'puzzle/pause_exit');
  await page.keyboard.press('ArrowUp');
  await waitForGolden(page, 'puzzle/pause_continue');
  await page.keyboard.press('Enter');
  await waitForCanvas(page, 'the game screen restored', p => differingPixels(p, screen) === 0);
  // Exit from the box goes back to the menu.
  await pressAll(page, ['Escape', 'ArrowDown']);
  await waitForGolden(page, 'puzzle/pause_exit');
  await page.keyboard.press('Enter');
  const menu = await waitForCanvas(page, 'the menu', p => highlightedItem(p) === 0);
  assert(sameOutside(menu, golden('shell/menu_game'), [[0, 20, 639, 94]]), 'the menu is not the desktop one');
});

test('the rules are paged in the 640x400 text mode and lead back to the menu', async ({ context, server }) => {
  const page = await openGame(context, server);
  await pressAll(page, ['ArrowDown', 'ArrowDown']);
  await waitForGolden(page, 'shell/menu_about');
  await page.keyboard.press('Enter');
  await waitForGolden(page, 'rules/first_page');
  await page.keyboard.press('Enter');
  await waitForGolden(page, 'rules/second_page');
  await page.keyboard.press('Escape');
  await waitForGolden(page, 'rules/closing_prompt');
  await page.keyboard.press('KeyQ');
  const menu = await waitForCanvas(page, 'the menu again', p => p.height === 480 && highlightedItem(p) === 0);
  assert(sameOutside(menu, golden('shell/menu_game'), [[0, 20, 639, 94]]), 'the menu is not the desktop one');
});

test('Exit ends the program on the page, and Start again starts it afresh', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.keyboard.press('ArrowUp');
  await waitForGolden(page, 'shell/menu_exit');
  await page.keyboard.press('Enter');
  await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
  assert(await page.getAttribute('body', 'data-exit-code') === '0', 'exit code is not 0');
  assert(await page.isVisible('#ended'), 'the end is not shown');
  assert(!(await page.isVisible('#screen')), 'the screen is still shown');
  assert((await page.textContent('#ended-text')).includes('ended'), 'no end text');
  await Promise.all([page.waitForNavigation(), page.click('#restart')]);
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
});

test('a failed file operation shows its run-time error report on the page', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.evaluate(() => FS.unlink('/play/pravila.dat'));
  await pressAll(page, ['ArrowDown', 'ArrowDown']);
  await waitForGolden(page, 'shell/menu_about');
  await page.keyboard.press('Enter');
  await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
  assert(await page.getAttribute('body', 'data-exit-code') === '2', 'exit code is not 2');
  const report = await page.textContent('#console');
  assert(/^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$/m.test(report), `report: ${JSON.stringify(report)}`);
  assert((await page.textContent('#ended-text')).includes('exit code 2'), 'the end does not tell the exit code');
});

test('a won game is entered in the table, and the table is still there after a reload', async ({ context, server }) => {
  const page = await openGame(context, server);
  const { board } = await startGame(page);
  const arrows = solve(board);
  assert(applyArrows(board, arrows).join() === targetFor(board).join(), 'the solver is wrong');
  for (const arrow of arrows) await pressAll(page, [arrow, 'Space']);
  const victory = golden('puzzle/victory');
  // The count differs from the golden game's; everything else is the same picture.
  await waitForCanvas(page, 'the victory screen', p => sameOutside(p, victory, [[140, 140, 249, 210]]), 30000);
  await page.keyboard.press('KeyX');
  // A Cyrillic letter is code page 866 0x96 here, outside the "!" to "y" the name takes, so
  // it is passed over as on the desktop.
  await pressAll(page, ['Shift+KeyW', 'KeyE']);
  // The Russian layout's key, as the browser reports it; the test keyboard has no such key.
  await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Ц', code: 'KeyW' })));
  await pressAll(page, ['KeyB', 'Enter']);
  await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
  const stored = await page.evaluate(() => Array.from(FS.readFile('/play/rezult.dat')));
  // The shipped table with the new record in its place and the last one pushed out.
  const rows = readFileSync(path.join(sourceDir, 'data/rezult.dat'), 'latin1').split('\r\n').slice(0, 10);
  const place = [1, 3, 5, 7, 9].findIndex(i => Number(rows[i]) > arrows.length);
  assert(place >= 0, `${arrows.length} slides make no record`);
  rows.splice(2 * place, 0, 'Web', String(arrows.length));
  const expected = rows.slice(0, 10).map(row => row + '\r\n').join('');
  const text = Buffer.from(stored).toString('latin1');
  assert(text === expected, `table: ${JSON.stringify(text)}`);

  await pressAll(page, ['ArrowDown', 'Enter']);
  const before = await waitForSteadyCanvas(page, 'the best players', p => highlightedItem(p) === -1);
  assert(differingPixels(before, golden('results/best_players_full')) > 0, 'the new record is not shown');
  await page.reload();
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
  const reloaded = await page.evaluate(() => Array.from(FS.readFile('/play/rezult.dat')));
  assert(Buffer.from(reloaded).equals(Buffer.from(stored)), 'the table changed over the reload');
  await pressAll(page, ['ArrowDown', 'Enter']);
  await waitForCanvas(page, 'the same best players', p => differingPixels(p, before) === 0);
});

test('the screen is shown at a whole scale with crisp pixels, the text mode too', async ({ browser, server }) => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  try {
    const page = await openGame(context, server);
    const size = () => page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, rendering: getComputedStyle(canvas).imageRendering };
    });
    let shown = await size();
    assert(shown.width === 1280 && shown.height === 960, `graphics shown at ${shown.width}x${shown.height}`);
    assert(shown.rendering === 'pixelated', `image-rendering is ${shown.rendering}`);
    await pressAll(page, ['ArrowDown', 'ArrowDown', 'Enter']);
    await waitForGolden(page, 'rules/first_page');
    shown = await size();
    assert(shown.width === 1280 && shown.height === 800, `text mode shown at ${shown.width}x${shown.height}`);
    await page.setViewportSize({ width: 700, height: 560 });
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 640);
    assert(await page.isVisible('#fullscreen'), 'no fullscreen button');
  } finally {
    await context.close();
  }
});

test('game keys do not scroll the page; the browser keeps its own keys', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', e => window.seenKeys.push([e.key, e.defaultPrevented]));
  });
  await pressAll(page, ['ArrowLeft', 'ArrowRight', 'Space', 'PageDown', 'Home', 'Shift+Tab']);
  const seen = await page.evaluate(() => window.seenKeys);
  for (const [key, prevented] of seen) {
    if (key !== 'Shift') assert(prevented, `${key} was left to the browser`);
  }
  assert(seen.length >= 6, `only ${seen.length} keys were seen`);
  await page.evaluate(() => { window.seenKeys = []; });
  await pressAll(page, ['F12', 'Control+Shift+KeyI']);
  const browserKeys = await page.evaluate(() => window.seenKeys.filter(([key]) => key === 'F12' || key === 'I'));
  assert(browserKeys.every(([, prevented]) => !prevented), 'a browser key was taken by the game');
  await waitForGolden(page, 'shell/menu_game');
});

test('Alt+Enter toggles fullscreen and does not reach the program', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('area'));
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('area'));
  // Enter alone would have started a game.
  await waitForGolden(page, 'shell/menu_game');
  await page.keyboard.press('ArrowDown');
  await waitForGolden(page, 'shell/menu_best_players');
});

test('waiting for a key at the menu sets no timers', async ({ context, server }) => {
  const page = await openGame(context, server);
  const timers = await page.evaluate(async () => {
    let count = 0;
    const original = window.setTimeout;
    window.setTimeout = (...args) => {
      ++count;
      return original(...args);
    };
    await new Promise(resolve => original(resolve, 1000));
    window.setTimeout = original;
    return count;
  });
  assert(timers === 0, `${timers} timers were set while the menu waited`);
  await page.keyboard.press('ArrowDown');
  await waitForGolden(page, 'shell/menu_best_players');
});

async function main() {
  const server = await serve(webDir);
  const browser = await launchBrowser();
  const only = process.argv[2];
  let passed = 0;
  let failed = 0;
  for (const { name, fn } of tests) {
    if (only && !name.includes(only)) continue;
    const context = await browser.newContext();
    const started = Date.now();
    try {
      await fn({ browser, context, server });
      ++passed;
      console.log(`ok    ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL  ${name}\n      ${error.message}`);
    } finally {
      await context.close();
    }
  }
  await browser.close();
  await server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

await main();
