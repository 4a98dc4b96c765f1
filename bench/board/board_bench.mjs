#!/usr/bin/env node
// The task board in headless Chromium: a board of N top-level tasks with M subtasks.
//
//   node bench/board/board_bench.mjs [--tasks N] [--subtasks M] [--runs R] [--shots DIR]
//
// Builds bench/board/harness (the real board and task dialog on a page of their own, fed a
// generated board the way the workshop feeds it; a move answers after 30 ms and then delivers
// the changed task) with the interface's Vite, serves it from a temporary folder, and measures
// in Chromium (CHROMIUM, default /usr/bin/chromium) at 1280x800, R runs on a fresh page each:
//   - open: mounting the board until the frame after its cards are drawn;
//   - filter: choosing priority "High", then "Help needed only", then "Reset", each until the
//     frame after the change;
//   - drop: a pointer drag of a To Do card onto Doing (down, 12 moves, up), and the time from
//     releasing it to the frame that shows it in Doing;
// each with the longest frame (gap between animation frames) and longest task in its window.
// --shots DIR also saves screenshots of the board and the dialog at 800x600 and 1280x800 in
// the light and dark themes. Prints a table and one JSON line.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ms, option, run } from '../browserBench.mjs';
import { onFreshPage, printMedians, readMarks, resetMarks, settle, withHarness } from '../harnessPage.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const TASKS = option('--tasks', 500);
const SUBTASKS = option('--subtasks', 2000);
const RUNS = option('--runs', 5);
const shotsAt = process.argv.indexOf('--shots');
const SHOTS = shotsAt >= 0 ? resolve(process.argv[shotsAt + 1]) : null;


/** In the page: mounts the board and answers when the frame after the first card is drawn. */
function openBoard() {
  return new Promise((done) => {
    const started = performance.now();
    window.boardBench.mount();
    const check = () => {
      if (document.querySelector('[data-testid="task-card"]')) requestAnimationFrame(() => done(performance.now() - started));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/** In the page: applies a change to a filter control and answers at the frame after it. */
function changeFilter(step) {
  return new Promise((done) => {
    const started = performance.now();
    if (step === 'priority') {
      const select = document.querySelector('select[aria-label="Priority"]');
      select.value = 'High';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    } else if (step === 'help') {
      [...document.querySelectorAll('label')].find((label) => label.textContent === 'Help needed only').querySelector('input').click();
    } else {
      [...document.querySelectorAll('button')].find((button) => button.textContent === 'Reset').click();
    }
    requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
  });
}

/** In the page: from the pointer's release until the card is drawn in Doing. */
function dropShown(taskId) {
  return new Promise((done) => {
    const check = () => {
      if (document.querySelector(`[data-testid="column-doing"] [data-task-id="${taskId}"]`)) done(performance.now() - window.__bench.releasedAt);
      else requestAnimationFrame(check);
    };
    check();
  });
}

async function measure(page, origin) {
  await page.goto(`${origin}/?mount=manual&tasks=${TASKS}&subtasks=${SUBTASKS}`);
  await page.waitForFunction(() => window.boardBench !== undefined);
  await settle(page);
  const result = {};

  await resetMarks(page);
  const openMs = await page.evaluate(openBoard);
  await settle(page);
  result.open = { ms: openMs, ...(await readMarks(page)) };

  await page.getByRole('button', { name: 'Refine view' }).click();
  await settle(page);
  for (const step of ['priority', 'help', 'reset']) {
    await resetMarks(page);
    const stepMs = await page.evaluate(changeFilter, step);
    await settle(page);
    result[step] = { ms: stepMs, ...(await readMarks(page)) };
  }

  const card = page.locator('[data-testid="column-todo"] [data-testid="task-card"]').nth(2);
  const taskId = await card.getAttribute('data-task-id');
  const from = await card.boundingBox();
  const to = await page.getByTestId('column-doing').boundingBox();
  await resetMarks(page);
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + 120, { steps: 12 });
  await page.mouse.up();
  const shownMs = await page.evaluate(dropShown, taskId);
  await settle(page);
  result.drop = { ms: shownMs, ...(await readMarks(page)) };
  const delivered = await page.locator(`[data-testid="column-doing"] [data-task-id="${taskId}"]`).count();
  if (delivered !== 1) throw new Error('the dropped card did not stay in Doing');
  return result;
}

async function screenshots(browser, origin) {
  mkdirSync(SHOTS, { recursive: true });
  for (const theme of ['light', 'dark']) {
    for (const [width, height] of [
      [800, 600],
      [1280, 800],
    ]) {
      const page = await browser.newPage({ viewport: { width, height } });
      await page.goto(`${origin}/?tasks=40&subtasks=120&theme=${theme}`);
      await page.getByTestId('task-card').first().waitFor();
      await page.getByRole('button', { name: 'Refine view' }).click();
      await page.waitForTimeout(300);
      await page.screenshot({ path: join(SHOTS, `board-${theme}-${width}x${height}.png`) });
      await page.getByTestId('task-card').first().click();
      await page.getByRole('dialog').waitFor();
      await page.waitForTimeout(500);
      await page.screenshot({ path: join(SHOTS, `dialog-${theme}-${width}x${height}.png`) });
      await page.close();
    }
  }
}

async function main() {
  const packages = ['@dnd-kit/core', '@dnd-kit/utilities', '@dnd-kit/accessibility'];
  await withHarness(join(here, 'harness'), packages, async (browser, origin) => {
    if (SHOTS !== null) await screenshots(browser, origin);
    const runs = [];
    for (let i = 0; i < RUNS; i += 1) runs.push(await onFreshPage(browser, origin, measure));
    const steps = [
      ['open', 'open the board'],
      ['priority', 'filter: priority High'],
      ['help', 'filter: + help needed only'],
      ['reset', 'filter: reset'],
      ['drop', 'drop To Do -> Doing (release to shown)'],
    ];
    const summary = printMedians(`task board: ${TASKS} top-level tasks, ${SUBTASKS} subtasks; median of ${RUNS} runs`, steps, runs);
    const worstFrame = Math.max(...runs.flatMap((r) => steps.map(([key]) => r[key].longestFrame)));
    console.log(`  worst frame over every run and step: ${ms(worstFrame)}`);
    console.log(JSON.stringify({ bench: 'board', tasks: TASKS, subtasks: SUBTASKS, runs: RUNS, summary, worstFrame }));
  });
}

run(main);
