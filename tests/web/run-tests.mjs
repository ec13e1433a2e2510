// The browser tests of the web build: the built folder served on 127.0.0.1 and played in
// headless Chromium and Firefox, the same cases in each, with real key, mouse and touch events
// (and an emulated game controller); pictures are compared with the desktop's goldens.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import {
  assert, decodePng, differingPixels, golden, readCanvas, serve, sourceDir, waitForCanvas, waitForGolden,
} from './lib.mjs';
import {
  BROWSERS, attributeOf, isVisible, launch, press, pressAll, skipUnlessSpeechDispatcher, textOf, waitForFunction,
} from './browsers.mjs';
import { KEEPS_NO_HTTP_CACHE, Skip } from './webkit.mjs';
import { applyArrows, slidCells, solve, targetFor } from './solver.mjs';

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

const TOUCH_POINTS = () => {
  Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5, configurable: true });
};

// A page of the game in `context`, at the viewport and with the start-up script the context
// was made with (see newContext in main), once it shows the menu.
async function openGame(context, server) {
  const page = await context.newPage();
  page.on('pageerror', error => console.log('  page error: ' + error.message));
  const { viewport, init } = context.pageOptions ?? {};
  if (viewport) await page.setViewport(viewport);
  // A browser whose driver cannot emulate a touch screen (Firefox over WebDriver BiDi) is told
  // of one as a phone's browser tells the page: by its touch points. Its touches are real.
  if (viewport?.hasTouch && (await page.evaluate(() => navigator.maxTouchPoints)) === 0) {
    await page.evaluateOnNewDocument(TOUCH_POINTS);
  }
  if (init) await page.evaluateOnNewDocument(init);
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
  await press(page, 'Enter');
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

// The shipped table with a new record in its place and the last one pushed out.
function shippedTableWith(name, slides) {
  const rows = readFileSync(path.join(sourceDir, 'data/rezult.dat'), 'latin1').split('\r\n').slice(0, 10);
  const place = [1, 3, 5, 7, 9].findIndex(i => Number(rows[i]) > slides);
  assert(place >= 0, `${slides} slides make no record`);
  rows.splice(2 * place, 0, name, String(slides));
  return rows.slice(0, 10).map(row => row + '\r\n').join('');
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
    await press(page, step.key);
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
  await press(page, 'KeyX');
  await waitForCanvas(page, 'the menu again', p => highlightedItem(p) === 0);
});

test('the pause box covers the game and Continue brings it back as it was', async ({ context, server }) => {
  const page = await openGame(context, server);
  const { screen } = await startGame(page);
  await press(page, 'Escape');
  await waitForGolden(page, 'puzzle/pause_continue');
  await press(page, 'ArrowDown');
  await waitForGolden(page, 'puzzle/pause_exit');
  await press(page, 'ArrowUp');
  await waitForGolden(page, 'puzzle/pause_continue');
  await press(page, 'Enter');
  await waitForCanvas(page, 'the game screen restored', p => differingPixels(p, screen) === 0);
  // Exit from the box goes back to the menu.
  await pressAll(page, ['Escape', 'ArrowDown']);
  await waitForGolden(page, 'puzzle/pause_exit');
  await press(page, 'Enter');
  const menu = await waitForCanvas(page, 'the menu', p => highlightedItem(p) === 0);
  assert(sameOutside(menu, golden('shell/menu_game'), [[0, 20, 639, 94]]), 'the menu is not the desktop one');
});

test('the rules are paged in the 640x400 text mode and lead back to the menu', async ({ context, server }) => {
  const page = await openGame(context, server);
  await pressAll(page, ['ArrowDown', 'ArrowDown']);
  await waitForGolden(page, 'shell/menu_about');
  await press(page, 'Enter');
  await waitForGolden(page, 'rules/first_page');
  await press(page, 'Enter');
  await waitForGolden(page, 'rules/second_page');
  await press(page, 'Escape');
  await waitForGolden(page, 'rules/closing_prompt');
  await press(page, 'KeyQ');
  const menu = await waitForCanvas(page, 'the menu again', p => p.height === 480 && highlightedItem(p) === 0);
  assert(sameOutside(menu, golden('shell/menu_game'), [[0, 20, 639, 94]]), 'the menu is not the desktop one');
});

test('Exit ends the program on the page, and Start again starts it afresh', async ({ context, server }) => {
  const page = await openGame(context, server);
  await press(page, 'ArrowUp');
  await waitForGolden(page, 'shell/menu_exit');
  await press(page, 'Enter');
  await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
  assert(await attributeOf(page, 'body', 'data-exit-code') === '0', 'exit code is not 0');
  assert(await isVisible(page, '#ended'), 'the end is not shown');
  assert(!(await isVisible(page, '#screen')), 'the screen is still shown');
  assert((await textOf(page, '#ended-text')).includes('ended'), 'no end text');
  // A player who cannot see the page hears it too, after the menu's last words.
  assert((await liveWords(page)).text === 'The game has ended.', `the live region says "${(await liveWords(page)).text}"`);
  const restart = await boxOf(page, '#restart');
  assert(restart.width >= 44 && restart.height >= 44, `Start again is ${restart.width}x${restart.height}`);
  await Promise.all([page.waitForNavigation(), page.click('#restart')]);
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
});

test('a failed file operation shows its run-time error report on the page', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.evaluate(() => FS.unlink('/play/pravila.dat'));
  await pressAll(page, ['ArrowDown', 'ArrowDown']);
  await waitForGolden(page, 'shell/menu_about');
  await press(page, 'Enter');
  await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
  assert(await attributeOf(page, 'body', 'data-exit-code') === '2', 'exit code is not 2');
  const report = await textOf(page, '#console');
  assert(/^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$/m.test(report), `report: ${JSON.stringify(report)}`);
  // A place in the program, told by the browser's own stack trace.
  assert(!report.includes(' at 0000:0000.'), `report tells no place: ${JSON.stringify(report)}`);
  assert((await textOf(page, '#ended-text')).includes('exit code 2'), 'the end does not tell the exit code');
});

test('the menu is drawn before the later screens\' files come, and a key waits for them', async ({ context }) => {
  let release = null;
  const held = new Promise(resolve => { release = resolve; });
  const own = await serve(webDir, { hold: name => (name.startsWith('/later/') ? held : null) });
  try {
    const page = await openGame(context, own);
    await waitForGolden(page, 'shell/menu_game');
    await press(page, 'ArrowDown');
    await new Promise(resolve => setTimeout(resolve, 300));
    assert(differingPixels(await readCanvas(page), golden('shell/menu_game')) === 0, 'a key was taken before the files came');
    release();
    await waitForGolden(page, 'shell/menu_best_players');
    // Drawn in a font that came later.
    await press(page, 'Enter');
    await waitForGolden(page, 'results/best_players_full');
  } finally {
    release();
    await own.close();
  }
});

