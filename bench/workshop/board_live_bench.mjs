#!/usr/bin/env node
// A move on the task board, seen from another member's open board, in headless Chromium against a
// real quillmere-server.
//
//   node bench/workshop/board_live_bench.mjs [build-dir] [--tasks N] [--moves N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder; an Idea Contributor publishes
// an open idea, an executor joins it, and N tasks (4 by default) are created and assigned to the
// executor. Two browser pages (CHROMIUM, default /usr/bin/chromium) open the workshop's board: the
// executor's, which drags cards with real pointer steps, and the owner's, which only watches.
// Each move (`--moves`, 30 by default, alternating To Do → Doing and back) is timed from the
// pointer release on the mover's page to the frame after the card entered the target column on
// the watcher's page. Both pages run on this machine, so their wall clocks
// (performance.timeOrigin + performance.now()) are the same clock. Prints a table and one JSON line.
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, run, callAs, signUpBenchPerson } from '../browserBench.mjs';

// Few enough that every card is drawn: the board draws long columns a page at a time.
const TASKS = option('--tasks', 4);
const MOVES = option('--moves', 30);



async function seed(origin) {
  const person = (name, role) => signUpBenchPerson(origin, name, role);
  const owner = await person('Owner', 'ic');
  const mover = await person('Mover', 'executor');
  await callAs(origin, mover, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  const idea = await callAs(origin, owner, 'publishIdea', {
    idea: { title: 'Live board bench', overview: 'A board that two members watch.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building' },
  });
  await callAs(origin, mover, 'joinIdea', { ideaId: idea.id, userId: mover.user.uid });
  const names = [];
  for (let i = 0; i < TASKS; i += 1) {
    const description = `Bench card ${String(i).padStart(3, '0')}`;
    names.push(description);
    await callAs(origin, owner, 'createTask', {
      task: { ideaId: idea.id, description, status: 'todo', priority: 'Medium', assigneeIds: [mover.user.uid] },
    });
  }
  return { owner, mover, ideaId: idea.id, names };
}

/** In the page: the wall-clock time of the frame after the named card is in the column. */
function cardArrives({ text, status }) {
  const present = () =>
    [...(document.querySelector(`[data-testid="column-${status}"]`)?.querySelectorAll('[data-testid="task-card"]') ?? [])].some((card) =>
      card.textContent.includes(text),
    );
  return new Promise((done) => {
    const seen = () => requestAnimationFrame(() => done(performance.timeOrigin + performance.now()));
    if (present()) return seen();
    const observer = new MutationObserver(() => {
      if (!present()) return;
      observer.disconnect();
      seen();
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

/** In the page: remembers the wall-clock time of every pointer release. */
function recordReleases() {
  window.__releases = [];
  window.addEventListener('pointerup', (event) => window.__releases.push(performance.timeOrigin + event.timeStamp), true);
}

async function drag(page, text, from, to) {
  const card = page.getByTestId(`column-${from}`).getByTestId('task-card').filter({ hasText: text });
  // Away from the screen's edges, where a drag scrolls the page under the pointer.
  await card.evaluate((element) => element.scrollIntoView({ block: 'center' }));
  const start = await card.boundingBox();
  const end = await page.getByTestId(`column-${to}`).boundingBox();
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 2 + 12, start.y + start.height / 2 + 6, { steps: 4 });
  await page.mouse.move(end.x + end.width / 2, Math.max(end.y + 40, start.y + start.height / 2), { steps: 10 });
  await page.mouse.up();
}

async function main() {
  const server = await startServerProcess(join(build, 'server/quillmere-server'), 'quillmere-bench-');
  const browser = await launchChromium();
  try {
    const { owner, mover, ideaId, names } = await seed(server.origin);
    const open = async (who) => {
      const context = await browser.newContext({ baseURL: server.origin, viewport: { width: 1280, height: 800 } });
      const session = JSON.stringify({ session: who.session, user: who.user, issuedAt: Date.now() });
      await context.addInitScript((value) => localStorage.setItem('quillmere_session', value), session);
      await context.addInitScript(recordReleases);
      const page = await context.newPage();
      await page.goto(`/#/idea/${ideaId}/workshop`);
      await page.getByTestId('column-todo').getByTestId('task-card').nth(TASKS - 1).waitFor();
      await page.getByTestId('room-entrance-overlay').waitFor({ state: 'detached' });
      // The room guide greets a first visit over the board.
      await page.getByRole('button', { name: 'Got it' }).click();
      return page;
    };
    const moverPage = await open(mover);
    const watcherPage = await open(owner);

    const latencies = [];
    const at = { todo: new Set(names), doing: new Set() };
    for (let i = 0; i < MOVES + 1; i += 1) {
      const text = names[i % names.length];
      const from = at.todo.has(text) ? 'todo' : 'doing';
      const to = from === 'todo' ? 'doing' : 'todo';
      const arrived = watcherPage.evaluate(cardArrives, { text, status: to });
      arrived.catch(() => undefined); // a failed drag below reports its own error
      await drag(moverPage, text, from, to);
      const seenAt = await arrived;
      const releasedAt = await moverPage.evaluate(() => window.__releases.at(-1));
      at[from].delete(text);
      at[to].add(text);
      // Wait until the mover's own board has settled on the stored move before the next one.
      await moverPage.evaluate(cardArrives, { text, status: to });
      if (i > 0) latencies.push(seenAt - releasedAt); // the first move warms up the pages
    }

    const sorted = [...latencies].sort((a, b) => a - b);
    const p90 = sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.9) - 1)];
    console.log(`\nMove on one member's board → shown on another member's open board (${latencies.length} moves, ${TASKS} cards)`);
    console.log(`  median ${ms(median(latencies))}   90th percentile ${ms(p90)}   best ${ms(sorted[0])}   worst ${ms(sorted.at(-1))}`);
    console.log(JSON.stringify({ tasks: TASKS, moves: latencies.length, latenciesMs: latencies.map((v) => Number(v.toFixed(1))) }));
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
