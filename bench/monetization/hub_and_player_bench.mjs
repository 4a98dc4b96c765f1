#!/usr/bin/env node
// The monetization hub with many money lines, and the calm room's player, in headless Chromium
// against a real quillmere-server.
//
//   node bench/monetization/hub_and_player_bench.mjs [build-dir] [--lines N] [--runs N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder; an Idea Contributor publishes
// an idea at "MVP Development" and saves N revenue and N cost lines (250 each by default, 500 in
// all). Five figures, each the median of `--runs` (10 by default):
//  - opening the hub: from the address change to the frame after the dashboard's cards are drawn
//    (the hub's code and the live idea loaded on the way);
//  - Finance Tracking: from the tab's click to the frame after every line's entry fields are drawn;
//  - the dashboard: from the tab's click (coming back from Finance Tracking) to its drawn frame;
//  - starting audio: in the calm room, from the click on Play to the audio element's "playing" event;
//  - switching views while playing: five view changes away from and back to the calm room, counting
//    the pause, waiting, stalled and emptied events of the audio element (0 means never interrupted).
// Prints a table and one JSON line.
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, run, callAs, signUpBenchPerson } from '../browserBench.mjs';

const LINES = option('--lines', 250);
const RUNS = option('--runs', 10);


async function seed(origin) {
  const owner = await signUpBenchPerson(origin, 'Hub', 'ic');
  const idea = await callAs(origin, owner, 'publishIdea', {
    idea: { title: 'Hub bench', overview: 'An idea with a long ledger.', icUserId: owner.user.uid, joinability: 'open', progressStage: 'Initial Team Building' },
  });
  await callAs(origin, owner, 'updateIdeaProgressStage', { ideaId: idea.id, stage: 'MVP Development' });
  const categories = ['recurring', 'subscription', 'one-time', 'commission'];
  const costCategories = ['R&D', 'Marketing', 'Operations', 'Infrastructure', 'Legal', 'Other'];
  const revenue = Array.from({ length: LINES }, (_, i) => ({
    id: `rev-${i}`,
    name: `Revenue line ${i}`,
    description: `Line ${i} of the bench ledger`,
    amount: 10 + (i % 90),
    category: categories[i % categories.length],
  }));
  const costs = Array.from({ length: LINES }, (_, i) => ({
    id: `cost-${i}`,
    name: `Cost line ${i}`,
    amount: 5 + (i % 40),
    type: i % 2 ? 'variable' : 'fixed',
    category: costCategories[i % costCategories.length],
    recurring: i % 3 !== 0,
  }));
  await callAs(origin, owner, 'saveFinanceEntries', { ideaId: idea.id, revenueStreams: { upsert: revenue }, costStructure: { upsert: costs } });
  return { owner, ideaId: idea.id };
}

/** In the page: the wall-clock time of the frame after `count` elements match `selector`. */
function appears([selector, count]) {
  return new Promise((done) => {
    const seen = () => requestAnimationFrame(() => done(performance.timeOrigin + performance.now()));
    if (document.querySelectorAll(selector).length >= count) return seen();
    const observer = new MutationObserver(() => {
      if (document.querySelectorAll(selector).length < count) return;
      observer.disconnect();
      seen();
    });
    observer.observe(document.body, { subtree: true, childList: true });
  });
}

const now = () => performance.timeOrigin + performance.now();