test('a stored table that cannot be read stops the game at the start, and the page says it has ended', async ({ context, server }) => {
  const page = await openGame(context, server);
  // What a broken storage could hold: a folder where the table should be.
  await page.evaluate(() => new Promise((resolve, reject) => {
    FS.unlink('/play/rezult.dat');
    FS.mkdir('/play/rezult.dat');
    FS.syncfs(false, error => (error ? reject(error) : resolve()));
  }));
  await page.reload();
  await page.waitForSelector('body[data-state=ended]', { timeout: 15000 });
  // Nothing of the start-up that follows the first screen takes the end back.
  await new Promise(resolve => setTimeout(resolve, 500));
  assert(await attributeOf(page, 'body', 'data-state') === 'ended', 'the page no longer says the game has ended');
  assert(await attributeOf(page, 'body', 'data-exit-code') !== '0', 'the stop ended with exit code 0');
  assert(/^Runtime error \d{3} at /m.test(await textOf(page, '#console')), 'no run-time error report');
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
  await press(page, 'KeyX');
  // A Cyrillic letter is code page 866 0x96 here, outside the "!" to "y" the name takes, so
  // it is passed over as on the desktop.
  await pressAll(page, ['Shift+KeyW', 'KeyE']);
  // The Russian layout's key, as the browser reports it; the test keyboard has no such key.
  await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Ц', code: 'KeyW' })));
  await pressAll(page, ['KeyB', 'Enter']);
  await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
  const stored = await page.evaluate(() => Array.from(FS.readFile('/play/rezult.dat')));
  const text = Buffer.from(stored).toString('latin1');
  assert(text === shippedTableWith('Web', arrows.length), `table: ${JSON.stringify(text)}`);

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

test('a first save made in the millisecond the table was seeded is stored all the same', async ({ newContext, server }) => {
  // The page's clock stands still, so the seeding of the table and the first save share their
  // time, as they can when the save follows at once.
  const context = await newContext({ init: () => { const now = Date.now(); Date.now = () => now; } });
  const page = await openGame(context, server);
  const slides = await winToTheName(page);
  await typeName(page, ['Shift+KeyS']);
  await press(page, 'Enter');
  await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
  const stored = await storedTable(page);
  assert(stored === shippedTableWith('S', slides), `table: ${JSON.stringify(stored)}`);
  await page.reload();
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  await waitForGolden(page, 'shell/menu_game');
  const reloaded = await storedTable(page);
  assert(reloaded === stored, `the record was not stored: ${JSON.stringify(reloaded)}`);
});

// Wins the game a page shows and ends its victory screen, so that the name is asked for;
// returns the number of slides.
async function winToTheName(page) {
  // A tab behind another has its timers slowed down, the game's delays with them.
  await page.bringToFront();
  const { board } = await startGame(page);
  const arrows = solve(board);
  for (const arrow of arrows) await pressAll(page, [arrow, 'Space']);
  const victory = golden('puzzle/victory');
  await waitForCanvas(page, 'the victory screen', p => sameOutside(p, victory, [[140, 140, 249, 210]]), 30000);
  await press(page, 'KeyX');
  // The name screen: its green frame on black.
  await waitForCanvas(page, 'the name screen', p => p.colorAt(100, 250) === 0x55ff55 && p.colorAt(300, 200) === 0);
  return arrows.length;
}

// Types a name on the name screen and waits until its last character is drawn.
async function typeName(page, keys) {
  const before = await readCanvas(page);
  await pressAll(page, keys);
  const x = 40 * keys.length + 80;
  const drawn = p => {
    for (let y = 230; y < 285; ++y) for (let dx = 0; dx < 40; ++dx) if (p.colorAt(x + dx, y) !== before.colorAt(x + dx, y)) return true;
    return false;
  };
  await waitForCanvas(page, 'the typed name', drawn);
}

// The shipped table with records put in by the placement rule, one after the other, as file
// bytes.
function shippedTableWithRecords(records) {
  const rows = readFileSync(path.join(sourceDir, 'data/rezult.dat'), 'latin1').split('\r\n').slice(0, 10);
  for (const { name, count } of records) {
    const place = [1, 3, 5, 7, 9].findIndex(i => Number(rows[i]) > count);
    if (place >= 0) rows.splice(2 * place, 0, name, String(count));
  }
  return rows.slice(0, 10).map(row => row + '\r\n').join('');
}

for (const way of ['closed', 'hidden, then closed']) {
  test(`a name typed when the tab is ${way} is among the best players at the next visit`, async ({ context, server }) => {
    const page = await openGame(context, server);
    const count = await winToTheName(page);
    await typeName(page, ['Shift+KeyG', 'KeyO', 'KeyN', 'KeyE']);
    if (way === 'closed') {
      await page.close();
    } else {
      // As a phone does with a tab in the background: hidden, and maybe ended later without
      // a word. The record is in the storage from the moment the tab is hidden.
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const probe = await context.newPage();
      await probe.goto(server.url + 'fifteen.css');
      const kept = await probe.evaluate(() => Object.keys(localStorage).map(key => localStorage.getItem(key)));
      assert(kept.length === 1 && JSON.parse(kept[0]).name === 'Gone', `kept: ${kept}`);
      await probe.close();
      await page.close();
    }
    const next = await openGame(context, server);
    const expected = shippedTableWithRecords([{ name: 'Gone', count }]);
    const text = await storedTable(next);
    assert(text === expected, `table: ${JSON.stringify(text)}`);
    const kept = await next.evaluate(() => Object.keys(localStorage).filter(key => key.startsWith('fifteen unsaved')));
    assert(kept.length === 0, `records still kept: ${kept}`);
    await pressAll(next, ['ArrowDown', 'Enter']);
    const shown = await waitForSteadyCanvas(next, 'the best players', p => highlightedItem(p) === -1);
    assert(differingPixels(shown, golden('results/best_players_full')) > 0, 'the record is not shown');
    // A third visit finds the same table: the record was saved once.
    const third = await openGame(context, server);
    assert(await storedTable(third) === expected, 'the record was saved again');
  });
}

test('kept records are read as untrusted: what is no record of the game is dropped unsaved', async ({ context, server }) => {
  const probe = await context.newPage();
  await probe.goto(server.url + 'fifteen.css');
  await probe.evaluate(() => {
    // A count that is no number would read as 0 and take the first place.
    localStorage.setItem('fifteen unsaved record gone1', JSON.stringify({ name: 'Eve', steps: '3 and more' }));
    localStorage.setItem('fifteen unsaved record gone2', JSON.stringify({ name: 'Longer than ten', steps: '3' }));
    localStorage.setItem('fifteen unsaved record gone3', JSON.stringify({ name: 'Zed z', steps: '3' }));
    localStorage.setItem('fifteen unsaved record gone4', JSON.stringify({ name: 'Ann', steps: '0' }));
    localStorage.setItem('fifteen unsaved record gone5', '{not json');
    localStorage.setItem('fifteen unsaved record gone6', JSON.stringify({ name: 7, steps: '4' }));
    localStorage.setItem('another key', 'left alone');
  });
  await probe.close();
  const page = await openGame(context, server);
  assert(await storedTable(page) === shippedTableWithRecords([]), `table: ${JSON.stringify(await storedTable(page))}`);
  const keys = await page.evaluate(() => Object.keys(localStorage).sort());
  assert(keys.join() === 'another key', `keys: ${keys}`);
});

test('a name typed in a hidden tab that comes back is saved once, as finished', async ({ context, server }) => {
  const page = await openGame(context, server);
  const count = await winToTheName(page);
  await typeName(page, ['Shift+KeyH']);
  const setVisibility = state => page.evaluate(value => {
    Object.defineProperty(document, 'visibilityState', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await setVisibility('hidden');
  // Another tab opened meanwhile leaves the record of a living tab alone.
  const other = await openGame(context, server);
  assert(await storedTable(other) === shippedTableWithRecords([]), 'the living tab\'s record was taken');
  await setVisibility('visible');
  await pressAll(page, ['KeyI', 'Enter']);
  await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
  const expected = shippedTableWithRecords([{ name: 'Hi', count }]);
  assert(await storedTable(page) === expected, `table: ${JSON.stringify(await storedTable(page))}`);
  await other.close();
  const next = await openGame(context, server);
  assert(await storedTable(next) === expected, 'the record was saved twice');
});

test('two tabs that both win keep both records', async ({ context, server }) => {
  const first = await openGame(context, server);
  const second = await openGame(context, server);
  // Both read the shipped table at start-up; both are won before either saves.
  const firstCount = await winToTheName(first);
  const secondCount = await winToTheName(second);
  await first.bringToFront();
  await pressAll(first, ['Shift+KeyA', 'Enter']);
  await waitForCanvas(first, 'the first tab\'s menu', p => highlightedItem(p) === 0);
  await second.bringToFront();
  await pressAll(second, ['Shift+KeyB', 'Enter']);
  await waitForCanvas(second, 'the second tab\'s menu', p => highlightedItem(p) === 0);
  const expected = shippedTableWithRecords([{ name: 'A', count: firstCount }, { name: 'B', count: secondCount }]);
  const text = await storedTable(second);
  assert(text === expected, `table: ${JSON.stringify(text)}`);
  // The second tab shows the merged table, and a new visit finds it stored.
  const next = await openGame(context, server);
  assert(await storedTable(next) === expected, 'the merged table was not stored');
});

test('a save that fails ends the game with its report and gives back the lock the tabs share', async ({ context, server }) => {
  const page = await openGame(context, server);
  await winToTheName(page);
  // The new table cannot take the place of the old one: the storage is full.
  await page.evaluate(() => {
    FS.rename = () => {
      throw new FS.ErrnoError(28);
    };
  });
  await pressAll(page, ['Shift+KeyF', 'Enter']);
  await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
  assert(await attributeOf(page, 'body', 'data-exit-code') !== '0', 'the failed save ended with exit code 0');
  assert(/^Runtime error \d{3} at /m.test(await textOf(page, '#console')), 'no run-time error report');
  const held = await page.evaluate(async () => (await navigator.locks.query()).held.map(lock => lock.name));
  assert(!held.includes('fifteen play folder'), `the lock is still held: ${JSON.stringify(held)}`);
});

// ---- The stored table where players are: every answer of the server late ----

// Reloads of a page with a stored record, every answer `delayMs` late as on a real network
// (from the second visit on through the service worker's fetches): the record is read back
// each time, and a game won after them is saved beside it. FIFTEEN_WEB_RELOADS asks for more
// reloads than the test command makes.
const RELOADS = Number(process.env.FIFTEEN_WEB_RELOADS ?? 4);
for (const delayMs of [30, 150]) {
  test(`a stored record is read back at each of ${RELOADS} reloads with every answer ${delayMs} ms late, and a later win is saved`, async ({ context }) => {
    const own = await serve(webDir, { delayMs });
    try {
      const page = await openGame(context, own);
      const stored = shippedTableWithRecords([{ name: 'Kept', count: 9 }]);
      await storeTable(page, stored);
      const misses = [];
      for (let reload = 1; reload <= RELOADS; ++reload) {
        await page.reload();
        await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
        const table = await storedTable(page);
        const report = await textOf(page, '#console');
        if (table !== stored || report !== '') misses.push(`reload ${reload}: ${JSON.stringify(report || table)}`);
      }
      assert(misses.length === 0, `the record was not read back at ${misses.length} of ${RELOADS} reloads: ${misses.join('; ')}`);
      await waitForGolden(page, 'shell/menu_game');
      const slides = await winToTheName(page);
      await typeName(page, ['Shift+KeyL']);
      await press(page, 'Enter');
      await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
      const expected = shippedTableWithRecords([{ name: 'Kept', count: 9 }, { name: 'L', count: slides }]);
      assert(await storedTable(page) === expected, `table: ${JSON.stringify(await storedTable(page))}`);
      await page.reload();
      await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
      assert(await storedTable(page) === expected, `stored: ${JSON.stringify(await storedTable(page))}`);
    } finally {
      await own.close();
    }
  });
}

// Faults of the browser's storage, made in the page before its scripts run.
const STORAGE_FAULTS = [
  {
    way: 'the stored folder cannot be read',
    fault: () => {
      IDBIndex.prototype.openKeyCursor = () => {
        throw new DOMException('the read fails', 'UnknownError');
      };
    },
  },
  {
    way: 'the storage is full',
    fault: () => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('the storage is full', 'QuotaExceededError');
      };
    },
  },
];
for (const { way, fault } of STORAGE_FAULTS) {
  test(`when ${way}, a save ends the game with its report, the stored table stays, and the next visit saves the record`, async ({ context, server }) => {
    const page = await openGame(context, server);
    await storeTable(page, shippedTableWithRecords([{ name: 'Kept', count: 9 }]));
    await page.evaluateOnNewDocument(fault);
    await page.reload();
    await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
    await waitForGolden(page, 'shell/menu_game');
    const slides = await winToTheName(page);
    await typeName(page, ['Shift+KeyU']);
    await press(page, 'Enter');
    await page.waitForSelector('body[data-state=ended]', { timeout: 10000 });
    const report = await textOf(page, '#console');
    assert(/^Runtime error \d{3} at /m.test(report) && /^The results could not be stored: .*kept/m.test(report), `report: ${JSON.stringify(report)}`);
    assert(await attributeOf(page, 'body', 'data-exit-code') !== '0', 'the failed save ended with exit code 0');
    const next = await openGame(context, server);
    const expected = shippedTableWithRecords([{ name: 'Kept', count: 9 }, { name: 'U', count: slides }]);
    assert(await storedTable(next) === expected, `table: ${JSON.stringify(await storedTable(next))}`);
    const kept = await next.evaluate(() => Object.keys(localStorage).filter(key => key.startsWith('fifteen unsaved')));
    assert(kept.length === 0, `records still kept: ${kept}`);
  });
}

test('a stored folder whose first read fails is saved into once a save has read it', async ({ context, server }) => {
  const page = await openGame(context, server);
  await storeTable(page, shippedTableWithRecords([{ name: 'Kept', count: 9 }]));
  await page.evaluateOnNewDocument(() => {
    const read = IDBIndex.prototype.openKeyCursor;
    IDBIndex.prototype.openKeyCursor = function (...args) {
      IDBIndex.prototype.openKeyCursor = read;
      throw new DOMException('the read fails once', 'UnknownError');
    };
  });
  await page.reload();
  await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
  assert(/^The stored results could not be read: /m.test(await textOf(page, '#console')), 'the failed read is not reported');
  const slides = await winToTheName(page);
  await typeName(page, ['Shift+KeyT']);
  await press(page, 'Enter');
  await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
  const expected = shippedTableWithRecords([{ name: 'Kept', count: 9 }, { name: 'T', count: slides }]);
  assert(await storedTable(page) === expected, `table: ${JSON.stringify(await storedTable(page))}`);
  const next = await openGame(context, server);
  assert(await storedTable(next) === expected, `stored: ${JSON.stringify(await storedTable(next))}`);
});

// ---- Words for a player who cannot see the screen ----

// The live region's newest words: those said after others join them, a new text replaces them.
async function liveWords(page) {
  return page.evaluate(() => {
    const words = document.getElementById('spoken').lastElementChild;
    return words ? { text: words.textContent, language: words.lang } : { text: '', language: '' };
  });
}

// Waits for the live region to hold words that match `pattern` whole; gives the match.
async function hear(page, pattern, timeoutMs = 10000) {
  const wanted = new RegExp('^(?:' + pattern.source + ')$');
  const deadline = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await liveWords(page);
    const match = wanted.exec(last.text);
    if (match) return match;
    if (Date.now() > deadline) throw new Error(`never heard /${pattern.source}/; the live region says "${last.text}"`);
    await new Promise(resolve => setTimeout(resolve, 10));
  }
}

// "Row 1: 1, 2, 3, 4. Row 2: ..." into the board in reading order, 0 the empty cell.
function boardFromWords(text) {
  const board = [];
  for (const row of text.matchAll(/Row [1-4]: (\w+), (\w+), (\w+), (\w+)\./g)) {
    for (const tile of row.slice(1)) board.push(tile === 'empty' ? 0 : Number(tile));
  }
  assert(board.length === 16, `the board was not heard whole: ${text}`);
  return board;
}

test('the game area is an application with a name, its words in a polite live region', async ({ context, server }) => {
  const page = await openGame(context, server);
  const canvas = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const region = document.getElementById('spoken');
    const box = region.getBoundingClientRect();
    return {
      role: screen.getAttribute('role'), name: screen.getAttribute('aria-label'), live: region.getAttribute('aria-live'),
      atomic: region.getAttribute('aria-atomic'), width: box.width, height: box.height,
    };
  });
  assert(canvas.role === 'application', `the screen's role is ${canvas.role}`);
  assert(/F1 says the whole screen/.test(canvas.name), `the screen is named "${canvas.name}"`);
  assert(canvas.live === 'polite' && canvas.atomic === 'false', 'the words are no polite live region of additions');
  assert(canvas.width <= 1 && canvas.height <= 1, 'the live region is seen on the page');
  await hear(page, /MENU\. Game, 1 of 4\. F1 reads the whole screen\./);
  await press(page, 'F1');
  await hear(page, /MENU\. Game\. Best players\. About this game\. Exit\. Game, 1 of 4\./);
  // F1 again says the same words, and is still a change of the region: new words in it.
  await page.evaluate(() => { window.wordsBefore = document.getElementById('spoken').lastElementChild; });
  await press(page, 'F1');
  await waitUntil('the words said again', () =>
    page.evaluate(() => document.getElementById('spoken').lastElementChild !== window.wordsBefore));
  // The rules are Russian, and their words say so.
  await pressAll(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  const rules = await hear(page, /ИГРА "ПЯТНАШКИ"\n[^]*/);
  assert((await liveWords(page)).language === 'ru', 'the rules page is not marked Russian');
  assert(rules[0].split('\n').length === 24, 'a rules page should be said in its 24 lines');
  await press(page, 'Escape');
  await hear(page, /Нажмите любую клавишу для выхода в меню/);
  await press(page, 'Enter');
  await hear(page, /MENU\. Game, 1 of 4\./);
  assert((await liveWords(page)).language === 'en', 'the menu is not marked English');
  await waitForGolden(page, 'shell/menu_game');
});

test('a game is won by ear: the board read with F1, the count and the name heard', async ({ context, server }) => {
  const page = await openGame(context, server);
  await press(page, 'Enter');
  await hear(page, /Number steps 0\. Cursor: empty, row 4, column 4\./);
  await press(page, 'F1');
  const whole = await hear(page, /Number steps 0\. Cursor: empty, row 4, column 4\. (Row 1: .*)/);
  const board = boardFromWords(whole[1]);
  const arrows = solve(board);
  for (let i = 0; i < arrows.length; ++i) {
    await pressAll(page, [arrows[i], 'Space']);
    await hear(page, new RegExp(`\\d+ slid \\w+ to row \\d, column \\d\\. Number steps ${i + 1}\\. Cursor: empty, row \\d, column \\d\\.`));
  }
  const won = await hear(page, /You are win! You made (\d+) steps\./, 30000);
  assert(Number(won[1]) === arrows.length, `heard ${won[1]} steps, slid ${arrows.length}`);
  await press(page, 'Enter');
  await hear(page, /Please, enter your name :/);
  await pressAll(page, ['Shift+KeyE', 'KeyA', 'KeyR']);
  await hear(page, /r/);
  await press(page, 'F1');
  await hear(page, /Please, enter your name : Ear/);
  await press(page, 'Enter');
  // The saved record is heard whole: the menu's words join it.
  await hear(page, /MENU\. Game, 1 of 4\./);
  const heard = await page.evaluate(() => [...document.getElementById('spoken').children].map(words => words.textContent));
  assert(/^Saved: Ear, place \d\.$/.test(heard[0]) && heard.length === 2, `heard at the end: ${JSON.stringify(heard)}`);
  await pressAll(page, ['ArrowDown', 'Enter']);
  const best = await hear(page, /Best players are: .*/);
  assert(best[0].includes(` Ear ${arrows.length}.`), `the record is not among the best players: ${best[0]}`);
});

test('Speak says the words aloud in their language, F1 too, until it is turned off', async ({ newContext, server }) => {
  const context = await newContext({
    init: () => {
      window.utterances = [];
      speechSynthesis.speak = utterance => window.utterances.push([utterance.text, utterance.lang]);
      speechSynthesis.getVoices = () => [{ name: 'stand-in', lang: 'en' }];
    },
  });
  const page = await openGame(context, server);
  await hear(page, /MENU\. Game, 1 of 4\. F1 reads the whole screen\./);
  assert((await page.evaluate(() => window.utterances.length)) === 0, 'words were spoken before Speak was on');
  await page.click('#speak');
  assert((await attributeOf(page, '#speak', 'aria-pressed')) === 'true', 'Speak does not show that it is on');
  // The words of the screen at once, then each change; keys still reach the game.
  await pressAll(page, ['ArrowDown', 'F1']);
  await waitUntil('three utterances', async () => (await page.evaluate(() => window.utterances.length)) >= 3);
  const said = await page.evaluate(() => window.utterances);
  assert(JSON.stringify(said.slice(0, 3)) === JSON.stringify([
    ['MENU. Game, 1 of 4. F1 reads the whole screen.', 'en'], ['Best players, 2 of 4', 'en'],
    ['MENU. Game. Best players. About this game. Exit. Best players, 2 of 4.', 'en'],
  ]), `spoken: ${JSON.stringify(said)}`);
  await page.click('#speak');
  await press(page, 'ArrowDown');
  await hear(page, /About this game, 3 of 4/);
  assert((await page.evaluate(() => window.utterances.length)) === 3, 'words were spoken after Speak was off');
  await waitForGolden(page, 'shell/menu_about');
});

// The browser's own speech, not a stand-in: where it has no voices (Chromium without its
// speech-dispatcher flag), every utterance fails, and Speak must say so rather than stay on
// in silence; where it has some, Speak stays on.
test('Speak with the browser\'s real speech stays on where it can speak, and says where it cannot', async ({ context, server }) => {
  const page = await openGame(context, server);
  await hear(page, /MENU\. Game, 1 of 4\. F1 reads the whole screen\./);
  await page.click('#speak');
  // Long enough for the voices to be listed or the first utterance to fail.
  await new Promise(resolve => setTimeout(resolve, 2500));
  const voices = await page.evaluate(() => speechSynthesis.getVoices().length);
  const cannot = 'This browser cannot speak here: use a screen reader, or turn on the browser\'s speech.';
  if (voices > 0) {
    assert((await attributeOf(page, '#speak', 'aria-pressed')) === 'true', `Speak turned itself off with ${voices} voices`);
    assert((await textOf(page, '#status')) !== cannot, 'a browser with voices was said to be unable to speak');
  } else {
    await waitUntil('Speak off', async () => (await attributeOf(page, '#speak', 'aria-pressed')) === 'false');
    assert((await textOf(page, '#status')) === cannot, `the status line says "${await textOf(page, '#status')}"`);
    assert((await liveWords(page)).text === cannot, `the live region says "${(await liveWords(page)).text}"`);
  }
  // The keys are the game's still.
  await press(page, 'ArrowDown');
  await hear(page, /Best players, 2 of 4/);
});

// The stand-in speech service (tests/support/fake_speech_service.h) as a program: the address
// it listens at, and the texts it has been given so far.
async function startSpeechStandIn() {
  const standIn = spawn(process.env.FIFTEEN_SPEECH_STAND_IN, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const said = [];
  const lines = createInterface({ input: standIn.stdout });
  const address = await new Promise((resolve, reject) => {
    standIn.on('error', reject);
    lines.once('line', resolve);
  });
  lines.on('line', line => said.push(JSON.parse(line)));
  return { address, said, stop: () => standIn.stdin.end() };
}

// The browser's real speech, over speech-dispatcher's protocol to the stand-in: Firefox speaks
// through it as it is, Chromium with its flag.
test('Speak says the words through the browser\'s real speech, in their language', async ({ server, browserName }) => {
  if (!process.env.FIFTEEN_SPEECH_STAND_IN) {
    console.log('      (no FIFTEEN_SPEECH_STAND_IN: the browser\'s real speech is not tried)');
    return;
  }
  skipUnlessSpeechDispatcher(browserName);
  const speech = await startSpeechStandIn();
  const browser = await launch(browserName, { speechAddress: speech.address });
  try {
    const page = await openGame(await browser.createBrowserContext(), server);
    await page.click('#speak');
    await pressAll(page, ['ArrowDown', 'F1']);
    const wanted = [
      { text: 'MENU. Game, 1 of 4. F1 reads the whole screen.', language: 'en' },
      { text: 'Best players, 2 of 4', language: 'en' },
      { text: 'MENU. Game. Best players. About this game. Exit. Best players, 2 of 4.', language: 'en' },
    ];
    await waitUntil('the three texts said', () => speech.said.length >= 3);
    assert(JSON.stringify(speech.said.slice(0, 3)) === JSON.stringify(wanted), `said: ${JSON.stringify(speech.said)}`);
    // Longer than the page waits for voices: a browser that speaks keeps Speak on.
    await new Promise(resolve => setTimeout(resolve, 2500));
    assert((await attributeOf(page, '#speak', 'aria-pressed')) === 'true', 'Speak turned itself off in a browser that speaks');
  } finally {
    await browser.close();
    speech.stop();
  }
});

test('the screen is shown at a whole scale with crisp pixels, the text mode too', async ({ newContext, server }) => {
  const context = await newContext({ viewport: { width: 1400, height: 1100 } });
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
    assert(!(await isVisible(page, '#shrunk')), 'the screen is averaged at a whole scale');
    await pressAll(page, ['ArrowDown', 'ArrowDown', 'Enter']);
    await waitForGolden(page, 'rules/first_page');
    shown = await size();
    assert(shown.width === 1280 && shown.height === 800, `text mode shown at ${shown.width}x${shown.height}`);
    await page.setViewport({ width: 700, height: 560 });
    await waitForFunction(page, () => document.getElementById('screen').getBoundingClientRect().width === 640);
    assert(await isVisible(page, '#fullscreen'), 'no fullscreen button');
    const button = await boxOf(page, '#fullscreen');
    assert(button.width >= 44 && button.height >= 44, `the fullscreen button is ${button.width}x${button.height}`);
  } finally {
    await context.close();
  }
});

// The picture pixels whose centres lie in each pixel of a picture shrunk to `width` x `height`.
function coveredPixels(picture, width, height, tx, ty) {
  const first = (t, step) => Math.ceil(t * step - 0.5);
  const sx = picture.width / width;
  const sy = picture.height / height;
  const colors = new Set();
  for (let y = first(ty, sy); y < first(ty + 1, sy); ++y) for (let x = first(tx, sx); x < first(tx + 1, sx); ++x) colors.add(picture.colorAt(x, y));
  return colors;
}

test('below one device pixel per picture pixel the screen is averaged, and every stroke of the menu shows', async ({ newContext, server }) => {
  const context = await newContext({ viewport: { width: 447, height: 700, deviceScaleFactor: 1 } });
  try {
    const page = await openGame(context, server);
    await waitForFunction(page, () => !document.getElementById('shrunk').hidden);
    const menu = golden('shell/menu_game');
    const shrunk = await waitForCanvas(page, 'the averaged menu', p => p.width > 1, 10000, 'shrunk');
    const box = await boxOf(page, '#shrunk');
    assert(shrunk.width < 640 && Math.abs(box.width - shrunk.width) < 1, `averaged at ${shrunk.width}, shown at ${box.width}`);
    // Where a device pixel covers picture pixels of more than one colour, it is a blend of them
    // and none of them alone: nothing under it was dropped, as the nearest pixel would drop it.
    const dropped = [];
    for (let y = 0; y < shrunk.height; ++y) {
      for (let x = 0; x < shrunk.width; ++x) {
        const covered = coveredPixels(menu, shrunk.width, shrunk.height, x, y);
        if (covered.size > 1 && covered.has(shrunk.colorAt(x, y))) dropped.push(`${x},${y}`);
      }
    }
    assert(dropped.length === 0, `${dropped.length} device pixels show one colour of several: ${dropped.slice(0, 8)}`);
    // Still the screen's canvas that takes the keys, pixel for pixel the golden picture.
    await press(page, 'ArrowDown');
    await waitForGolden(page, 'shell/menu_best_players');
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
  await pressAll(page, ['ArrowLeft', 'ArrowRight', 'Space', 'PageDown', 'Home']);
  const seen = await page.evaluate(() => window.seenKeys);
  for (const [key, prevented] of seen) {
    if (key !== 'Shift') assert(prevented, `${key} was left to the browser`);
  }
  assert(seen.length >= 5, `only ${seen.length} keys were seen`);
  await page.evaluate(() => { window.seenKeys = []; });
  await pressAll(page, ['F12', 'Control+Shift+KeyI']);
  const browserKeys = await page.evaluate(() => window.seenKeys.filter(([key]) => key === 'F12' || key === 'I'));
  assert(browserKeys.every(([, prevented]) => !prevented), 'a browser key was taken by the game');
  await waitForGolden(page, 'shell/menu_game');
});

test('Alt+Enter toggles fullscreen and does not reach the program', async ({ context, server }) => {
  const page = await openGame(context, server);
  await press(page, 'Alt+Enter');
  await waitForFunction(page, () => document.fullscreenElement === document.getElementById('game'));
  await press(page, 'Alt+Enter');
  await waitForFunction(page, () => document.fullscreenElement === null);
  await page.click('#fullscreen');
  await waitForFunction(page, () => document.fullscreenElement === document.getElementById('game'));
  // Enter alone would have started a game.
  await waitForGolden(page, 'shell/menu_game');
  await press(page, 'ArrowDown');
  await waitForGolden(page, 'shell/menu_best_players');
});

test('Tab leaves the screen for the page\'s buttons, which then have the keys, and comes back', async ({ context, server }) => {
  const page = await openGame(context, server);
  const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', e => window.seenKeys.push([e.key, e.defaultPrevented]));
  });
  await press(page, 'Tab');
  assert(await focused() === 'fullscreen', `Tab went to ${await focused()}`);
  // On the button the keys are the browser's: the menu does not move, Enter presses it.
  await pressAll(page, ['ArrowDown', 'Enter']);
  await waitForFunction(page, () => document.fullscreenElement === document.getElementById('game'));
  const seen = await page.evaluate(() => window.seenKeys);
  assert(seen.every(([, prevented]) => !prevented), `keys taken by the game: ${JSON.stringify(seen)}`);
  await waitForGolden(page, 'shell/menu_game');
  // The button gives the keys back to the screen.
  assert(await focused() === 'screen', `after the button the focus is on ${await focused()}`);
  await press(page, 'ArrowDown');
  await waitForGolden(page, 'shell/menu_best_players');
  await pressAll(page, ['Tab', 'Shift+Tab']);
  assert(await focused() === 'screen', `Shift+Tab went to ${await focused()}`);
  await press(page, 'ArrowDown');
  await waitForGolden(page, 'shell/menu_about');
  // Round and round: past the last button Tab comes back to the screen, never to the page
  // itself, and Shift+Tab on the screen goes to the last button.
  const round = [];
  for (let i = 0; i < 3; ++i) {
    await press(page, 'Tab');
    round.push(await focused());
  }
  assert(JSON.stringify(round) === JSON.stringify(['fullscreen', 'speak', 'screen']), `Tab went round ${JSON.stringify(round)}`);
  await press(page, 'Shift+Tab');
  assert(await focused() === 'speak', `Shift+Tab from the screen went to ${await focused()}`);
  // F1 on a button is the game's: it says the whole screen, and the keys are the screen's again.
  await press(page, 'F1');
  await hear(page, /MENU\. Game\. Best players\. About this game\. Exit\. About this game, 3 of 4\./);
  assert(await focused() === 'screen', `after F1 the focus is on ${await focused()}`);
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
  await press(page, 'ArrowDown');
  await waitForGolden(page, 'shell/menu_best_players');
});

