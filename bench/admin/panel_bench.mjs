#!/usr/bin/env node
// The admin panel's idea health and user management tabs, and the analytics dashboard's overview
// and ideas table, in headless Chromium with N rows each.
//
//   node bench/admin/panel_bench.mjs [--rows N] [--runs R]
//
// Builds bench/admin/harness (the two real tabs on a page of their own, fed generated rows as
// the panel feeds them once the server answered) and measures at 1280x800, R runs on a fresh page
// each: opening each tab until the frame after its rows are drawn, scrolling its list through
// 40 steps of 600 px, choosing a filter, and (users) typing a search; each with the longest
// frame (gap between animation frames) and longest task in its window; then the analytics
// overview (cards and charts of a summary) and its ideas table (opened, scrolled, sorted by
// title). Prints a table and one JSON line.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ms, option, run } from '../browserBench.mjs';
import { onFreshPage, printMedians, readMarks, resetMarks, settle, withHarness } from '../harnessPage.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const ROWS = option('--rows', 100_000);
const RUNS = option('--runs', 5);

/** In the page: mounts a tab and answers at the frame after `shown` (its first row) is drawn. */
function openTab([tab, shown]) {
  return new Promise((done) => {
    const started = performance.now();
    window.panelBench.mount(tab);
    const check = () => {
      if (document.querySelector(shown)) requestAnimationFrame(() => done(performance.now() - started));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/** In the page: scrolls the list 40 times by 600 px, one step a frame. */
function scrollList(selector) {
  return new Promise((done) => {
    const list = document.querySelector(selector);
    const started = performance.now();
    let steps = 0;
    const step = () => {
      list.scrollBy(0, 600);
      steps += 1;
      if (steps < 40) requestAnimationFrame(step);
      else requestAnimationFrame(() => done(performance.now() - started));
    };
    requestAnimationFrame(step);
  });
}

/** In the page: clicks the button whose text starts with `label`, answering at the frame after. */
function clickButton(label) {
  return new Promise((done) => {
    const started = performance.now();
    [...document.querySelectorAll('button')].find((button) => button.textContent.startsWith(label)).click();
    requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
  });
}

async function step(page, result, key, action, argument) {
  await resetMarks(page);
  const took = await page.evaluate(action, argument);
  await settle(page);
  result[key] = { ms: took, ...(await readMarks(page)) };
}

async function measure(page, origin) {
  await page.goto(`${origin}/?rows=${ROWS}`);
  await page.waitForFunction(() => window.panelBench !== undefined);
  await settle(page);
  const result = {};
  const rows = '[data-testid="virtual-rows"]';
  await step(page, result, 'openHealth', openTab, ['health', `${rows} [role="row"]`]);
  await step(page, result, 'scrollHealth', scrollList, rows);
  await step(page, result, 'filterHealth', clickButton, '🔴 Dead');
  await step(page, result, 'openUsers', openTab, ['users', `${rows} [role="row"]`]);
  await step(page, result, 'scrollUsers', scrollList, rows);
  await step(page, result, 'filterUsers', clickButton, 'Power Users');
  await resetMarks(page);
  const started = Date.now();
  await page.getByPlaceholder('Search by name or email...').pressSequentially('person 42', { delay: 30 });
  await page.getByTestId('user-row').first().waitFor();
  await settle(page);
  result.searchUsers = { ms: Date.now() - started, ...(await readMarks(page)) };
  const ideas = '[data-testid="ideas-table-body"]';
  await step(page, result, 'openOverview', openTab, ['overview', '.recharts-surface']);
  await step(page, result, 'openIdeas', openTab, ['ideas', `${ideas} [role="row"]`]);
  await step(page, result, 'scrollIdeas', scrollList, ideas);
  await step(page, result, 'sortIdeas', clickButton, 'Title');
  return result;
}

async function main() {
  await withHarness(join(here, 'harness'), [], async (browser, origin) => {
    const runs = [];
    for (let i = 0; i < RUNS; i += 1) runs.push(await onFreshPage(browser, origin, measure));
    const steps = [
      ['openHealth', 'open idea health'],
      ['scrollHealth', 'scroll health 40 x 600 px'],
      ['filterHealth', 'filter: dead'],
      ['openUsers', 'open user management'],
      ['scrollUsers', 'scroll users 40 x 600 px'],
      ['filterUsers', 'filter: power users'],
      ['searchUsers', 'type a 9-letter search'],
      ['openOverview', 'open analytics overview'],
      ['openIdeas', 'open analytics ideas table'],
      ['scrollIdeas', 'scroll ideas 40 x 600 px'],
      ['sortIdeas', 'sort ideas by title'],
    ];
    const summary = printMedians(`admin panel tabs and analytics dashboard: ${ROWS} rows each; median of ${RUNS} runs`, steps, runs);
    const worstFrame = Math.max(...runs.flatMap((r) => steps.map(([key]) => r[key].longestFrame)));
    console.log(`  worst frame over every run and step: ${ms(worstFrame)}`);
    console.log(JSON.stringify({ bench: 'admin-panel', rows: ROWS, runs: RUNS, summary, worstFrame }));
  });
}

run(main);
