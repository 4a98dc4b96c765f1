#!/usr/bin/env node
// The team chat in headless Chromium against a real quillmere-server.
//
//   node bench/chat/team_chat_bench.mjs [build-dir] [--messages N] [--opens N] [--pages N] [--sends N] [--clients N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder; an Idea Contributor publishes
// an open idea, an executor joins it and each sends one message through sendTeamMessage. The
// server is then stopped and the thread filled to N messages (10,000 by default) by copying the
// executor's stored message in the SQLite file with newer texts and times (the send rate limit
// would take hours through the operation), and the server starts again on the same folder.
// Two figures:
//  - opening the thread: the app is loaded and connected on the dashboard, then the address
//    changes to the workshop's discussion; timed from that change to the frame after the newest
//    message is drawn (`--opens` times, 10 by default, the first opening not counted);
//  - a message reaching open team chats: `--pages` browser pages (50 by default, half of them
//    each member's) keep the discussion open; the two members take turns sending `--sends`
//    messages (20 by default, the first not counted) from their own page's script, and each
//    message is timed from the call to the frame after it is drawn on every page. All pages run
//    in one browser on this machine, so their wall clocks are the same clock;
//  - the same without drawing: `--clients` live connections (50 by default) in one page, each
//    signed in and listening with the frames the team chat sent, timed from the call to the
//    arrival of the message's frame.
// Prints a table and one JSON line.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, run, callAs, signUpBenchPerson, appears } from '../browserBench.mjs';

const MESSAGES = option('--messages', 10_000);
const OPENS = option('--opens', 10);
const PAGES = option('--pages', 50);
const SENDS = option('--sends', 20);
const CLIENTS = option('--clients', 50);

const binary = join(build, 'server/quillmere-server');