// Phones and other devices without a keyboard: touch emulated in phone-sized views.
const PHONES = [
  { name: 'portrait', viewport: { width: 390, height: 844 } },
  { name: 'landscape', viewport: { width: 844, height: 390 } },
  { name: 'narrow', viewport: { width: 320, height: 568 } },
];

function phoneContext(newContext, viewport) {
  return newContext({ viewport: { ...viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3 } });
}

// Runs `fn` with a page of the game opened in a context of its own, closed afterwards.
async function withPhone(newContext, server, viewport, fn) {
  const context = await phoneContext(newContext, viewport);
  try {
    return await fn(await openGame(context, server), context);
  } finally {
    await context.close();
  }
}

// Where a point of the picture is on the page, in CSS pixels.
async function pagePoint(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (px + 0.5) * box.width / canvas.width, y: box.top + (py + 0.5) * box.height / canvas.height };
  }, [x, y]);
}

async function boxOf(page, selector) {
  return page.evaluate(s => document.querySelector(s).getBoundingClientRect().toJSON(), selector);
}

async function tapAt(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

// The middle of a menu item's bar and of a board cell, in picture pixels.
const menuItemPoint = item => [320, 170 + 70 * item];
const cellPoint = cell => [(cell % 4) * TILE_STEP + 197, Math.floor(cell / 4) * TILE_STEP + 137];

// The boxes of the screen and of the page's controls, and how far the page scrolls.
function pageLayout(page) {
  return page.evaluate(() => {
    const box = id => {
      const element = document.getElementById(id);
      const r = element.getBoundingClientRect();
      const shown = !element.closest('[hidden]') && r.width > 0;
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height, shown };
    };
    return {
      viewport: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      picture: { width: document.getElementById('screen').width, height: document.getElementById('screen').height },
      screen: box('screen'), area: box('area'), bar: box('bar'),
      buttons: ['key-escape', 'key-enter', 'fullscreen', 'speak'].map(id => ({ id, ...box(id) })),
    };
  });
}

