// Lighthouse's mobile audit of the built page in Debian's headless Chromium, served on 127.0.0.1:
// the layout shift, the accessibility and SEO scores, and the install checks (the manifest that
// makes the page installable, its splash screen, its maskable icon, the theme colour, the
// offline start), each with what failed. A measurement, not a test: it reports and fails no
// build. RUNS visits, the median of each figure.
//
// Usage: node audit.mjs [RUNS]; FIFTEEN_WEB_DIR names the built page's folder (build-web/web).
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { serve, sourceDir } from '../lib.mjs';

const webDir = path.resolve(process.env.FIFTEEN_WEB_DIR ?? path.join(sourceDir, 'build-web/web'));
const runs = Number(process.argv[2] ?? 3);
const INSTALL_CHECKS = ['installable-manifest', 'splash-screen', 'themed-omnibox', 'maskable-icon', 'content-width', 'viewport'];

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const root = process.getuid && process.getuid() === 0;
// As the browser tests keep it: no address but 127.0.0.1.
const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--proxy-server=127.0.0.1:9', ...(root ? ['--no-sandbox'] : [])];

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(webDir);
const results = [];
try {
  for (let run = 0; run < runs; ++run) {
    const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags });
    try {
      const { lhr } = await lighthouse(server.url, {
        port: chrome.port, output: 'json', logLevel: 'error', formFactor: 'mobile',
        onlyCategories: ['performance', 'accessibility', 'seo', 'pwa'],
      });
      results.push(lhr);
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await server.close();
}

const score = (lhr, category) => Math.round((lhr.categories[category]?.score ?? 0) * 100);
const shifts = results.map(lhr => lhr.audits['cumulative-layout-shift'].numericValue);
console.log(`Lighthouse ${results[0].lighthouseVersion}, mobile, ${runs} runs (median; all runs):`);
console.log(`| layout shift | ${median(shifts).toFixed(3)} | ${shifts.map(v => v.toFixed(3)).join(', ')} |`);
for (const category of ['accessibility', 'seo', 'performance']) {
  const scores = results.map(lhr => score(lhr, category));
  console.log(`| ${category} | ${median(scores)} | ${scores.join(', ')} |`);
}
const last = results[results.length - 1];
for (const id of INSTALL_CHECKS) {
  const audit = last.audits[id];
  if (!audit) continue;
  const passed = audit.score === 1;
  const why = passed ? '' : ` (${audit.explanation ?? audit.details?.items?.map(item => item.reason).join('; ') ?? audit.title})`;
  console.log(`| install: ${id} | ${passed ? 'passed' : 'FAILED'}${why} |`);
}
// What else kept a category below 100.
for (const category of ['accessibility', 'seo']) {
  for (const ref of last.categories[category].auditRefs) {
    const audit = last.audits[ref.id];
    if (ref.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  ${category}: ${ref.id} failed: ${audit.title}`);
  }
}
