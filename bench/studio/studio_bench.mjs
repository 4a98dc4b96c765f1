#!/usr/bin/env node
// The vision studio's mind map and the workshop's project timeline in headless Chromium.
//
//   node bench/studio/studio_bench.mjs [--nodes N] [--branch B] [--steps S] [--milestones M] [--runs R] [--shots DIR]
//
// Builds bench/studio/harness (the real MindMap and ProjectTimeline on a page of their own, fed
// generated data) with the interface's Vite, serves it from a temporary folder, and measures at
// 1280x800, R runs on a fresh page each:
//   - mind map open: mounting a map of N nodes until the frame after its nodes are drawn;
//   - pan: a background drag of 60 pointer moves, and zoom: 20 Ctrl+wheel steps, each with the
//     longest frame (gap between animation frames) and longest task in its window;
//   - branch move: dropping the first branch (B nodes) onto a node of another branch, through the
//     nodes' own drop handler, until the frame that shows the branch moved;
//   - timeline: mounting the chart of S roadmap steps and M milestones until the frame after its
//     first rows, and until the frame after its last row (the longest frame and task cover both).
// --shots DIR also saves screenshots of both views at 800x600 and 1280x800, light and dark.
// Prints a table and one JSON line.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ms, option, run } from '../browserBench.mjs';
import { onFreshPage, printMedians, readMarks, resetMarks, settle, withHarness } from '../harnessPage.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const NODES = option('--nodes', 1000);
const BRANCH = option('--branch', 200);
const STEPS = option('--steps', 100);
const MILESTONES = option('--milestones', 200);
const RUNS = option('--runs', 5);
const shotsAt = process.argv.indexOf('--shots');
const SHOTS = shotsAt >= 0 ? resolve(process.argv[shotsAt + 1]) : null;