function assertWholeScreenInView(layout, what) {
  const { viewport, screen, area } = layout;
  const inView = r => r.left >= 0 && r.top >= 0 && r.right <= viewport.width + 0.5 && r.bottom <= viewport.height + 0.5;
  assert(inView(screen), `${what}: the screen ${JSON.stringify(screen)} is not inside ${JSON.stringify(viewport)}`);
  assert(Math.abs(screen.left - (viewport.width - screen.right)) <= 1, `${what}: the screen is not centred`);
  // The screen area and the bar under it stand in the middle of the page, top to bottom.
  assert(Math.abs(area.top - (viewport.height - layout.bar.bottom)) <= 1,
    `${what}: the screen and its bar are not centred from top to bottom`);
  assert(Math.abs(screen.width / screen.height - layout.picture.width / layout.picture.height) < 0.01,
    `${what}: the picture is shown out of proportion (${screen.width}x${screen.height})`);
  assert(screen.left >= area.left - 0.5 && screen.right <= area.right + 0.5 && screen.top >= area.top - 0.5 &&
    screen.bottom <= area.bottom + 0.5, `${what}: the picture leaves the screen area`);
  assert(layout.scroll.width <= viewport.width && layout.scroll.height <= viewport.height, `${what}: the page scrolls`);
  for (const button of layout.buttons) {
    assert(button.shown && inView(button), `${what}: ${button.id} is not in view`);
  }
  for (const button of layout.buttons) {
    assert(button.width >= 44 && button.height >= 44, `${what}: ${button.id} is ${button.width}x${button.height}`);
  }
}

