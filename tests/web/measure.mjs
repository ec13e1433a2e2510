// Measures the browser build beside the bare page it is held to (a canvas with one frame from a
// WebAssembly module built the same way), in one run: the bytes a first visit transfers (as
// served, gzipped and brotli-compressed), and the time from navigation to the first drawn menu
// (to the one frame, for the bare page) on loopback and on a phone-like link (150 ms round
// trip, 1.6 Mbit/s each way, the processor slowed 4 times, by Chromium's own emulation). Each
// visit is a first one, in a newly started headless Chromium, from a server that sends gzip
// and no cache headers; the game's visit lasts until its service worker has kept the page,
// so what the worker fetches counts too. And a repeat visit, the page loaded again once the
// first has ended (the game's worker then controls it), with 150 ms before each response.
// Medians of RUNS visits, the two pages in turn.
//
// Usage: node measure.mjs [RUNS]; FIFTEEN_WEB_BUILD names the web build folder (build-web).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, serve, sourceDir, waitForGolden } from './lib.mjs';

const build = path.resolve(process.env.FIFTEEN_WEB_BUILD ?? path.join(sourceDir, 'build-web'));
const runs = Number(process.argv[2] ?? 7);

const PHONE = {
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 },
  cpuSlowdown: 4,
};
// A repeat visit: every response 150 ms late, nothing else slowed.
const REPEAT = { offline: false, latency: 150, downloadThroughput: -1, uploadThroughput: -1 };

// Notes the time of every frame put into a canvas.
function noteFrames() {
  window.frameTimes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    window.frameTimes.push(performance.now());
  };
}

// The sizes of a served file as sent plain, gzipped (level 9) and brotli-compressed (Debian's
// brotli, its best quality), once per file.
const sizes = new Map();
function sizesOf(folder, name) {
  const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
  if (!sizes.has(file)) {
    const bytes = readFileSync(file);
    sizes.set(file, {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: execFileSync('brotli', ['-c', '-q', '11'], { input: bytes, maxBuffer: 64 << 20 }).length,
    });
  }
  return sizes.get(file);
}

// One first visit: the time of the frame, and the requests the server answered meanwhile.
async function visit(page, link, server, folder) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    await context.addInitScript(noteFrames);
    const tab = await context.newPage();
    const cdp = await context.newCDPSession(tab);
    if (link === 'phone') {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', PHONE.network);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE.cpuSlowdown });
    }
    const first = server.log.length;
    await tab.goto(server.url);
    await page.waitForFrame(tab);
    const frameTimes = await tab.evaluate(() => window.frameTimes);
    if (page.keeps) {
      await tab.evaluate(() => navigator.serviceWorker.ready);
      // The worker's own requests end before it is activated.
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    }
    const answered = server.log.slice(first);
    if (link === 'repeat') {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', REPEAT);
      await tab.reload();
      await page.waitForFrame(tab);
      return { frameMs: (await tab.evaluate(() => window.frameTimes)).at(-1) };
    }
    const bodies = answered.filter(entry => entry.status === 200).map(entry => sizesOf(folder, entry.path));
    return {
      requests: answered.length,
      raw: bodies.reduce((sum, s) => sum + s.raw, 0),
      gzip: bodies.reduce((sum, s) => sum + s.gzip, 0),
      brotli: bodies.reduce((sum, s) => sum + s.brotli, 0),
      // The menu waits for a key once it is drawn, so its frame is the last one.
      frameMs: frameTimes[frameTimes.length - 1],
    };
  } finally {
    await browser.close();
  }
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const pages = [
  {
    name: 'fifteen, to the first drawn menu',
    folder: path.join(build, 'web'),
    keeps: true,
    // Read back only once no frame has come for a while, so that reading the canvas does not
    // slow the page down while it starts.
    waitForFrame: async tab => {
      await tab.waitForFunction(() => window.frameTimes.length > 0 && performance.now() - window.frameTimes.at(-1) > 1000,
        null, { polling: 250, timeout: 60000 });
      await waitForGolden(tab, 'shell/menu_game', 5000);
    },
  },
  {
    name: 'bare canvas, one frame',
    folder: path.join(build, 'bench-web'),
    keeps: false,
    waitForFrame: tab => tab.waitForSelector('body[data-state=drawn]', { state: 'attached', timeout: 60000 }),
  },
];

for (const page of pages) {
  page.server = await serve(page.folder, { cacheable: true, gzip: true });
  page.results = { loopback: [], phone: [], repeat: [] };
}
try {
  for (let run = 0; run < runs; ++run) {
    for (const link of ['loopback', 'phone', 'repeat']) {
      for (const page of pages) page.results[link].push(await visit(page, link, page.server, page.folder));
    }
  }
} finally {
  for (const page of pages) await page.server.close();
}

const kib = bytes => (bytes / 1024).toFixed(1) + ' KiB';
const time = results => {
  const times = results.map(r => r.frameMs);
  return `${median(times).toFixed(0)} ms (${Math.min(...times).toFixed(0)}-${Math.max(...times).toFixed(0)})`;
};
console.log(`${runs} first visits each, median (fastest-slowest); phone-like: ${PHONE.network.latency} ms round trip, ` +
  `${PHONE.network.downloadThroughput * 8 / 1e6} Mbit/s, processor ${PHONE.cpuSlowdown}x slower`);
console.log('| page | requests | raw | gzip | brotli | loopback | phone-like | repeat visit, 150 ms a response |');
console.log('|---|---|---|---|---|---|---|---|');
for (const page of pages) {
  const all = page.results.loopback;
  console.log(`| ${page.name} | ${median(all.map(r => r.requests))} | ${kib(median(all.map(r => r.raw)))} | ` +
    `${kib(median(all.map(r => r.gzip)))} | ${kib(median(all.map(r => r.brotli)))} | ` +
    `${time(page.results.loopback)} | ${time(page.results.phone)} | ${time(page.results.repeat)} |`);
}
const [game, bare] = pages;
for (const link of ['loopback', 'phone', 'repeat']) {
  const ratio = median(game.results[link].map(r => r.frameMs)) / median(bare.results[link].map(r => r.frameMs));
  console.log(`Time ratio, ${link}: ${ratio.toFixed(2)}x.`);
}
console.log(`Bytes ratio (gzip): ${(median(game.results.loopback.map(r => r.gzip)) / median(bare.results.loopback.map(r => r.gzip))).toFixed(1)}x.`);