async function main() {
  const server = await startServerProcess(join(build, 'server/quillmere-server'), 'quillmere-bench-');
  const browser = await launchChromium();
  try {
    const { owner, ideaId } = await seed(server.origin);
    const context = await browser.newContext({ baseURL: server.origin, viewport: { width: 1280, height: 800 } });
    const session = JSON.stringify({ session: owner.session, user: owner.user, issuedAt: Date.now() });
    await context.addInitScript((value) => {
      localStorage.setItem('quillmere_session', value);
    }, session);
    const page = await context.newPage();
    await page.goto('/#/');
    await page.getByRole('button', { name: 'City View' }).waitFor();

    const opens = [];
    const tracking = [];
    const dashboards = [];
    for (let i = 0; i < RUNS + 1; i += 1) {
      await page.evaluate(() => {
        window.location.hash = '#/';
      });
      await page.getByRole('button', { name: 'City View' }).waitFor();
      const drawn = page.evaluate(appears, ['[data-testid="figure-card"]', 4]);
      const startedAt = await page.evaluate((id) => {
        const at = performance.timeOrigin + performance.now();
        window.location.hash = `#/idea/${id}/monetization`;
        return at;
      }, ideaId);
      const open = (await drawn) - startedAt;
      const guide = page.getByRole('button', { name: 'Got it' });
      if (await guide.isVisible()) await guide.click();
      const lines = page.evaluate(appears, ['[data-testid="revenue-line"] input, [data-testid="cost-line"] input', LINES * 4]);
      const clickedAt = await page.evaluate(() => {
        const at = performance.timeOrigin + performance.now();
        document.getElementById('hub-tab-tracking').click();
        return at;
      });
      const track = (await lines) - clickedAt;
      // Back to the dashboard: its figures and chart over every line, with the idea already loaded.
      const cards = page.evaluate(appears, ['[data-testid="figure-card"]', 4]);
      const backAt = await page.evaluate(() => {
        const at = performance.timeOrigin + performance.now();
        document.getElementById('hub-tab-dashboard').click();
        return at;
      });
      const dashboard = (await cards) - backAt;
      if (i > 0) {
        opens.push(open);
        tracking.push(track);
        dashboards.push(dashboard);
      }
    }

    const starts = [];
    let interruptions = 0;
    for (let i = 0; i < RUNS; i += 1) {
      await page.evaluate(() => {
        window.location.hash = '#/calm-room';
      });
      const slot = page.locator('#calm-room-audio-slot');
      await slot.getByRole('button', { name: 'Play' }).waitFor();
      const started = await page.evaluate(() => {
        const audio = document.querySelector('[data-testid="ambient-audio"]');
        const button = document.querySelector('#calm-room-audio-slot button[aria-label="Play"]');
        return new Promise((done) => {
          const at = performance.timeOrigin + performance.now();
          audio.addEventListener('playing', () => done(performance.timeOrigin + performance.now() - at), { once: true });
          button.click();
        });
      });
      starts.push(started);
      // Away and back five times while playing, watching for anything that stops the sound.
      interruptions += await page.evaluate(async () => {
        const audio = document.querySelector('[data-testid="ambient-audio"]');
        let count = 0;
        const note = () => (count += 1);
        const kinds = ['pause', 'waiting', 'stalled', 'emptied'];
        kinds.forEach((kind) => audio.addEventListener(kind, note));
        for (const hash of ['#/', '#/profile', '#/calm-room', '#/', '#/calm-room']) {
          window.location.hash = hash;
          await new Promise((done) => setTimeout(done, 300));
        }
        kinds.forEach((kind) => audio.removeEventListener(kind, note));
        return count;
      });
      await page.locator('#calm-room-audio-slot').getByRole('button', { name: 'Pause' }).click();
      // Start cold each time: another track, loaded afresh.
      await page.locator('#calm-room-audio-slot').getByRole('button', { name: 'Next track' }).click();
    }

    const figures = {
      lines: LINES * 2,
      hubOpenMs: median(opens),
      financeTrackingMs: median(tracking),
      dashboardMs: median(dashboards),
      audioStartMs: median(starts),
      audioStartMaxMs: Math.max(...starts),
      interruptionsWhileSwitching: interruptions,
    };
    console.log('| figure | median |');
    console.log('|---|---|');
    console.log(`| opening the hub (${LINES * 2} lines) | ${ms(figures.hubOpenMs)} |`);
    console.log(`| Finance Tracking with ${LINES * 2} lines | ${ms(figures.financeTrackingMs)} |`);
    console.log(`| back to the dashboard over ${LINES * 2} lines | ${ms(figures.dashboardMs)} |`);
    console.log(`| audio start after Play (max ${ms(figures.audioStartMaxMs)}) | ${ms(figures.audioStartMs)} |`);
    console.log(`| interruptions in ${RUNS * 5} view changes while playing | ${interruptions} |`);
    console.log(JSON.stringify(figures));
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