test('a phone shows the whole screen and the touch keys, upright and turned, the text mode too', async ({ newContext, server }) => {
  for (const phone of PHONES) {
    await withPhone(newContext, server, phone.viewport, async page => {
      assertWholeScreenInView(await pageLayout(page), phone.name);
      // Turned: the screen is fitted afresh.
      const turned = { width: phone.viewport.height, height: phone.viewport.width };
      await page.setViewport({ ...page.viewport(), ...turned });
      await waitForFunction(page, ([w, h]) => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return box.right <= w && box.bottom <= h && box.width > 0;
      }, [turned.width, turned.height]);
      assertWholeScreenInView(await pageLayout(page), phone.name + ' turned');
      await pressAll(page, ['ArrowDown', 'ArrowDown', 'Enter']);
      await waitForGolden(page, 'rules/first_page');
      assertWholeScreenInView(await pageLayout(page), phone.name + ' turned, text mode');
    });
  }
});

test('gestures on the screen are the game\'s: no scrolling, zooming, selecting or context menu', async ({ newContext, server }) => {
  await withPhone(newContext, server, PHONES[0].viewport, async page => {
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const style = getComputedStyle(canvas);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      return { touchAction: style.touchAction, userSelect: style.userSelect, menuPrevented: menu.defaultPrevented };
    });
    assert(seen.touchAction === 'none', `touch-action is ${seen.touchAction}`);
    assert(seen.userSelect === 'none', `user-select is ${seen.userSelect}`);
    assert(seen.menuPrevented, 'the context menu is left to the browser');
    // A touch on the screen is kept from the browser (no text selection, no mouse clicks made
    // up from it); the program had it.
    await page.evaluate(() => {
      window.touchesKept = [];
      window.addEventListener('pointerdown', event => window.touchesKept.push(event.defaultPrevented));
    });
    await tapAt(page, ...menuItemPoint(1));
    await waitForGolden(page, 'results/best_players_full');
    assert((await page.evaluate(() => window.touchesKept)).join() === 'true', 'the touch was left to the browser');
  });
});

