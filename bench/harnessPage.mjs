// What the component benchmarks share: a harness page (real interface
// components on a page of their own) built with the interface's Vite, React
// and Tailwind set-up, served from a folder, and in-page marks of the longest
// frame and task.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium, median, ms } from './browserBench.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '../web');

/**
 * Builds the harness in `root` into `outDir`. The harness lives outside web/: `packages` (and
 * React) resolve to web/'s node_modules.
 */
export async function buildHarness(root, outDir, packages = []) {
  const fromWeb = createRequire(join(web, 'package.json'));
  const load = (name) => import(pathToFileURL(fromWeb.resolve(name)).href);
  const [{ build }, { default: react }, { default: tailwindcss }] = await Promise.all([
    load('vite'),
    load('@vitejs/plugin-react'),
    load('@tailwindcss/vite'),
  ]);
  const modules = join(web, 'node_modules');
  await build({
    configFile: false,
    root,
    logLevel: 'warn',
    plugins: [react(), tailwindcss()],
    resolve: {
      alias: ['react-dom', 'react', 'react-router-dom', ...packages].map((name) => ({
        find: new RegExp(`^${name}(/.*)?$`),
        replacement: `${join(modules, name)}$1`,
      })),
    },
    build: { outDir, emptyOutDir: true, reportCompressedSize: false },
  });
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2' };

/** Serves `dir` on a free loopback port; answers the HTTP server. */
export function serveFolder(dir) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const file = join(dir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dir)) return response.writeHead(403).end();
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/** In the page (an init script): frame gaps, long tasks and the last pointer release since the last reset. */
export function instrument() {
  const marks = { longestTask: 0, longestFrame: 0, releasedAt: null };
  window.__bench = marks;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) marks.longestTask = Math.max(marks.longestTask, entry.duration);
  }).observe({ type: 'longtask' });
  let last = null;
  const frame = (now) => {
    if (last !== null) marks.longestFrame = Math.max(marks.longestFrame, now - last);
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  addEventListener('pointerup', () => (marks.releasedAt = performance.now()), true);
}

export const resetMarks = (page) => page.evaluate(() => Object.assign(window.__bench, { longestTask: 0, longestFrame: 0 }));
export const readMarks = (page) =>
  page.evaluate(() => ({ longestFrame: window.__bench.longestFrame, longestTask: window.__bench.longestTask }));
export const settle = (page) => page.waitForTimeout(400);

/**
 * Builds the harness in `root` into a temporary folder, serves it and launches Chromium, then runs
 * `body(browser, origin)`; everything is closed and removed afterwards.
 */
export async function withHarness(root, packages, body) {
  const out = mkdtempSync(join(tmpdir(), 'quillmere-harness-'));
  const browser = await launchChromium();
  let server = null;
  try {
    await buildHarness(root, out, packages);
    server = await serveFolder(out);
    return await body(browser, `http://127.0.0.1:${server.address().port}`);
  } finally {
    server?.close();
    await browser.close();
    rmSync(out, { recursive: true, force: true });
  }
}

/**
 * Runs `measure(page, origin)` on a fresh instrumented page at 1280x800 and answers its result;
 * throws when the page reported an error meanwhile.
 */
export async function onFreshPage(browser, origin, measure) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  try {
    const result = await measure(page, origin);
    if (errors.length > 0) throw new Error(`page errors: ${errors.join('; ')}`);
    return result;
  } finally {
    await context.close();
  }
}

/** Prints the median of each step over the runs as a table; answers them by step key. */
export function printMedians(title, steps, runs) {
  console.log(title);
  console.log('  step                                    |     time | longest frame | longest task');
  const summary = {};
  for (const [key, label] of steps) {
    const pick = (field) => median(runs.map((r) => r[key][field]));
    summary[key] = { ms: pick('ms'), longestFrame: pick('longestFrame'), longestTask: pick('longestTask') };
    console.log(`  ${label.padEnd(39)} | ${ms(summary[key].ms).padStart(8)} | ${ms(summary[key].longestFrame).padStart(13)} | ${ms(summary[key].longestTask).padStart(12)}`);
  }
  return summary;
}
