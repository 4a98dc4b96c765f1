#!/usr/bin/env node
// Dashboard and city view in headless Chromium against a real quillmere-server.
//
//   node bench/dashboard/dashboard_bench.mjs [build-dir] [--ideas N] [--runs N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder, publishes N public ideas
// (2,000 by default) spread over every domain through `publishIdea`, then measures in Chromium
// (CHROMIUM, default /usr/bin/chromium), with a signed-in creator:
//   - opening "/" until the first Explore page is drawn, split at the moment the page first heard
//     from the server (first API answer or live socket open, whichever came first);
//   - the city view: each load-more step until 15, 150 and 1,500 buildings are shown, the time of
//     the step that reached each mark, and the longest frame (gap between animation frames) and
//     longest task while revealing.
// With --timeline, also prints what the median first page fetched and when (code, styles, fonts,
// server calls), its paints and its long tasks, to show where the time after the connection goes.
// Playwright comes from tests/e2e's packages. Prints a table and one JSON line.
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, post, run } from '../browserBench.mjs';
const IDEAS = option('--ideas', 2000);
const RUNS = option('--runs', 5);
const TIMELINE = process.argv.includes('--timeline');
// An account may keep at most 5 active ideas.
const OWNERS = Math.max(1, Math.ceil(IDEAS / 5));
const MARKS = [15, 150, 1500].filter((mark) => mark <= IDEAS);

const DOMAINS = [
  'Tech', 'Creative & Design', 'Strategy & Research', 'Sales & Funding', 'Marketing & Growth',
  'AI & Prompt Engineering', 'Automation & Operations', 'Legal', 'Biology & Biomedical', 'Music & Audio',
  'Video & Film', 'Social Media & Content', 'Business & Entrepreneurship', 'Healthcare & Medical',
  'Education & Learning', 'E-Commerce & Retail', 'Gaming & Entertainment', 'Food & Beverage',
  'Fashion & Apparel', 'Real Estate & Property', 'Finance & Fintech', 'Energy & Sustainability',
  'Transportation & Logistics',
];
const STAGES = [
  'Idea Collection, Analysis & Blueprint', 'Initial Team Building', 'Execution Prep & Research Phase',
  'First Prototype In Progress', 'MVP Development', 'Refinement & Feedback', 'Launching & Marketing',
  'Acquiring First Users', 'Monetization',
];
const JOINABILITY = ['open', 'knock', 'invite-only'];


/** Publishes the ideas through the API, a few calls in flight (there is no bulk write path). */
async function seed(origin) {
  const owners = [];
  for (let i = 0; i < OWNERS; i += 1) {
    const answer = await post(origin, '/v1/auth/signUp', {
      email: `bench-owner-${i}@example.org`,
      password: 'bench password',
      displayName: `Bench Owner ${i}`,
      role: 'ic',
    });
    owners.push(answer);
  }
  const started = performance.now();
  let next = 0;
  const worker = async () => {
    while (next < IDEAS) {
      const i = next++;
      const domain = DOMAINS[i % DOMAINS.length];
      const idea = {
        title: `Bench idea ${i} in ${domain}`,
        overview: `Idea number ${i}: a plan about ${domain.toLowerCase()} with a team, a prototype and first users.`,
        skillsRequired: [domain, DOMAINS[(i * 7 + 3) % DOMAINS.length]],
        progressStage: STAGES[i % STAGES.length],
        joinability: JOINABILITY[i % JOINABILITY.length],
        aiReport: { summary: `Summary of bench idea ${i}.`, totalScore: (i * 13) % 60 },
      };
      await post(origin, '/v1/call/publishIdea', { data: { idea } }, owners[i % OWNERS].session.token);
    }
  };
  await Promise.all(Array.from({ length: 4 }, worker));
  return { viewer: owners[0], seconds: (performance.now() - started) / 1000 };
}

/**
 * Records, from navigation start, when the page first heard from the server, frame gaps, and
 * (with `watchFirstCard`) when the first idea card is on screen: the frame after it was added,
 * reported through the `__benchDrawn` binding. The watch runs in the page from the start, so
 * nothing the benchmark evaluates in the page lands between the connection and the cards.
 */
