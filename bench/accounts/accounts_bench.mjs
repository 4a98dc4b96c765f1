#!/usr/bin/env node
// The account flows a person waits on, in headless Chromium against a real quillmere-server.
//
//   node bench/accounts/accounts_bench.mjs [build-dir] [--runs N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder and measures, N times each
// (5 by default, after one warm-up), with the interface already loaded where the flow starts:
//   - sign-up: pressing "Sign Up" on the sign-up view until the signed-in dashboard shows;
//   - failed sign-in: pressing "Sign In" with a wrong password until the error shows;
//   - sign-in: pressing "Sign In" until the signed-in dashboard shows;
//   - profile: following the user menu's link to one's profile until it shows;
//   - cold start: opening "/" with a kept session until the dashboard shows the user's idea.
// Also times the sign-in call alone over HTTP (no browser) and, while 4 sign-ins are hashing, a
// session check, to show whether hashing holds up the server's other requests.
// Playwright comes from tests/e2e's packages. Prints a table and one JSON line.
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, postAnswer, run } from '../browserBench.mjs';
const RUNS = option('--runs', 5);
const PASSWORD = 'bench password';



/**
 * In the page: clicks the button named `press` and returns the milliseconds until `until` holds,
 * checked every animation frame. Timing inside the page leaves out the automation's own delays
 * (its actionability checks and polling intervals).
 */
function pressAndTime({ press, until }) {
  const holds = () => {
    switch (until) {
      case 'signed-in dashboard':
        return location.hash === '#/' && document.querySelector('[aria-label="Open user menu"]') !== null;
      case 'error shown':
        return document.querySelector('[role="alert"]') !== null;
      case 'profile with ideas':
        return [...document.querySelectorAll('h1, h2, h3')].some((heading) => heading.textContent?.startsWith('Created Ideas'));
      default:
        throw new Error(`unknown end: ${until}`);
    }
  };
  const target = [...document.querySelectorAll('button')].find((button) => button.textContent?.trim() === press);
  if (target === undefined) throw new Error(`no button "${press}"`);
  const started = performance.now();
  target.click();
  return new Promise((done) => {
    const check = () => (holds() ? done(performance.now() - started) : requestAnimationFrame(check));
    check();
  });
}

/** In the page: milliseconds from navigation start until an idea card titled `title` is drawn. */
function ideaCardDrawn(title) {
  return new Promise((done) => {
    const check = () => {
      const shown = [...document.querySelectorAll('article')].some((card) => card.textContent?.includes(title));
      if (shown) done(performance.now());
      else requestAnimationFrame(check);
    };
    check();
  });
}

/** Runs `once` RUNS + 1 times and keeps all but the first (warm-up) figure. */
async function repeat(once) {
  const figures = [];
  for (let run = 0; run <= RUNS; run += 1) {
    const figure = await once(run);
    if (run > 0) figures.push(figure);
  }
  return figures;
}