async function seed(origin) {
  const person = (name, role) => signUpBenchPerson(origin, name, role);
  const owner = await person('Owner', 'ic');
  const member = await person('Member', 'executor');
  await callAs(origin, member, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  const idea = await callAs(origin, owner, 'publishIdea', {
    idea: { title: 'Team chat bench', overview: 'A team that talks a lot.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building' },
  });
  await callAs(origin, member, 'joinIdea', { ideaId: idea.id, userId: member.user.uid });
  await callAs(origin, owner, 'sendTeamMessage', { ideaId: idea.id, userId: owner.user.uid, text: 'First message' });
  await callAs(origin, member, 'sendTeamMessage', { ideaId: idea.id, userId: member.user.uid, text: 'Template message' });
  return { owner, member, ideaId: idea.id };
}

/**
 * Copies the stored "Template message" into `count` messages "Bench message 00000".., one second
 * apart and ending now; the last one's id is "bench<count-1>" (zero-padded to five digits).
 */
function fillThread(dataDir, count) {
  const sql = `
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ${count}),
    template AS (SELECT parent, data, created FROM documents WHERE json_extract(data, '$.text') = 'Template message')
    INSERT INTO documents (parent, id, data, created, updated)
    SELECT template.parent, printf('bench%05d', i),
           json_set(template.data, '$.text', printf('Bench message %05d', i),
                    '$.timestamp', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', printf('%d seconds', i - ${count}))),
           template.created, template.created
    FROM n, template;
    DELETE FROM documents WHERE json_extract(data, '$.text') = 'Template message';`;
  const file = join(dataDir, databaseFile(dataDir));
  // The query indexes call a function only the server defines; they are dropped here and the
  // server builds them again, over every row, when a query first needs them.
  const drops = execFileSync('sqlite3', [file, "SELECT 'DROP INDEX \"' || name || '\";' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"]);
  execFileSync('sqlite3', [file], { input: `${drops}\n${sql}` });
}

function databaseFile(dataDir) {
  const listing = execFileSync('ls', [dataDir]).toString().split('\n');
  const file = listing.find((name) => /\.(sqlite3?|db)$/.test(name));
  if (!file) throw new Error(`no database file in ${dataDir}: ${listing.join(' ')}`);
  return file;
}

/** In the page: the wall-clock time of the frame after a message with exactly `text` is drawn in the discussion. */
function messageArrives(text) {
  const present = () => [...document.querySelectorAll('[aria-label="Team Discussion"] li[id^="message-"] p')].some((p) => p.textContent === text);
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

/** In the page: sends `text` through the server (with `token`, else the page's session); the wall-clock time of the call. */
async function sendFromPage({ ideaId, userId, text, token }) {
  const session = token ? { token } : JSON.parse(localStorage.getItem('quillmere_session')).session;
  const at = performance.timeOrigin + performance.now();
  const response = await fetch('/v1/call/sendTeamMessage', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${session.token}` },
    body: JSON.stringify({ data: { ideaId, userId, text } }),
  });
  const body = await response.json();
  if (body.error) throw new Error(body.error.message);
  return at;
}

async function main() {
  let server = await startServerProcess(binary, 'quillmere-bench-');
  const dataDir = server.dataDir;
  const browser = await launchChromium();
  try {
    const { owner, member, ideaId } = await seed(server.origin);
    await server.kill();
    fillThread(dataDir, MESSAGES);
    server = await startServerProcess(binary, 'quillmere-bench-', {}, dataDir);

    const contextFor = async (who) => {
      const context = await browser.newContext({ baseURL: server.origin, viewport: { width: 1280, height: 800 } });
      const session = JSON.stringify({ session: who.session, user: who.user, issuedAt: Date.now() });
      await context.addInitScript((value) => localStorage.setItem('quillmere_session', value), session);
      return context;
    };
    const newest = `#message-bench${String(MESSAGES - 1).padStart(5, '0')}`;
    const discussion = `#/idea/${ideaId}/workshop?tab=discussion`;

    // Opening the thread.
    const memberContext = await contextFor(member);
    const page = await memberContext.newPage();
    // The team chat's live connection: its address and the frames it sends (sign-in, listen).
    const live = { url: null, frames: [] };
    page.on('websocket', (socket) => {
      live.url = socket.url();
      socket.on('framesent', ({ payload }) => live.frames.push(String(payload)));
    });
    await page.goto('/#/');
    await page.getByRole('button', { name: 'City View' }).waitFor();
    const opens = [];
    for (let i = 0; i < OPENS + 1; i += 1) {
      await page.evaluate(() => {
        window.location.hash = '#/';
      });
      await page.getByRole('button', { name: 'City View' }).waitFor();
      const drawn = page.evaluate(appears, newest);
      const startedAt = await page.evaluate((address) => {
        const at = performance.timeOrigin + performance.now();
        window.location.hash = address;
        return at;
      }, discussion);
      const seenAt = await drawn;
      if (i > 0) opens.push(seenAt - startedAt); // the first opening loads the workshop's code
    }

    // A message reaching open team chats.
    const ownerContext = await contextFor(owner);
    const pages = [page];
    await page.goto(`/${discussion}`);
    await page.locator(newest).waitFor();
    while (pages.length < PAGES) {
      const next = await (pages.length % 2 === 0 ? memberContext : ownerContext).newPage();
      await next.goto(`/${discussion}`);
      await next.locator(newest).waitFor({ timeout: 60_000 });
      pages.push(next);
    }
    const senders = [
      { page: pages[1], userId: owner.user.uid },
      { page: pages[0], userId: member.user.uid },
    ];
    const reaches = [];
    const slowest = [];
    for (let i = 0; i < SENDS + 1; i += 1) {
      const text = `Live bench message ${i}`;
      const arrivals = Promise.all(pages.map((open) => open.evaluate(messageArrives, text)));
      const sender = senders[i % 2];
      const sentAt = await sender.page.evaluate(sendFromPage, { ideaId, userId: sender.userId, text });
      const seen = (await arrivals).map((at) => at - sentAt);
      if (i > 0) {
        reaches.push(...seen); // the first message warms up the pages
        slowest.push(Math.max(...seen));
      }
      await page.waitForTimeout(200);
    }

    // The same messages to live clients that listen as the team chat does: one page holds CLIENTS
    // connections, each signed in and listening with the chat's own frames, and sends the message
    // itself, so one clock times all of them.
    const auth = live.frames.find((frame) => JSON.parse(frame).t === 'auth');
    const listen = live.frames.find((frame) => frame.includes('"listen"') && frame.includes('/messages'));
    if (!live.url || !listen) throw new Error('the team chat\'s live frames were not seen');
    // The open chats are closed first: they would draw every message meanwhile.
    for (const open of pages) await open.close();
    const clientsPage = await memberContext.newPage();
    await clientsPage.goto('/robots.txt');
    await clientsPage.evaluate(
      ({ url, auth, listen, count }) =>
        new Promise((ready, failed) => {
          window.__clients = [];
          let listening = 0;
          for (let i = 0; i < count; i += 1) {
            const socket = new WebSocket(url);
            const client = { socket, heard: new Map() };
            socket.onopen = () => {
              if (auth) socket.send(auth);
              socket.send(listen);
            };
            socket.onerror = () => failed(new Error('a live client failed'));
            socket.onmessage = (event) => {
              const at = performance.timeOrigin + performance.now();
              if (!client.ready) {
                client.ready = true;
                listening += 1;
                if (listening === count) ready();
              }
              const found = /Live client message \d+/.exec(event.data);
              if (found && !client.heard.has(found[0])) client.heard.set(found[0], at);
            };
            window.__clients.push(client);
          }
        }),
      { url: live.url, auth, listen, count: CLIENTS },
    );
    const clientReaches = [];
    for (let i = 0; i < SENDS + 1; i += 1) {
      const text = `Live client message ${i}`;
      const sender = i % 2 === 0 ? member : owner;
      const sentAt = await clientsPage.evaluate(sendFromPage, { ideaId, userId: sender.user.uid, text, token: sender.session.token });
      await clientsPage.waitForFunction((wanted) => window.__clients.every((client) => client.heard.has(wanted)), text, { timeout: 30_000 });
      const heard = await clientsPage.evaluate((wanted) => window.__clients.map((client) => client.heard.get(wanted)), text);
      if (i > 0) clientReaches.push(...heard.map((at) => at - sentAt));
      // The send rate limit allows 30 a minute per account; the two members take turns.
      await clientsPage.waitForTimeout(1000);
    }
    const clientSorted = [...clientReaches].sort((a, b) => a - b);
    const clientP99 = clientSorted[Math.min(clientSorted.length - 1, Math.ceil(clientSorted.length * 0.99) - 1)];

    const sorted = [...reaches].sort((a, b) => a - b);
    const p99 = sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.99) - 1)];
    console.log(`\nTeam chat (${MESSAGES} messages in the thread)`);
    console.log(`  discussion opened after connection → newest message drawn: median ${ms(median(opens))}   worst ${ms(Math.max(...opens))}   (${opens.length} openings)`);
    console.log(
      `  message sent → drawn on ${pages.length} open team chats: median ${ms(median(reaches))}   p99 ${ms(p99)}   worst ${ms(sorted.at(-1))}   ` +
        `(${SENDS} messages; median of each message's last page ${ms(median(slowest))})`,
    );
    console.log(`  message sent → received by ${CLIENTS} live clients listening as the team chat does: median ${ms(median(clientReaches))}   p99 ${ms(clientP99)}   worst ${ms(clientSorted.at(-1))}   (${SENDS} messages)`);
    console.log(
      JSON.stringify({ messages: MESSAGES, pages: pages.length, clients: CLIENTS, clientP99Ms: Number(clientP99.toFixed(1)), openMs: opens.map((v) => Number(v.toFixed(1))), reachP99Ms: Number(p99.toFixed(1)), lastPageMs: slowest.map((v) => Number(v.toFixed(1))) }),
    );
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