test('the touch keys Esc and Enter open and close the pause box', async ({ newContext, server }) => {
  await withPhone(newContext, server, PHONES[0].viewport, async page => {
    await page.tap('#key-enter');
    const setup = golden('puzzle/game_setup');
    const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
    await page.tap('#key-escape');
    await waitForGolden(page, 'puzzle/pause_continue');
    await page.tap('#key-enter');
    await waitForCanvas(page, 'the game screen restored', p => differingPixels(p, screen) === 0);
  });
  // A desktop without touch has no need of them.
  const desktop = await newContext();
  try {
    const page = await openGame(desktop, server);
    assert(!(await isVisible(page, '#key-escape')) && !(await isVisible(page, '#key-enter')), 'touch keys on a desktop');
  } finally {
    await desktop.close();
  }
});

test('in fullscreen a phone keeps the touch keys in view, and its Esc key opens the pause box', async ({ newContext, server }) => {
  await withPhone(newContext, server, PHONES[0].viewport, async page => {
    await page.tap('#key-enter');
    const setup = golden('puzzle/game_setup');
    const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
    await page.tap('#fullscreen');
    await waitForFunction(page, () => document.fullscreenElement === document.getElementById('game'));
    assertWholeScreenInView(await pageLayout(page), 'fullscreen');
    await page.tap('#key-escape');
    await waitForGolden(page, 'puzzle/pause_continue');
    await page.tap('#key-enter');
    await waitForCanvas(page, 'the game screen restored', p => differingPixels(p, screen) === 0);
  });
});

test('a first touch where no touch screen was known shows the touch keys, and lands where it touched', async ({ context, server }) => {
  const page = await openGame(context, server);
  assert(!(await isVisible(page, '#touch-keys')), 'touch keys before any touch');
  await tapAt(page, ...menuItemPoint(1));
  await waitForGolden(page, 'results/best_players_full');
  await waitForFunction(page, () => !document.getElementById('touch-keys').hidden);
  assert(await isVisible(page, '#key-escape') && await isVisible(page, '#key-enter'), 'no touch keys after a touch');
});

// Plays a solution of the board on the screen by tapping each tile that slides.
async function playByTaps(page, board) {
  const arrows = solve(board);
  for (const cell of slidCells(board, arrows)) await tapAt(page, ...cellPoint(cell));
  const victory = golden('puzzle/victory');
  await waitForCanvas(page, 'the victory screen', p => sameOutside(p, victory, [[140, 140, 249, 210]]), 30000);
  return arrows.length;
}

// Waits until the program has the record's name screen up and asks for text.
async function waitForNameScreen(page) {
  await page.waitForSelector('body[data-text-wanted]', { timeout: 10000 });
}

// Puts `text` in the page's table and stores the folder.
function storeTable(page, text) {
  return page.evaluate(table => new Promise((resolve, reject) => {
    FS.writeFile('/play/rezult.dat', table);
    FS.syncfs(false, error => (error ? reject(error) : resolve()));
  }), text);
}

async function storedTable(page) {
  return Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/play/rezult.dat')))).toString('latin1');
}

test('a game is won by taps alone, the name given on the on-screen keyboard', async ({ newContext, server }) => {
  await withPhone(newContext, server, PHONES[0].viewport, async page => {
    await tapAt(page, ...menuItemPoint(1));
    await waitForGolden(page, 'results/best_players_full');
    await tapAt(page, 320, 240);
    await waitForCanvas(page, 'the menu again', p => highlightedItem(p) === 0);
    await tapAt(page, ...menuItemPoint(0));
    const setup = golden('puzzle/game_setup');
    const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
    const slides = await playByTaps(page, readBoard(screen));
    await tapAt(page, 320, 240);
    await waitForNameScreen(page);
    await tapAt(page, 320, 250);
    for (const character of 'Tap') await page.keyboard.sendCharacter(character);
    await page.tap('#key-enter');
    await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
    const table = await storedTable(page);
    assert(table === shippedTableWith('Tap', slides), `table: ${JSON.stringify(table)}`);
  });
});

test('a name typed on the on-screen keyboard reaches the game as typed and is kept over a reload', async ({ newContext, server }) => {
  await withPhone(newContext, server, PHONES[1].viewport, async page => {
    const { board } = await startGame(page);
    const arrows = solve(board);
    for (const arrow of arrows) await pressAll(page, [arrow, 'Space']);
    const victory = golden('puzzle/victory');
    await waitForCanvas(page, 'the victory screen', p => sameOutside(p, victory, [[140, 140, 249, 210]]), 30000);
    assert(await page.evaluate(() => !('textWanted' in document.body.dataset)), 'text is wanted before the name');
    await press(page, 'KeyX');
    await waitForNameScreen(page);
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
    assert(await focused() !== 'text-entry', 'the on-screen keyboard came up before a tap');
    await tapAt(page, 300, 250);
    assert(await focused() === 'text-entry', 'a tap on the name screen does not bring up the keyboard');
    // A word being composed arrives as it grows, a correction as the keys that make it; a
    // deletion is a Backspace, which the name refuses. A phone's keyboard composes in the
    // entry itself, which the page sees as input events over the entry's text.
    await page.evaluate(() => {
      const entry = document.getElementById('text-entry');
      const steps = [['W', 'insertCompositionText', true], ['Wx', 'insertCompositionText', true],
        ['We', 'insertCompositionText', true], ['We', 'insertText', false]];
      for (const [value, inputType, isComposing] of steps) {
        entry.value = value;
        entry.dispatchEvent(new InputEvent('input', { bubbles: true, inputType, isComposing, data: value }));
      }
    });
    // Keys with their key presses ("z" is one the name refuses), then a deletion.
    await page.keyboard.type('bzy');
    await press(page, 'Backspace');
    await press(page, 'Enter');
    await waitForCanvas(page, 'the menu after the record', p => highlightedItem(p) === 0);
    assert(await focused() === 'screen', 'the text entry keeps the focus after the name');
    assert(await page.evaluate(() => !('textWanted' in document.body.dataset)), 'text is still wanted');
    // Typed: W, x, Backspace, e, b, z, y, Backspace; the name keeps what it takes.
    const stored = await storedTable(page);
    assert(stored === shippedTableWith('Wxeby', arrows.length), `table: ${JSON.stringify(stored)}`);
    await page.reload();
    await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
    await waitForGolden(page, 'shell/menu_game');
    assert(await storedTable(page) === stored, 'the table changed over the reload');
  });
});

// A game controller in the standard mapping, pressed by the test through window.testPad.
const EMULATED_PAD = () => {
  const pad = {
    id: 'Emulated pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testPad = pad;
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [pad, null, null, null], configurable: true });
};

// Sets pad buttons and axes, then lets a few display frames pass so the page sees it.
async function setPad(page, { buttons = {}, axes = {} }) {
  await page.evaluate(([b, a]) => new Promise(resolve => {
    for (const [index, pressed] of Object.entries(b)) {
      window.testPad.buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
    }
    for (const [index, value] of Object.entries(a)) window.testPad.axes[index] = value;
    let frames = 3;
    const wait = () => (--frames > 0 ? requestAnimationFrame(wait) : resolve());
    requestAnimationFrame(wait);
  }), [buttons, axes]);
}

async function padPress(page, button) {
  await setPad(page, { buttons: { [button]: true } });
  await setPad(page, { buttons: { [button]: false } });
}