async function main() {
  const server = await startServerProcess(join(build, 'server/quillmere-server'), 'quillmere-bench-');
  const browser = await launchChromium();
  const origin = server.origin;
  let counter = 0;
  const email = (name) => `${name}-${Date.now()}-${(counter += 1)}@example.org`;
  const fresh = async () => {
    const context = await browser.newContext({ baseURL: origin, viewport: { width: 1280, height: 800 } });
    return { context, page: await context.newPage() };
  };
  const signedInDashboard = (page) => page.getByRole('button', { name: 'Open user menu' }).waitFor();

  try {
    const figures = {};

    figures.signUp = await repeat(async () => {
      const { context, page } = await fresh();
      await page.goto('/#/signup');
      await page.getByPlaceholder('Your Name').fill('Bench Person');
      await page.getByPlaceholder('Email address').fill(email('signup'));
      await page.getByPlaceholder('Password (min. 6 characters)').fill(PASSWORD);
      await page.getByPlaceholder('Confirm Password').fill(PASSWORD);
      const elapsed = await page.evaluate(pressAndTime, { press: 'Sign Up', until: 'signed-in dashboard' });
      await context.close();
      return elapsed;
    });

    const member = email('member');
    const account = await postAnswer(origin, '/v1/auth/signUp', { email: member, password: PASSWORD, displayName: 'Bench Member', role: 'ic' });
    const token = account.session.token;
    await postAnswer(origin, '/v1/call/publishIdea', {
      data: { idea: { title: 'Bench idea', overview: 'An idea for the bench.', icUserId: account.user.uid, skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building', isConfidential: false } },
    }, token);

    const signInPage = async (address, password) => {
      const { context, page } = await fresh();
      await page.goto('/#/login');
      await page.getByPlaceholder('Email address').fill(address);
      await page.getByPlaceholder('Password').fill(password);
      return { context, page };
    };

    // Each failure on an account of its own: five failures in a row would lock an address.
    figures.failedSignIn = await repeat(async () => {
      const address = email('failing');
      await postAnswer(origin, '/v1/auth/signUp', { email: address, password: PASSWORD, displayName: 'Bench Failing', role: 'ic' });
      const { context, page } = await signInPage(address, 'wrong password');
      const elapsed = await page.evaluate(pressAndTime, { press: 'Sign In', until: 'error shown' });
      await context.close();
      return elapsed;
    });

    figures.signIn = await repeat(async () => {
      const { context, page } = await signInPage(member, PASSWORD);
      const elapsed = await page.evaluate(pressAndTime, { press: 'Sign In', until: 'signed-in dashboard' });
      await context.close();
      return elapsed;
    });

    const session = JSON.stringify({ session: account.session, user: account.user, issuedAt: Date.now() });
    const keptSession = async () => {
      const context = await browser.newContext({ baseURL: origin, viewport: { width: 1280, height: 800 } });
      await context.addInitScript((value) => localStorage.setItem('quillmere_session', value), session);
      return { context, page: await context.newPage() };
    };

    figures.profile = await repeat(async () => {
      const { context, page } = await keptSession();
      await page.goto('/#/');
      await signedInDashboard(page);
      await page.getByRole('button', { name: 'Open user menu' }).click();
      await page.getByRole('menuitem', { name: /Profile/ }).waitFor();
      const elapsed = await page.evaluate(pressAndTime, { press: 'View Profile', until: 'profile with ideas' });
      await context.close();
      return elapsed;
    });

    figures.coldStart = await repeat(async () => {
      const { context, page } = await keptSession();
      await page.goto('/#/');
      const elapsed = await page.evaluate(ideaCardDrawn, 'Bench idea');
      await context.close();
      return elapsed;
    });

    figures.signInCall = await repeat(async () => {
      const started = performance.now();
      await postAnswer(origin, '/v1/auth/signIn', { email: member, password: PASSWORD });
      return performance.now() - started;
    });

    // A cheap request while four sign-ins hash: it waits for them only if hashing holds the
    // threads that read requests.
    figures.sessionWhileHashing = await repeat(async () => {
      const hashing = Array.from({ length: 4 }, () => postAnswer(origin, '/v1/auth/signIn', { email: member, password: PASSWORD }));
      await new Promise((done) => setTimeout(done, 20));
      const started = performance.now();
      await postAnswer(origin, '/v1/auth/session', {}, token);
      const elapsed = performance.now() - started;
      await Promise.all(hashing);
      return elapsed;
    });

    const rows = [
      ['sign-up, press to signed-in dashboard', figures.signUp],
      ['failed sign-in, press to error shown', figures.failedSignIn],
      ['sign-in, press to signed-in dashboard', figures.signIn],
      ['own profile, menu link to profile with ideas', figures.profile],
      ['cold start, page opened to own idea shown', figures.coldStart],
      ['sign-in call alone (HTTP)', figures.signInCall],
      ['session check while 4 sign-ins hash (HTTP)', figures.sessionWhileHashing],
    ];
    console.log(`\nAccount flows (median of ${RUNS}, after one warm-up run)`);
    for (const [name, values] of rows) {
      console.log(`  ${name.padEnd(48)} ${ms(median(values)).padStart(8)}   (${values.map((v) => v.toFixed(0)).join(', ')})`);
    }
    console.log(JSON.stringify(figures));
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
