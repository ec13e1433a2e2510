// What the browser tests share: a static server for the built page, the canvas read back at
// scale 1, and the golden PNGs decoded with zlib; and Debian's Chromium driven by
// playwright-core for the measurements and the README's pictures (the tests' browsers are in
// browsers.mjs).
import { execFileSync } from 'node:child_process';
import { readFileSync, existsSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const goldenDir = path.join(sourceDir, 'tests/golden');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to { url, close, requests, log }:
// the number of requests served so far, and what each answered ({ path, status, bytes }).
// Files are sent as not to be kept, unless `cacheable`: then, as a plain static server does
// (python's http.server), with their time and no cache headers, and a 304 to a request that
// has them already. With `gzip`, a client that takes it gets them gzipped. `hold(name)` may
// give a promise, which a request for that path waits for before it is answered. With
// `delayMs`, the answers come as over a real network: each is that late and up to as much
// again (a fixed pseudo-random sequence, the same for every server), so the files of a page
// do not come in the order they were asked for, and a body comes at 1 MiB/s, so a larger
// file comes after a smaller one asked for with it.
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Sends `body` at 1 MiB/s, in pieces of 16 KiB.
async function trickle(response, body) {
  const PIECE = 16384;
  for (let at = 0; at < body.length && !response.destroyed; at += PIECE) {
    if (at > 0) await sleep(16);
    response.write(body.subarray(at, at + PIECE));
  }
  response.end();
}

export function serve(root, { cacheable = false, gzip = false, hold = () => null, delayMs = 0 } = {}) {
  const log = [];
  let jitter = 1;
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (delayMs > 0) {
      jitter = (jitter * 48271) % 0x7fffffff;
      await sleep(delayMs * (1 + jitter / 0x7fffffff));
    }
    await hold(name);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    const answer = (status, headers, body) => {
      log.push({ path: name, status, bytes: body ? body.length : 0 });
      response.writeHead(status, headers);
      if (delayMs > 0 && body) {
        trickle(response, body);
      } else {
        response.end(body);
      }
    };
    if (!file.startsWith(root + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      answer(404, {});
      return;
    }
    const headers = { 'Content-Type': MIME[path.extname(file)] ?? 'application/octet-stream' };
    if (cacheable) {
      const modified = new Date(Math.floor(statSync(file).mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (since >= modified.getTime()) {
        answer(304, {});
        return;
      }
      headers['Last-Modified'] = modified.toUTCString();
    } else {
      headers['Cache-Control'] = 'no-store';
    }
    let body = readFileSync(file);
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    answer(200, headers, body);
  });
  return new Promise(resolve => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise(done => {
          server.close(done);
          server.closeAllConnections();
        }),
        requests: () => log.length,
        log,
      });
    });
  });
}

function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function launchBrowser() {
  const root = process.getuid && process.getuid() === 0;
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
  ];
  if (root) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumOnPath(), headless: true, chromiumSandbox: !root, args });
}

// A picture as width, height and RGB bytes, three a pixel.
export class Picture {
  constructor(width, height, rgb, opaque = true) {
    this.width = width;
    this.height = height;
    this.rgb = rgb;
    // Whether every pixel was fully opaque where the picture came with an alpha channel.
    this.opaque = opaque;
  }
  colorAt(x, y) {
    const i = (y * this.width + x) * 3;
    return (this.rgb[i] << 16) | (this.rgb[i + 1] << 8) | this.rgb[i + 2];
  }
}

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG; anything else is refused.
export function decodePng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (bytes.length < 8 || signature.some((b, i) => bytes[i] !== b)) throw new Error('not a PNG');
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (body.length !== length) throw new Error('PNG chunk past the end of the file');
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colorType, , , interlace] = body.subarray(8, 13);
      channels = colorType === 2 ? 3 : colorType === 6 ? 4 : 0;
      if (depth !== 8 || channels === 0 || interlace !== 0) throw new Error('unsupported PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error('PNG image data too short');
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[out + x - channels] : 0;
      const b = y > 0 ? pixels[out - stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[out - stride + x - channels] : 0;
      let predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) >> 1; break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error('bad PNG filter ' + filter);
      }
      pixels[out + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  let opaque = true;
  for (let i = 0; i < width * height; ++i) {
    pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
    if (channels === 4 && pixels[i * 4 + 3] !== 255) opaque = false;
  }
  return new Picture(width, height, rgb, opaque);
}

export function golden(name) {
  return decodePng(readFileSync(path.join(goldenDir, name + '.png')));
}

// The canvas at its own size (scale 1), whatever scale the page shows it at; the screen's, or
// the one `id` names.
export async function readCanvas(page, id = 'screen') {
  const { width, height, base64 } = await page.evaluate(name => {
    const canvas = document.getElementById(name);
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  }, id);
  return new Picture(width, height, Buffer.from(base64, 'base64'));
}

// How many pixels differ, or -1 when the sizes do.
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let count = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) ++count;
  }
  return count;
}

// Reads the canvas until `accept` takes it, or fails after `timeoutMs` with `what`.
export async function waitForCanvas(page, what, accept, timeoutMs = 10000, id = 'screen') {
  const deadline = Date.now() + timeoutMs;
  let picture = null;
  for (;;) {
    picture = await readCanvas(page, id);
    if (accept(picture)) return picture;
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

// Waits until the canvas equals a golden picture pixel for pixel.
export async function waitForGolden(page, name, timeoutMs = 10000) {
  const expected = golden(name);
  let last = -1;
  try {
    return await waitForCanvas(page, 'the picture ' + name, picture => {
      last = differingPixels(picture, expected);
      return last === 0;
    }, timeoutMs);
  } catch (error) {
    throw new Error(`${error.message} (${last < 0 ? 'another size' : last + ' pixels differ'})`);
  }
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}