test('a game controller moves through the menu, starts a game and pauses it', async ({ newContext, server }) => {
  const context = await newContext({ init: EMULATED_PAD });
  try {
    const page = await openGame(context, server);
    // Held over many frames, the D-pad is still one press.
    await setPad(page, { buttons: { 13: true } });
    await setPad(page, { buttons: { 13: true } });
    await setPad(page, { buttons: { 13: false } });
    await waitForGolden(page, 'shell/menu_best_players');
    await new Promise(resolve => setTimeout(resolve, 300));
    await waitForGolden(page, 'shell/menu_best_players');
    // The stick inside its dead zone is nothing; past it, one move.
    await setPad(page, { axes: { 1: -0.3 } });
    await setPad(page, { axes: { 1: -0.9 } });
    await setPad(page, { axes: { 1: -1 } });
    await setPad(page, { axes: { 1: 0 } });
    await waitForGolden(page, 'shell/menu_game');
    await padPress(page, 0);
    const setup = golden('puzzle/game_setup');
    const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
    await padPress(page, 9);
    await waitForGolden(page, 'puzzle/pause_continue');
    await padPress(page, 13);
    await waitForGolden(page, 'puzzle/pause_exit');
    // B continues whichever item is lit.
    await padPress(page, 1);
    await waitForCanvas(page, 'the game screen restored', p => differingPixels(p, screen) === 0);
  } finally {
    await context.close();
  }
});

test('without a keyboard the name is the last one entered on the page: by X, or a click in its frame', async ({ newContext, server }) => {
  const context = await newContext({ init: EMULATED_PAD });
  try {
    const page = await openGame(context, server);
    const first = await winToTheName(page);
    await typeName(page, ['Shift+KeyP', 'KeyA', 'KeyD']);
    await press(page, 'Enter');
    await waitForCanvas(page, 'the menu after the first record', p => highlightedItem(p) === 0);
    // The controller's X types it again, as the keys did; A ends it.
    const second = await winToTheName(page);
    // Typed by one press, the name is said whole.
    await padPress(page, 2);
    await hear(page, /Pad/);
    await padPress(page, 0);
    await waitForCanvas(page, 'the menu after the second record', p => highlightedItem(p) === 0);
    // A click inside the name's frame, then Enter.
    const third = await winToTheName(page);
    const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
    const scale = box.width / 640;
    await page.mouse.click(box.left + 300 * scale, box.top + 250 * scale);
    await hear(page, /Pad/);
    await press(page, 'Enter');
    await waitForCanvas(page, 'the menu after the third record', p => highlightedItem(p) === 0);
    const expected = shippedTableWithRecords([{ name: 'Pad', count: first }, { name: 'Pad', count: second },
      { name: 'Pad', count: third }]);
    assert((await storedTable(page)) === expected, `table: ${JSON.stringify(await storedTable(page))}`);
  } finally {
    await context.close();
  }
});

test('a mouse click on a tile slides it, and a right click opens the pause box', async ({ context, server }) => {
  const page = await openGame(context, server);
  await page.mouse.click(...Object.values(await pagePoint(page, ...menuItemPoint(0))));
  const setup = golden('puzzle/game_setup');
  const screen = await waitForCanvas(page, 'the game screen', p => sameOutside(p, setup, TILE_FACES));
  const board = readBoard(screen);
  const point = await pagePoint(page, ...cellPoint(11));
  await page.mouse.click(point.x, point.y);
  const slid = await waitForSteadyCanvas(page, 'a slide', p => differingPixels(p, screen) > 0);
  const expected = board.slice();
  [expected[11], expected[15]] = [0, board[11]];
  assert(readBoard(slid).join() === expected.join(), `board after the click: ${readBoard(slid)}`);
  // The border around the picture is not the picture.
  const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
  await page.mouse.click(box.left + box.width / 2, box.bottom + 3);
  await page.mouse.click(point.x, point.y, { button: 'right' });
  await waitForGolden(page, 'puzzle/pause_continue');
});

