// What the browser benchmarks share: Playwright from tests/e2e's packages and
// their command line (`[build-dir] [--name N ...]`).
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

export const { chromium } = createRequire(join(root, 'tests/e2e/package.json'))('playwright-core');

const args = process.argv.slice(2);

/** The number after `--name`, or `fallback`. */
export function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
}

/** The build folder: the first argument that is neither an option nor its value (default "build"). */
export const build = resolve(args.find((arg, i) => !arg.startsWith('--') && !args[i - 1]?.startsWith('--')) ?? 'build');

/** The middle value (the lower of the two middle ones for an even count). */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

/** A duration for the tables; "-" when there is none. */
export const ms = (value) => (value === null || value === undefined ? '-' : `${value.toFixed(0)} ms`);

/** Debian's headless Chromium (or CHROMIUM), with nothing running in the background. */
export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
}

/** POSTs JSON to the server (with the session's bearer token, if given) and returns its answer. */
export async function postAnswer(origin, path, data, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(origin + path, { method: 'POST', headers, body: JSON.stringify(data) });
  return response.json();
}

/** As postAnswer, throwing the server's error message when it answers with one. */
export async function post(origin, path, data, token) {
  const body = await postAnswer(origin, path, data, token);
  if (body.error) throw new Error(`${path}: ${body.error.message}`);
  return body;
}

/** Calls the server operation `name` as `who` (an answer of signUp) and gives its result. */
export const callAs = (origin, who, name, data) => post(origin, `/v1/call/${name}`, { data }, who.session.token).then((body) => body.result);

/** Signs up "Bench <name>" with the given role; the answer carries its session and user. */
export const signUpBenchPerson = (origin, name, role) =>
  post(origin, '/v1/auth/signUp', { email: `bench-${name.toLowerCase()}@example.org`, password: 'bench password', displayName: `Bench ${name}`, role });

/**
 * In the page (give it to `page.evaluate`): the wall-clock time of the frame after an element
 * matching `selector` is in the document.
 */
export function appears(selector) {
  return new Promise((done) => {
    const seen = () => requestAnimationFrame(() => done(performance.timeOrigin + performance.now()));
    if (document.querySelector(selector)) return seen();
    const observer = new MutationObserver(() => {
      if (!document.querySelector(selector)) return;
      observer.disconnect();
      seen();
    });
    observer.observe(document.body, { subtree: true, childList: true });
  });
}

/** Runs the benchmark's main function, exiting non-zero with the error when it fails. */
export function run(main) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
