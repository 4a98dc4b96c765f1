// Two servers on one PostgreSQL database behind HAProxy: two people on different servers see
// each other's city chat messages live, and when one server dies mid-session both pages carry
// on through the balancer on the other one.
//
// The balancer has two entry points, each preferring one server and falling back to the other,
// so the two people are sure to start on different servers.
import { request as apiRequest, type Browser, type Page } from '@playwright/test';
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { expect, test } from '../fixtures';
import { signInPage, signUpOverApi, type SignedIn } from '../people';
import { startServerProcess, type ServerProcess } from '../serverProcess.mjs';

const root = resolve(import.meta.dirname, '../../..');
const serverBinary = process.env.QUILLMERE_SERVER ?? join(root, 'build/server/quillmere-server');
const postgresScript = join(root, 'tests/support/postgres.sh');

async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      probe.close(() => done(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

function portOf(origin: string): number {
  return Number(new URL(origin).port);
}

/** HAProxy with one entry point per server, each falling back to the other server. */
async function startBalancer(dir: string, servers: ServerProcess[]): Promise<{ origins: string[]; process: ChildProcess }> {
  const ports = [await freePort(), await freePort()];
  const [first, second] = servers.map((server) => portOf(server.origin));
  const entry = (name: string, port: number, preferred: number, fallback: number) => `
frontend ${name}
    bind 127.0.0.1:${port}
    default_backend ${name}_servers
backend ${name}_servers
    option httpchk GET /readyz
    default-server check inter 300ms fall 1 rise 1
    server main 127.0.0.1:${preferred}
    server spare 127.0.0.1:${fallback} backup
`;
  const config = `
defaults
    mode http
    timeout connect 2s
    timeout client 60s
    timeout server 60s
    timeout tunnel 2m
    retries 2
    option redispatch
${entry('one', ports[0], first, second)}
${entry('two', ports[1], second, first)}
`;
  const file = join(dir, 'haproxy.cfg');
  writeFileSync(file, config);
  const child = spawn('haproxy', ['-db', '-f', file], { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr?.on('data', (chunk) => (errors += chunk.toString()));
  const origins = ports.map((port) => `http://127.0.0.1:${port}`);
  // Ready once each entry point answers from a server.
  for (const origin of origins) {
    await expect
      .poll(async () => {
        if (child.exitCode !== null) throw new Error(`haproxy exited:\n${errors}`);
        try {
          return (await fetch(`${origin}/healthz`)).status;
        } catch {
          return 0;
        }
      })
      .toBe(200);
  }
  return { origins, process: child };
}

/** Live queries each server follows now, from its metrics (read from this machine). */
async function liveListeners(server: ServerProcess): Promise<number> {
  const text = await (await fetch(`${server.origin}/metrics`)).text();
  const match = /^quillmere_live_listeners (\d+)/m.exec(text);
  return match ? Number(match[1]) : 0;
}

async function openChat(browser: Browser, origin: string, who: SignedIn): Promise<Page> {
  const context = await browser.newContext({ baseURL: origin });
  const page = await context.newPage();
  await signInPage(page, who);
  await page.goto('/#/?tab=city-chat');
  await expect(page.getByRole('heading', { name: 'City Chat' })).toBeVisible();
  return page;
}

async function say(page: Page, text: string) {
  await page.getByLabel('City chat message').fill(text);
  await page.getByRole('button', { name: 'Send' }).click();
}

test('two servers behind a balancer: changes cross live, and a dead server loses nothing', async ({ browser, consoleErrors }) => {
  test.setTimeout(120_000);
  // The killed server's live connections and calls fail once before they go elsewhere.
  consoleErrors.allow(/WebSocket|ERR_CONNECTION|ERR_EMPTY_RESPONSE|status of 50[234]|Failed to load resource/);
  const dir = mkdtempSync(join(tmpdir(), 'quillmere-scale-out-'));
  const postgres = join(dir, 'postgres');
  execFileSync(postgresScript, ['start', postgres]);
  const servers: ServerProcess[] = [];
  let balancer: ChildProcess | undefined;
  try {
    const conninfo = readFileSync(join(postgres, 'conninfo'), 'utf8').trim();
    for (let i = 0; i < 2; i += 1) {
      servers.push(await startServerProcess(serverBinary, 'quillmere-e2e-', { QUILLMERE_STORE_POSTGRES: conninfo }));
    }
    const started = await startBalancer(dir, servers);
    balancer = started.process;
    const [entryOne, entryTwo] = started.origins;

    const api = await apiRequest.newContext({ baseURL: entryOne });
    const ann = await signUpOverApi(api, 'Ann Onfirst', 'executor');
    const bob = await signUpOverApi(api, 'Bob Onsecond', 'executor');
    await api.dispose();

    const annPage = await openChat(browser, entryOne, ann);
    const bobPage = await openChat(browser, entryTwo, bob);
    // Each server follows live queries: the two people are on different servers.
    for (const server of servers) await expect.poll(() => liveListeners(server), { timeout: 15_000 }).toBeGreaterThan(0);

    await say(annPage, 'Hello from the first server');
    await expect(bobPage.getByText('Hello from the first server')).toBeVisible();
    await say(bobPage, 'And hello from the second');
    await expect(annPage.getByText('And hello from the second')).toBeVisible();

    // The first server dies; Ann's page reconnects through the balancer to the second one.
    await servers[0].kill();
    await say(bobPage, 'Still here after the crash');
    await expect(annPage.getByText('Still here after the crash')).toBeVisible({ timeout: 20_000 });
    // Her live connection is back, so her calls go there too.
    await say(annPage, 'Ann replies through the second server');
    await expect(bobPage.getByText('Ann replies through the second server')).toBeVisible();
    // Nothing doubled: each message shows once on each page.
    for (const page of [annPage, bobPage]) {
      for (const text of ['Hello from the first server', 'And hello from the second', 'Still here after the crash', 'Ann replies through the second server']) {
        await expect(page.getByText(text, { exact: true })).toHaveCount(1);
      }
    }
  } finally {
    balancer?.kill('SIGTERM');
    for (const server of servers) await server.stop();
    execFileSync(postgresScript, ['stop', postgres]);
    rmSync(dir, { recursive: true, force: true });
  }
});