// The page served from a folder of its own, so that the network can be taken away and a new
// build put in its place; with `options` for the server.
async function withOwnServer(fn, options) {
  const folder = mkdtempSync(path.join(tmpdir(), 'fifteen-web-'));
  cpSync(webDir, folder, { recursive: true });
  const own = await serve(folder, options);
  try {
    return await fn(own, folder);
  } finally {
    await own.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// The folder's files made a day old, as a served build is: a browser may take them from its
// HTTP cache for a good while without asking the server, when nothing says otherwise.
function ageFiles(folder) {
  const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
  for (const name of readdirSync(folder)) utimesSync(path.join(folder, name), dayAgo, dayAgo);
}

// Another build put in the folder: another page, and with it a worker of another build, which
// keeps it under another cache name.
function putNextBuild(folder) {
  const html = readFileSync(path.join(folder, 'index.html'), 'utf8');
  const page = html.replace(/<meta name="fifteen-build" content="[0-9a-f]+">/, '<meta name="fifteen-build" content="next">');
  assert(page !== html, 'the page names no build');
  writeFileSync(path.join(folder, 'index.html'), page);
  const worker = readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const next = worker.replace(/CACHE_PREFIX \+ '[0-9a-f]+'/, "CACHE_PREFIX + 'next'").replace(/BUILD = '[0-9a-f]+'/, "BUILD = 'next'");
  assert(next.includes("CACHE_PREFIX + 'next'") && next.includes("BUILD = 'next'"), 'the worker names no cache or build');
  writeFileSync(path.join(folder, 'sw.js'), next);
}

const buildOf = page => attributeOf(page, 'meta[name=fifteen-build]', 'content');

// Polls `check` until it resolves true, or fails after `timeoutMs` with `what`.
async function waitUntil(what, check, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

async function waitUntilKept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitForFunction(page, () => navigator.serviceWorker.controller !== null);
  return page.evaluate(() => caches.keys());
}

// Every icon the page and its manifest name, as the page's folder holds them.
function iconFiles() {
  return readdirSync(webDir).filter(name => /icon/.test(name));
}

test('after one visit the page is kept and starts offline, its icons too', async ({ newContext }) => {
  await withOwnServer(async own => {
    const context = await newContext();
    try {
      const page = await openGame(context, own);
      const kept = await waitUntilKept(page);
      assert(kept.length === 1 && kept[0].startsWith('fifteen-'), `caches: ${kept}`);
      await own.close();
      await page.reload();
      await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
      await waitForGolden(page, 'shell/menu_game');
      await press(page, 'ArrowDown');
      await waitForGolden(page, 'shell/menu_best_players');
      const missing = await page.evaluate(async names => {
        const failed = [];
        for (const name of names) if (!(await fetch(name).then(r => r.ok, () => false))) failed.push(name);
        return failed;
      }, iconFiles());
      assert(missing.length === 0, `icons not kept offline: ${missing}`);
    } finally {
      await context.close();
    }
  });
});

test('a repeat visit the worker controls starts from its cache, asking the network for no file', async ({ newContext }) => {
  // Every answer of the network takes long, as on a phone's link.
  let slow = false;
  await withOwnServer(async own => {
    const context = await newContext();
    try {
      const page = await openGame(context, own);
      await waitUntilKept(page);
      const first = own.log.length;
      slow = true;
      await page.reload();
      await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
      await waitForGolden(page, 'shell/menu_game');
      // The browser may look for a new worker meanwhile; nothing the page loads is asked for.
      const asked = own.log.slice(first).map(entry => entry.path).filter(name => name !== '/sw.js');
      assert(asked.length === 0, `the repeat visit asked the network for ${asked}`);
    } finally {
      await context.close();
    }
  }, { hold: () => (slow ? new Promise(resolve => setTimeout(resolve, 3000)) : null) });
});

test('a first visit downloads each file once, the service worker keeping what the page loaded', async ({ newContext, browserName }) => {
  // The worker keeps the browser's own copies, which come from its HTTP cache; a browser that
  // keeps none downloads them for the worker again, and only the page's own downloads count.
  const httpCache = !KEEPS_NO_HTTP_CACHE.has(browserName);
  await withOwnServer(async (own, folder) => {
    ageFiles(folder);
    const context = await newContext();
    try {
      const page = await openGame(context, own);
      const [kept] = await waitUntilKept(page);
      const worker = own.log.findIndex(entry => entry.path === '/sw.js');
      const downloads = new Map();
      for (const { path: file, status } of httpCache ? own.log : own.log.slice(0, worker)) {
        if (status === 200) downloads.set(file, (downloads.get(file) ?? 0) + 1);
      }
      const twice = [...downloads].filter(([, count]) => count > 1).map(([file]) => file);
      assert(twice.length === 0, `downloaded twice: ${twice}`);
      // What the page loaded before its worker came, the worker only asked about.
      const loaded = own.log.slice(0, worker).filter(entry => entry.status === 200).map(entry => entry.path);
      const asked = own.log.slice(worker).filter(entry => entry.status === (httpCache ? 304 : 200)).map(entry => entry.path);
      assert(loaded.includes('/fifteen.wasm') && loaded.includes('/fifteen.js'), `the page loaded ${loaded}`);
      const unasked = loaded.filter(file => !asked.includes(file));
      assert(unasked.length === 0, `the worker did not keep the page's ${unasked}`);
      const keptFiles = await page.evaluate(async name => (await (await caches.open(name)).keys()).length, kept);
      assert(keptFiles >= loaded.length, `${keptFiles} files kept of the ${loaded.length} the page loaded`);
    } finally {
      await context.close();
    }
  }, { cacheable: true });
});

test('a new build served reaches the next visit, and a page of the old one says that it is ready', async ({ newContext }) => {
  await withOwnServer(async (own, folder) => {
    ageFiles(folder);
    const context = await newContext();
    try {
      const page = await openGame(context, own);
      const [first] = await waitUntilKept(page);
      const firstBuild = await buildOf(page);
      assert(!(await isVisible(page, '#update')), 'a first visit tells of a new version');
      putNextBuild(folder);
      // The next visit starts at once from the kept build, and the new one is found meanwhile:
      // its worker takes over, and the pages of the old build, this one and the first, still
      // open, tell of it. Looked for by a timer: a page behind another gets no animation frames.
      const next = await openGame(context, own);
      assert(await buildOf(next) === firstBuild, `the next visit runs build ${await buildOf(next)}, not the kept one`);
      for (const old of [next, page]) {
        await waitForFunction(old, () => !document.getElementById('update').closest('[hidden]'), undefined, 15000);
        assert(/new version/.test(await textOf(old, '#update')), 'the notice says no new version');
        assert(await buildOf(old) === firstBuild, 'the open page changed its build');
      }
      // The visit after the new build was found runs it.
      const after = await openGame(context, own);
      assert(await buildOf(after) === 'next', `the visit after the new build was found runs ${await buildOf(after)}`);
      assert(!(await isVisible(after, '#update')), 'the new build tells of a new version');
      await after.close();
      await next.close();
      await waitUntil('the new build kept alone', () => page.evaluate(async () =>
        (await caches.keys()).join() === 'fifteen-next' && (await (await caches.open('fifteen-next')).keys()).length > 0));
      assert(first !== 'fifteen-next', 'the first visit kept no build');
      await page.click('#update-start');
      await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
      assert(await buildOf(page) === 'next', 'starting the new version runs the old one');
      await own.close();
      await page.reload();
      await page.waitForSelector('body[data-state=running]', { timeout: 15000 });
      assert(await buildOf(page) === 'next', 'the old page was kept');
    } finally {
      await context.close();
    }
  }, { cacheable: true });
});

test('the manifest names the game and its drawn icons for installing', async ({ context, server }) => {
  const page = await openGame(context, server);
  const { manifest, theme } = await page.evaluate(async () => ({
    manifest: await (await fetch(document.querySelector('link[rel=manifest]').href)).json(),
    theme: document.querySelector('meta[name=theme-color]').content,
  }));
  assert(manifest.name === 'Fifteen', `name ${manifest.name}`);
  assert(manifest.display === 'standalone', `display ${manifest.display}`);
  assert(manifest.theme_color === theme, `theme colour ${manifest.theme_color}, page ${theme}`);
  const sizes = [];
  const pictureOf = async src => decodePng(Buffer.from(await (await fetch(new URL(src, server.url))).arrayBuffer()));
  for (const icon of manifest.icons) {
    if (icon.type === 'image/svg+xml') {
      const text = await (await fetch(new URL(icon.src, server.url))).text();
      assert(text.includes('<svg'), `${icon.src} is no SVG`);
      continue;
    }
    const picture = await pictureOf(icon.src);
    assert(icon.sizes === `${picture.width}x${picture.height}`, `${icon.src} is ${picture.width}x${picture.height}, not ${icon.sizes}`);
    sizes.push(`${picture.width}${icon.purpose === 'maskable' ? ' maskable' : ''}`);
    if (icon.purpose === 'maskable') {
      // Opaque, and the board inside the circle every mask keeps: the ring past it is backdrop.
      const side = picture.width;
      const backdrop = picture.colorAt(0, 0);
      let inked = 0;
      for (let y = 0; y < side; ++y) {
        for (let x = 0; x < side; ++x) {
          if (Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) > 0.4 * side && picture.colorAt(x, y) !== backdrop) ++inked;
        }
      }
      assert(picture.opaque && inked === 0, `${icon.src}: opaque ${picture.opaque}, ${inked} pixels drawn outside the safe circle`);
    }
  }
  assert(['192', '512', '512 maskable'].every(size => sizes.includes(size)), `icon sizes ${sizes}`);
  // A phone's home screen takes the 180 pixel touch icon, and shows its transparent pixels black.
  const touchIcon = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'));
  const touch = await pictureOf(touchIcon);
  assert(touch.width === 180 && touch.height === 180 && touch.opaque, `${touchIcon}: ${touch.width}x${touch.height}, opaque ${touch.opaque}`);
  const meta = await page.evaluate(() => ['apple-mobile-web-app-capable', 'mobile-web-app-capable', 'description']
    .map(name => document.querySelector(`meta[name=${name}]`)?.content ?? ''));
  assert(meta[0] === 'yes' && meta[1] === 'yes' && meta[2].length > 0, `web app meta: ${JSON.stringify(meta)}`);
});

test('a phone without element fullscreen shows no Fullscreen button and tells how to get the whole screen', async ({ newContext, server }) => {
  // Safari on an iPhone: no element fullscreen, and a page in a tab that could be on the home screen.
  const context = await newContext({
    viewport: { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
    init: () => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false, configurable: true });
      Object.defineProperty(Element.prototype, 'requestFullscreen', { value: undefined, configurable: true });
      Object.defineProperty(Navigator.prototype, 'standalone', { get: () => false, configurable: true });
    },
  });
  try {
    const page = await openGame(context, server);
    assert(!(await isVisible(page, '#fullscreen')), 'a Fullscreen button that cannot go fullscreen');
    assert(/Add to Home Screen/.test(await textOf(page, '#status')), `status: ${await textOf(page, '#status')}`);
    assert(await page.evaluate(() => document.querySelector('main')?.id) === 'game', 'the game is no main landmark');
  } finally {
    await context.close();
  }
});

// Each test is given a browser context of its own and a way to make more; a context made with
// `viewport` or `init` opens its pages at that viewport, with that script run before the page's.
async function runIn(name, server, only) {
  const browser = await launch(name);
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  try {
    for (const { name: title, fn } of tests) {
      if (only && !title.includes(only)) continue;
      const contexts = [];
      const newContext = async (pageOptions = {}) => {
        const context = await browser.createBrowserContext();
        context.pageOptions = pageOptions;
        contexts.push(context);
        return context;
      };
      const started = Date.now();
      let timer = null;
      try {
        const timeout = new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error(`no end after ${TEST_TIMEOUT_MS / 1000} s`)), TEST_TIMEOUT_MS);
        });
        await Promise.race([fn({ context: await newContext(), newContext, server, browserName: name }), timeout]);
        ++passed;
        console.log(`ok    ${name}: ${title} (${Date.now() - started} ms)`);
      } catch (error) {
        if (error instanceof Skip) {
          ++skipped;
          console.log(`skip  ${name}: ${title} (${error.message})`);
          continue;
        }
        ++failed;
        console.log(`FAIL  ${name}: ${title}\n      ${error.message}${error.cause ? ` (${error.cause.message})` : ''}`);
      } finally {
        clearTimeout(timer);
        for (const context of contexts) await context.close().catch(() => {});
      }
    }
  } finally {
    await browser.close();
  }
  return { passed, failed, skipped };
}

const TEST_TIMEOUT_MS = 120000;

// FIFTEEN_WEB_BROWSERS names the browsers to play in (default: all), the first argument the
// part of a test's name to run only those tests.
async function main() {
  const server = await serve(webDir);
  const only = process.argv[2];
  const names = (process.env.FIFTEEN_WEB_BROWSERS ?? BROWSERS.join(' ')).split(/[\s,]+/).filter(Boolean);
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  try {
    for (const name of names) {
      const started = Date.now();
      const counts = await runIn(name, server, only);
      console.log(`${name}: ${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped ` +
        `in ${Math.round((Date.now() - started) / 1000)} s`);
      passed += counts.passed;
      failed += counts.failed;
      skipped += counts.skipped;
    }
  } finally {
    await server.close();
  }
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

await main();