/** In the page: mounts the view and answers at the frame after `selector` appears. */
function mountUntil(selector) {
  return new Promise((done) => {
    const started = performance.now();
    window.studioBench.mount();
    const check = () => {
      if (document.querySelector(selector)) requestAnimationFrame(() => done(performance.now() - started));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/** In the page: mounts the view; answers the frame after `selector` first appears and the frame after `count` of them. */
function mountUntilAll([selector, count]) {
  return new Promise((done) => {
    const started = performance.now();
    let first = null;
    window.studioBench.mount();
    const check = () => {
      const found = document.querySelectorAll(selector).length;
      if (first === null && found > 0) requestAnimationFrame(() => (first = performance.now() - started));
      if (found >= count) requestAnimationFrame(() => requestAnimationFrame(() => done({ first, all: performance.now() - started })));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/** In the page: drops node `dragged` onto node `target` and answers when the frame shows it there. */
function dropBranch([dragged, target]) {
  return new Promise((done) => {
    const data = new DataTransfer();
    data.setData('application/mindmap-node', dragged);
    const on = document.querySelector(`[data-node-id="${target}"]`);
    const before = document.querySelector(`[data-node-id="${dragged}"]`).style.transform;
    const started = performance.now();
    on.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data }));
    on.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
    const check = () => {
      if (document.querySelector(`[data-node-id="${dragged}"]`).style.transform !== before) requestAnimationFrame(() => done(performance.now() - started));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

async function measureMindMap(page, origin) {
  await page.goto(`${origin}/?view=mindmap&mount=manual&nodes=${NODES}&branch=${BRANCH}`);
  await page.waitForFunction(() => window.studioBench !== undefined);
  await settle(page);
  const result = {};
  await resetMarks(page);
  result.open = { ms: await page.evaluate(mountUntil, '[role="treeitem"]'), ...(await readMarks(page)) };
  const drawn = await page.locator('[role="treeitem"]').count();
  if (drawn !== NODES) throw new Error(`the map drew ${drawn} nodes, not ${NODES}`);
  await settle(page);

  // Pan from an empty corner of the canvas.
  const canvas = await page.getByTestId('mind-map-canvas').boundingBox();
  await resetMarks(page);
  const panStart = Date.now();
  await page.mouse.move(canvas.x + 8, canvas.y + 8);
  await page.mouse.down();
  await page.mouse.move(canvas.x + 308, canvas.y + 208, { steps: 60 });
  await page.mouse.up();
  result.pan = { ms: Date.now() - panStart, ...(await readMarks(page)) };
  await settle(page);

  await resetMarks(page);
  const zoomStart = Date.now();
  await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  await page.keyboard.down('Control');
  for (let i = 0; i < 20; i += 1) await page.mouse.wheel(0, i < 10 ? 40 : -40);
  await page.keyboard.up('Control');
  result.zoom = { ms: Date.now() - zoomStart, ...(await readMarks(page)) };
  await settle(page);

  // The first branch (its top node is the root's first child) onto the last node drawn.
  const [branchTop, target] = await page.evaluate(() => {
    const nodes = [...document.querySelectorAll('[role="treeitem"]')];
    return [nodes[1].dataset.nodeId, nodes[nodes.length - 1].dataset.nodeId];
  });
  await resetMarks(page);
  result.move = { ms: await page.evaluate(dropBranch, [branchTop, target]), ...(await readMarks(page)) };
  await settle(page);
  return result;
}

async function measureTimeline(page, origin) {
  await page.goto(`${origin}/?view=timeline&mount=manual&steps=${STEPS}&milestones=${MILESTONES}`);
  await page.waitForFunction(() => window.studioBench !== undefined);
  await settle(page);
  await resetMarks(page);
  const rowSelector = '[aria-label="Timeline chart"] [role="row"]';
  const { first, all } = await page.evaluate(mountUntilAll, [rowSelector, STEPS + MILESTONES + 1]);
  const rows = await page.locator(rowSelector).count();
  if (rows !== STEPS + MILESTONES + 1) throw new Error(`the chart drew ${rows} rows`);
  const marks = await readMarks(page);
  return { timeline: { ms: first, ...marks }, timelineAll: { ms: all, ...marks } };
}

async function screenshots(browser, origin) {
  mkdirSync(SHOTS, { recursive: true });
  for (const theme of ['light', 'dark']) {
    for (const [width, height] of [
      [800, 600],
      [1280, 800],
    ]) {
      const page = await browser.newPage({ viewport: { width, height } });
      await page.goto(`${origin}/?view=mindmap&nodes=30&branch=8&theme=${theme}`);
      await page.locator('[role="treeitem"]').first().waitFor();
      await page.waitForTimeout(300);
      await page.screenshot({ path: join(SHOTS, `mindmap-${theme}-${width}x${height}.png`) });
      await page.goto(`${origin}/?view=timeline&steps=6&milestones=3&theme=${theme}`);
      await page.getByRole('heading', { name: 'Project Timeline' }).waitFor();
      await page.waitForTimeout(300);
      await page.screenshot({ path: join(SHOTS, `timeline-${theme}-${width}x${height}.png`) });
      await page.getByRole('button', { name: 'List', exact: true }).click();
      await page.waitForTimeout(200);
      await page.screenshot({ path: join(SHOTS, `timeline-list-${theme}-${width}x${height}.png`) });
      await page.close();
    }
  }
}

async function main() {
  await withHarness(join(here, 'harness'), [], async (browser, origin) => {
    if (SHOTS !== null) await screenshots(browser, origin);
    const runs = [];
    for (let i = 0; i < RUNS; i += 1) {
      const result = {};
      for (const measure of [measureMindMap, measureTimeline]) Object.assign(result, await onFreshPage(browser, origin, measure));
      runs.push(result);
    }
    const steps = [
      ['open', `mind map: open ${NODES} nodes`],
      ['pan', 'mind map: pan (60 moves)'],
      ['zoom', 'mind map: Ctrl+wheel zoom (20 steps)'],
      ['move', `mind map: move a ${BRANCH}-node branch`],
      ['timeline', `timeline: ${STEPS} + ${MILESTONES}, first frame`],
      ['timelineAll', `timeline: ${STEPS} + ${MILESTONES}, every row`],
    ];
    const summary = printMedians(`vision studio and timeline; median of ${RUNS} runs`, steps, runs);
    const worst = (key) => Math.max(...runs.map((r) => r[key].longestFrame));
    console.log(`  worst frame while panning or zooming over every run: ${ms(Math.max(worst('pan'), worst('zoom')))}`);
    console.log(JSON.stringify({ bench: 'studio', nodes: NODES, branch: BRANCH, steps: STEPS, milestones: MILESTONES, runs: RUNS, summary }));
  });
}

run(main);
