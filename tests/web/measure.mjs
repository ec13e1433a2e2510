// Measures the browser build beside the bare page it is held to (a canvas with one frame from a
// WebAssembly module built the same way): the bytes a first visit transfers, as served and as
// gzip would send them, and the time from navigation to the first drawn menu (to the one frame,
// for the bare page), the median of several runs, each in a newly started headless Chromium.
//
// Usage: node measure.mjs [RUNS]; FIFTEEN_WEB_BUILD names the web build folder (build-web).
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, serve, sourceDir, waitForGolden } from './lib.mjs';

const build = path.resolve(process.env.FIFTEEN_WEB_BUILD ?? path.join(sourceDir, 'build-web'));
const runs = Number(process.argv[2] ?? 7);

// Notes the time of every frame put into a canvas.
function noteFrames() {
  window.frameTimes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    window.frameTimes.push(performance.now());
  };
}

const gzipSize = bytes => zlib.gzipSync(bytes, { level: 9 }).length;

// One first visit: the requests the page made until its frame, their bytes, and the time of
// the frame.
async function visit(url, waitForFrame) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addInitScript(noteFrames);
    const page = await context.newPage();
    const bodies = [];
    page.on('response', response => bodies.push(response.body().catch(() => Buffer.alloc(0))));
    await page.goto(url);
    await waitForFrame(page);
    const frameTimes = await page.evaluate(() => window.frameTimes);
    const loaded = await Promise.all(bodies);
    return {
      requests: loaded.length,
      bytes: loaded.reduce((sum, body) => sum + body.length, 0),
      gzip: loaded.reduce((sum, body) => sum + gzipSize(body), 0),
      // The menu waits for a key once it is drawn, so its frame is the last one.
      frameMs: frameTimes[frameTimes.length - 1],
    };
  } finally {
    await browser.close();
  }
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(name, folder, waitForFrame) {
  const server = await serve(folder);
  const results = [];
  try {
    for (let run = 0; run < runs; ++run) results.push(await visit(server.url, waitForFrame));
  } finally {
    await server.close();
  }
  const times = results.map(r => r.frameMs);
  return {
    name,
    requests: median(results.map(r => r.requests)),
    bytes: median(results.map(r => r.bytes)),
    gzip: median(results.map(r => r.gzip)),
    frameMs: median(times),
    fastest: Math.min(...times),
    slowest: Math.max(...times),
  };
}

// What the service worker keeps besides, for playing offline: every file of the folder.
function offlineCopy(folder) {
  const files = readdirSync(folder).filter(name => name !== 'sw.js').map(name => readFileSync(path.join(folder, name)));
  return {
    bytes: files.reduce((sum, file) => sum + file.length, 0),
    gzip: files.reduce((sum, file) => sum + gzipSize(file), 0),
  };
}

const game = await measure('fifteen (first menu)', path.join(build, 'web'),
  page => waitForGolden(page, 'shell/menu_game', 30000));
const bare = await measure('bare canvas (one frame)', path.join(build, 'bench-web'),
  page => page.waitForSelector('body[data-state=drawn]', { state: 'attached', timeout: 30000 }));

const kb = bytes => (bytes / 1024).toFixed(1) + ' KiB';
console.log(`${runs} runs each, median (fastest-slowest)`);
console.log('| page | requests | transferred | gzip | navigation to frame |');
console.log('|---|---|---|---|---|');
for (const r of [game, bare]) {
  console.log(`| ${r.name} | ${r.requests} | ${kb(r.bytes)} | ${kb(r.gzip)} | ${r.frameMs.toFixed(0)} ms (${r.fastest.toFixed(0)}-${r.slowest.toFixed(0)}) |`);
}
const offline = offlineCopy(path.join(build, 'web'));
console.log(`The offline copy the service worker keeps after the first visit: ${kb(offline.bytes)} (${kb(offline.gzip)} gzip).`);
console.log(`Time ratio: ${(game.frameMs / bare.frameMs).toFixed(2)}x; bytes ratio: ${(game.bytes / bare.bytes).toFixed(1)}x.`);