function instrument({ watchFirstCard }) {
  const marks = { connectionUp: null, socketOpen: null, longestTask: 0, longestFrame: 0, drawn: null };
  window.__bench = marks;
  if (watchFirstCard) {
    const check = () => {
      if (!document.querySelector('article')) return requestAnimationFrame(check);
      requestAnimationFrame(() => {
        marks.drawn = performance.now();
        window.__benchDrawn();
      });
    };
    requestAnimationFrame(check);
  }
  const up = () => {
    marks.connectionUp ??= performance.now();
  };
  const NativeSocket = window.WebSocket;
  window.WebSocket = class extends NativeSocket {
    constructor(...rest) {
      super(...rest);
      this.addEventListener('open', () => {
        marks.socketOpen ??= performance.now();
        up();
      });
    }
  };
  const nativeFetch = window.fetch.bind(window);
  window.fetch = async (...rest) => {
    const response = await nativeFetch(...rest);
    if (String(rest[0] instanceof Request ? rest[0].url : rest[0]).includes('/v1/')) up();
    return response;
  };
  marks.tasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      marks.longestTask = Math.max(marks.longestTask, entry.duration);
      marks.tasks.push({ start: entry.startTime, duration: entry.duration });
    }
  }).observe({ type: 'longtask', buffered: true });
  let last = null;
  const frame = (now) => {
    if (last !== null) marks.longestFrame = Math.max(marks.longestFrame, now - last);
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

/**
 * In the page: presses the city's load-more button until `target` buildings are shown. Returns
 * the time of each reveal step (press to the frame after the new buildings were added), the
 * total, and the longest frame gap and task while revealing.
 */
async function revealCity(target) {
  const count = () => document.querySelectorAll('[data-testid="building-progress"]').length;
  const button = () => document.querySelector('[data-testid="city-load-more"] button');
  const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
  window.__bench.longestFrame = 0;
  window.__bench.longestTask = 0;
  const started = performance.now();
  const steps = [];
  while (count() < target) {
    const control = button();
    if (control === null) break;
    if (control.disabled) {
      await nextFrame();
      continue;
    }
    const before = count();
    const revealing = control.textContent === 'Load More District Activity';
    const pressed = performance.now();
    control.click();
    // Wait until the step shows: more buildings, or (after a fetch) a different button.
    for (;;) {
      await nextFrame();
      if (count() !== before) break;
      if (!revealing && button()?.textContent === 'Load More District Activity') break;
      if (button() === null) break;
    }
    // Only reveal steps are timed; a fetch step's time is the server's and the network's.
    if (revealing && count() !== before) steps.push({ shown: count(), ms: performance.now() - pressed });
  }
  return {
    shown: count(),
    totalMs: performance.now() - started,
    steps,
    longestFrame: window.__bench.longestFrame,
    longestTask: window.__bench.longestTask,
  };
}

/** The run with the median time after the connection: what it fetched, painted and ran, in order. */
function printTimeline(runs) {
  const sorted = [...runs].sort((a, b) => a.afterConnection - b.afterConnection);
  const chosen = sorted[Math.floor((sorted.length - 1) / 2)];
  const events = [
    ...chosen.timeline.resources.map((r) => ({ at: r.start, text: `${ms(r.end - r.start).padStart(7)}  ${r.name}` })),
    ...chosen.timeline.paints.map((p) => ({ at: p.at, text: `         ${p.name}` })),
    ...chosen.timeline.tasks.map((t) => ({ at: t.start, text: `${ms(t.duration).padStart(7)}  long task` })),
    { at: chosen.connectionUp, text: '         connection up' },
    { at: chosen.drawn, text: '         first page drawn' },
  ].sort((a, b) => a.at - b.at);
  console.log('\nTimeline of the median run (ms since navigation; duration; what)');
  for (const event of events) console.log(`  ${ms(event.at).padStart(8)} ${event.text}`);
}

async function main() {
  const server = await startServerProcess(join(build, 'server/quillmere-server'), 'quillmere-bench-', {
    // Every owner signs up from this one address.
    QUILLMERE_AUTH_CALLS_PER_ADDRESS_PER_MINUTE: '0',
  });
  const browser = await launchChromium();
  try {
    const { viewer, seconds } = await seed(server.origin);
    console.log(`seeded ${IDEAS} ideas in ${seconds.toFixed(1)} s`);
    const session = JSON.stringify({ session: viewer.session, user: viewer.user, issuedAt: Date.now() });
    const uid = String(viewer.user.uid);

    const openPage = async (mode) => {
      const context = await browser.newContext({ baseURL: server.origin, viewport: { width: 1280, height: 800 } });
      await context.addInitScript(
        ({ value, key, view }) => {
          localStorage.setItem('quillmere_session', value);
          localStorage.setItem(key, view);
        },
        { value: session, key: `dashboard_idea_view_mode_${uid}`, view: mode },
      );
      let reported;
      const drawn = new Promise((done) => (reported = done));
      await context.exposeBinding('__benchDrawn', () => reported());
      await context.addInitScript(instrument, { watchFirstCard: mode === 'grid' });
      return { context, page: await context.newPage(), drawn };
    };

    // First Explore page: a fresh context each run (cold page, warm server).
    const firstPage = [];
    for (let run = 0; run < RUNS + 1; run += 1) {
      const { context, page, drawn: shown } = await openPage('grid');
      await page.goto('/#/');
      await shown;
      const marks = await page.evaluate(() => ({
        ...window.__bench,
        domReady: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
        query: performance
          .getEntriesByType('resource')
          .filter((entry) => entry.name.endsWith('/v1/query'))
          .map((entry) => ({ sent: entry.startTime, answered: entry.responseEnd }))[0],
        resources: performance
          .getEntriesByType('resource')
          .map((entry) => ({ name: new URL(entry.name).pathname, start: entry.startTime, end: entry.responseEnd })),
        paints: [...performance.getEntriesByType('paint'), ...performance.getEntriesByType('mark')].map((entry) => ({ name: entry.name, at: entry.startTime })),
      }));
      await context.close();
      if (run === 0) continue; // warm-up
      const drawn = marks.drawn;
      firstPage.push({
        drawn,
        connectionUp: marks.connectionUp,
        afterConnection: drawn - marks.connectionUp,
        domReady: marks.domReady,
        querySent: marks.query?.sent ?? null,
        queryAnswered: marks.query?.answered ?? null,
        timeline: { resources: marks.resources, paints: marks.paints, tasks: marks.tasks },
      });
    }

    // City view: reveal to each mark in one page.
    const city = [];
    for (let run = 0; run < Math.min(RUNS, 3); run += 1) {
      const { context, page } = await openPage('city');
      await page.goto('/#/');
      await page.waitForSelector('[data-testid="building-progress"]');
      const result = { marks: [] };
      for (const mark of MARKS) {
        const reveal = await page.evaluate(revealCity, mark);
        const last = reveal.steps.at(-1);
        result.marks.push({ mark, shown: reveal.shown, stepMs: last?.ms ?? null, totalMs: reveal.totalMs, longestFrame: reveal.longestFrame, longestTask: reveal.longestTask, stepsTo: reveal.steps.length });
      }
      city.push(result);
      await context.close();
    }

    console.log('\nFirst Explore page (median of %d, cold page each run)', firstPage.length);
    console.log(`  page opened to connection up      ${ms(median(firstPage.map((r) => r.connectionUp)))}`);
    console.log(`  connection up to first page drawn ${ms(median(firstPage.map((r) => r.afterConnection)))}`);
    console.log(`  page opened to first page drawn   ${ms(median(firstPage.map((r) => r.drawn)))}`);
    console.log(`  (Explore query sent at            ${ms(median(firstPage.map((r) => r.querySent)))}, answered at ${ms(median(firstPage.map((r) => r.queryAnswered)))})`);
    console.log(`  (DOMContentLoaded                 ${ms(median(firstPage.map((r) => r.domReady)))})`);
    if (TIMELINE) printTimeline(firstPage);
    console.log('\nCity view (median of %d runs; each mark continues from the previous one)', city.length);
    console.log('  buildings | step that reached it | time since previous mark | longest frame | longest task');
    for (let i = 0; i < MARKS.length; i += 1) {
      const rows = city.map((run) => run.marks[i]);
      console.log(
        `  ${String(median(rows.map((r) => r.shown))).padStart(9)} | ${ms(median(rows.map((r) => r.stepMs))).padStart(20)} | ${ms(median(rows.map((r) => r.totalMs))).padStart(24)} | ${ms(median(rows.map((r) => r.longestFrame))).padStart(13)} | ${ms(median(rows.map((r) => r.longestTask))).padStart(12)}`,
      );
    }
    const summary = firstPage.map(({ timeline: _timeline, ...rest }) => rest);
    console.log(JSON.stringify({ ideas: IDEAS, seedSeconds: seconds, firstPage: summary, city }));
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
