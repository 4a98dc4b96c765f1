#!/usr/bin/env node
// Crash durability of a real quillmere-server: several clients write through the server's
// operations (publishIdea, addComment, createTask) while the server is killed with SIGKILL at a
// random moment; after each restart every write the server acknowledged must be there.
//
//   node bench/durability/durability.mjs [build-dir] [--cycles N] [--clients N] [--postgres]
//                                         [--seed N]
//
// One data folder (or, with --postgres, one throwaway PostgreSQL server started with
// tests/support/postgres.sh) lives through every cycle. A cycle starts the server, lets the
// clients write for a random 0.3-2.5 s, kills the server, restarts it and reads back each write
// acknowledged during the cycle. A write counts as acknowledged only when its whole answer
// arrived without an error; writes cut off by the kill are unacknowledged and may or may not be
// there. At the end every acknowledged write of every cycle is read once more, and each
// account's experience points are compared with what its stored ideas and comments earned
// (+100 per idea, +5 per comment), which shows an action kept without its points or the other
// way round, whether or not the action was acknowledged.
//
// Exits non-zero when an acknowledged write is missing or the points disagree. Prints a table
// and one JSON line.
//
// --lose N shows that the check catches a loss: after each kill, before the restart, the tool
// itself deletes N of the cycle's acknowledged tasks from the store (with the sqlite3 or psql
// client), as a store that acknowledged writes it did not keep would have lost them. Such a run
// succeeds only when exactly the deleted writes, and nothing else, are reported lost. (On SQLite
// the query indexes are dropped with them, and the server builds them again.)
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const build = resolve(args.find((arg, i) => !arg.startsWith('--') && !args[i - 1]?.startsWith('--')) ?? 'build');
const CYCLES = option('--cycles', 20);
const CLIENTS = option('--clients', 8);
const POSTGRES = args.includes('--postgres');
const LOSE = option('--lose', 0);
let seed = option('--seed', Date.now() % 1_000_000);
const firstSeed = seed;

/** A small deterministic generator, so a failing run can be repeated with --seed. */
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

const PASSWORD = 'durability password';
// An account keeps fewer active ideas than the product allows; a publisher that reaches this
// many signs up a fresh account for its next ideas.
const IDEAS_PER_ACCOUNT = 4;

// ---- the server process -------------------------------------------------------------------

/** Starts quillmere-server on `dataDir`; resolves with the process and its origin. */
function startServer(dataDir, env) {
  const child = spawn(join(build, 'server/quillmere-server'), ['--listen', '127.0.0.1:0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, QUILLMERE_LOG_LEVEL: 'warn', ...env },
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr = (stderr + chunk.toString()).slice(-8000)));
  const started = performance.now();
  return new Promise((resolveStart, reject) => {
    let stdout = '';
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${stderr}`)), 60_000);
    child.stdout.on('data', (chunk) => {
      stdout += chunk.toString();
      const match = /open (http:\/\/[^\s]+?)\/? in a browser/.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolveStart({ child, origin: match[1], startMs: performance.now() - started, log: () => stderr });
      }
    });
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`server exited (${code ?? signal}) before it listened:\n${stderr}`));
    });
  });
}

function killServer(server) {
  if (server.child.exitCode !== null || server.child.signalCode !== null) return Promise.resolve();
  const exited = new Promise((done) => server.child.once('exit', done));
  server.child.kill('SIGKILL');
  return exited;
}

// ---- calls --------------------------------------------------------------------------------

/** POSTs JSON; resolves with the decoded answer, rejects when the connection fails. */
async function post(origin, path, data, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(origin + path, { method: 'POST', headers, body: JSON.stringify(data) });
  return response.json();
}

/** An operation's result; throws with the server's message when it answered with an error. */
async function call(origin, who, name, data) {
  const body = await post(origin, `/v1/call/${name}`, { data }, who.token);
  if (body.error) throw Object.assign(new Error(`${name}: ${body.error.message}`), { refused: true });
  return body.result;
}

async function signUp(origin, name) {
  const email = `${name}-${Date.now()}-${Math.floor(random() * 1e9)}@durability.test`;
  const body = await post(origin, '/v1/auth/signUp', { email, password: PASSWORD, displayName: name, role: 'ic' });
  if (body.error) throw new Error(`signUp: ${body.error.message}`);
  return { token: body.session.token, uid: String(body.user.uid), name, ideas: 0 };
}

async function getDocument(origin, who, path) {
  const body = await post(origin, '/v1/get', { data: { path } }, who.token);
  if (body.error) throw new Error(`get ${path}: ${body.error.message}`);
  return body.result.doc;
}

async function queryDocuments(origin, who, query) {
  const body = await post(origin, '/v1/query', { data: query }, who.token);
  if (body.error) throw new Error(`query ${query.collection}: ${body.error.message}`);
  return body.result.docs;
}

// ---- the write load -----------------------------------------------------------------------

/**
 * What the run has written: every acknowledged write, by kind, with the cycle it was
 * acknowledged in; and the accounts that wrote them.
 */
const ledger = { ideas: [], comments: [], tasks: [], accounts: [] };
const tally = { acknowledged: 0, cutOff: 0, refused: 0 };

function ideaInput(label) {
  return {
    title: `Durability ${label}`,
    overview: `${label}: written while the server may be killed at any moment.`,
    skillsRequired: ['durability'],
    joinability: 'open',
    progressStage: 'Idea Collection, Analysis & Blueprint',
    isConfidential: false,
  };
}

/** One client: a commenter/task writer with its own idea, and a publisher account. */
class Client {
  constructor(index) {
    this.index = index;
    this.counter = 0;
  }

  async setUp(origin) {
    this.writer = await signUp(origin, `writer${this.index}`);
    ledger.accounts.push(this.writer);
    this.publisher = await signUp(origin, `publisher${this.index}`);
    ledger.accounts.push(this.publisher);
    const idea = await call(origin, this.writer, 'publishIdea', { idea: ideaInput(`home of writer ${this.index}`) });
    this.writer.ideas = 1;
    this.homeIdea = idea.id;
    ledger.ideas.push({ id: idea.id, title: idea.title, owner: this.writer.uid, cycle: 0 });
  }

  /** Writes until `stopped()` holds; a failed connection ends the loop (the server is gone). */
  async run(origin, cycle, homes, stopped) {
    while (!stopped()) {
      const label = `c${cycle}-w${this.index}-${this.counter++}`;
      const pick = random();
      try {
        if (pick < 0.1) await this.publish(origin, cycle, label);
        else if (pick < 0.55) await this.comment(origin, cycle, label, homes[Math.floor(random() * homes.length)]);
        else await this.task(origin, cycle, label);
        tally.acknowledged += 1;
      } catch (error) {
        if (error.refused) {
          tally.refused += 1;
          throw error;
        }
        tally.cutOff += 1;
        return;
      }
    }
  }

  async publish(origin, cycle, label) {
    if (this.publisher.ideas >= IDEAS_PER_ACCOUNT) {
      this.publisher = await signUp(origin, `publisher${this.index}`);
      ledger.accounts.push(this.publisher);
    }
    const account = this.publisher;
    const ideas = account.ideas;
    // A publish the kill cuts off may still have landed: until it is answered the account
    // counts as full, so the next publish after a cut uses a fresh account and no account
    // nears the active-idea limit.
    account.ideas = IDEAS_PER_ACCOUNT;
    const idea = await call(origin, account, 'publishIdea', { idea: ideaInput(label) });
    account.ideas = ideas + 1;
    ledger.ideas.push({ id: idea.id, title: idea.title, owner: account.uid, cycle });
  }

  async comment(origin, cycle, label, ideaId) {
    await call(origin, this.writer, 'addComment', {
      ideaId,
      userId: this.writer.uid,
      userDisplayName: this.writer.name,
      userAvatarUrl: '',
      text: label,
    });
    ledger.comments.push({ ideaId, text: label, author: this.writer.uid, cycle });
  }

  async task(origin, cycle, label) {
    const task = await call(origin, this.writer, 'createTask', {
      task: { ideaId: this.homeIdea, description: label, status: 'todo', priority: 'Medium' },
    });
    ledger.tasks.push({ id: task.id, description: label, cycle, writer: this.writer });
  }
}

// ---- checks -------------------------------------------------------------------------------

/** The acknowledged writes of `cycles` (a set of cycle numbers) that the server no longer has. */
async function missingWrites(origin, reader, inCycles) {
  const missing = [];
  for (const idea of ledger.ideas.filter((entry) => inCycles(entry.cycle))) {
    const doc = await getDocument(origin, reader, `ideas/${idea.id}`);
    if (!doc || doc.data.title !== idea.title) missing.push(`idea ${idea.id} (${idea.title})`);
  }
  for (const task of ledger.tasks.filter((entry) => inCycles(entry.cycle))) {
    // Tasks are read by the team: as the member who wrote them.
    const doc = await getDocument(origin, task.writer, `tasks/${task.id}`);
    if (!doc || doc.data.description !== task.description) missing.push(`task ${task.id} (${task.description})`);
  }
  const wanted = ledger.comments.filter((entry) => inCycles(entry.cycle));
  const stored = await storedComments(origin, reader, new Set(wanted.map((entry) => entry.ideaId)));
  for (const comment of wanted) {
    if (!stored.get(comment.ideaId)?.has(comment.text)) missing.push(`comment "${comment.text}" on ${comment.ideaId}`);
  }
  return missing;
}

/** The stored comments of each idea: idea id -> map of text -> author. */
async function storedComments(origin, reader, ideaIds) {
  const byIdea = new Map();
  for (const ideaId of ideaIds) {
    const docs = await queryDocuments(origin, reader, {
      collection: `ideas/${ideaId}/comments`,
      orderBy: [['timestamp', 'desc']],
    });
    byIdea.set(ideaId, new Map(docs.map((doc) => [doc.data.text, doc.data.userId])));
  }
  return byIdea;
}

/**
 * Accounts whose points differ from what their stored work earned. Counts every stored idea
 * and comment of the run, acknowledged or not (an account's ideas are read by owner, the
 * comments of every home idea in full): a published idea or a comment must never be kept
 * without its points, nor the points without it.
 */
async function pointMismatches(origin, reader, homes, signUpXp) {
  const earned = new Map();
  const add = (uid, points) => earned.set(uid, (earned.get(uid) ?? 0) + points);
  for (const account of ledger.accounts) {
    const owned = await queryDocuments(origin, account, { collection: 'ideas', where: [['icUserId', '==', account.uid]] });
    add(account.uid, 100 * owned.length);
  }
  for (const texts of (await storedComments(origin, reader, new Set(homes))).values()) {
    for (const author of texts.values()) add(author, 5);
  }
  const mismatches = [];
  for (const account of ledger.accounts) {
    const profile = await getDocument(origin, account, `users/${account.uid}`);
    const xp = (profile?.data.xp ?? 0) - signUpXp;
    const expected = earned.get(account.uid) ?? 0;
    if (xp !== expected) mismatches.push(`${account.name} ${account.uid}: ${xp} points for ${expected} earned`);
  }
  return mismatches;
}

// ---- injected losses ----------------------------------------------------------------------

/**
 * Deletes up to LOSE of `cycle`'s acknowledged tasks from the store while the server is down;
 * returns the descriptions missingWrites gives them.
 */
function loseTasks(cycle, dataDir, conninfo) {
  const lost = ledger.tasks.filter((task) => task.cycle === cycle).slice(0, LOSE);
  if (lost.length === 0) return [];
  for (const task of lost) {
    if (!/^[A-Za-z0-9_-]+$/.test(task.id)) throw new Error(`unexpected task id ${task.id}`);
  }
  const sql = `DELETE FROM documents WHERE parent = 'tasks' AND id IN (${lost.map((task) => `'${task.id}'`).join(', ')})`;
  if (conninfo) {
    execFileSync('psql', [conninfo, '-q', '-v', 'ON_ERROR_STOP=1', '-c', sql]);
  } else {
    // The query indexes are over the server's own SQL function, which the sqlite3 client lacks:
    // they are dropped first, and the restarted server builds them again as queries need them.
    const file = join(dataDir, 'quillmere.db');
    const indexes = execFileSync('sqlite3', [file, "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'qm_idx(%'"])
      .toString()
      .split('\n')
      .filter(Boolean);
    const drops = indexes.map((name) => `DROP INDEX "${name.replaceAll('"', '""')}";`).join(' ');
    execFileSync('sqlite3', [file, `BEGIN; ${drops} ${sql}; COMMIT;`]);
  }
  return lost.map((task) => `task ${task.id} (${task.description})`);
}

// ---- the run ------------------------------------------------------------------------------

async function main() {
  const dataDir = mkdtempSync(join(tmpdir(), 'quillmere-durability-'));
  const env = {};
  let pgState;
  if (POSTGRES) {
    pgState = mkdtempSync(join(tmpdir(), 'quillmere-durability-pg-'));
    execFileSync(join(root, 'tests/support/postgres.sh'), ['start', pgState], { stdio: 'inherit' });
    env.QUILLMERE_STORE_POSTGRES = readFileSync(join(pgState, 'conninfo'), 'utf8').trim();
  }
  const cleanUp = () => {
    if (pgState) execFileSync(join(root, 'tests/support/postgres.sh'), ['stop', pgState], { stdio: 'inherit' });
    rmSync(dataDir, { recursive: true, force: true });
    if (pgState) rmSync(pgState, { recursive: true, force: true });
  };

  const failures = [];
  const cycleFigures = [];
  const injected = new Set();
  let server = await startServer(dataDir, env);
  try {
    const clients = Array.from({ length: CLIENTS }, (_, i) => new Client(i));
    for (const client of clients) await client.setUp(server.origin);
    const reader = clients[0].writer;
    const homes = clients.map((client) => client.homeIdea);
    // The points a new account starts with (a publisher has not published yet).
    const fresh = await getDocument(server.origin, clients[0].publisher, `users/${clients[0].publisher.uid}`);
    const signUpXp = fresh?.data.xp ?? 0;

    for (let cycle = 1; cycle <= CYCLES; cycle += 1) {
      const before = tally.acknowledged;
      let stopped = false;
      let refusal;
      const loops = clients.map((client) =>
        client.run(server.origin, cycle, homes, () => stopped).catch((error) => (refusal ??= error)),
      );
      const killAfter = 300 + Math.floor(random() * 2200);
      await new Promise((done) => setTimeout(done, killAfter));
      stopped = true;
      await killServer(server);
      await Promise.all(loops);
      if (refusal) throw refusal;
      if (LOSE > 0) {
        for (const entry of loseTasks(cycle, dataDir, env.QUILLMERE_STORE_POSTGRES)) injected.add(entry);
      }

      server = await startServer(dataDir, env);
      const missing = await missingWrites(server.origin, reader, (c) => c === cycle);
      cycleFigures.push({ cycle, killAfter, acknowledged: tally.acknowledged - before, restartMs: server.startMs });
      for (const entry of missing) failures.push(`cycle ${cycle}: lost ${entry}`);
      if (missing.length > 0) console.error(`cycle ${cycle}: ${missing.length} acknowledged writes missing`);
    }

    const lostAtEnd = await missingWrites(server.origin, reader, () => true);
    for (const entry of lostAtEnd) failures.push(`at the end: lost ${entry}`);
    const mismatches = await pointMismatches(server.origin, reader, homes, signUpXp);
    for (const entry of mismatches) failures.push(`points: ${entry}`);

    // Each lost write counts once, though it is reported at its cycle and again at the end.
    const lostReported = new Set(failures.filter((entry) => entry.includes(': lost ')).map((entry) => entry.split(': lost ')[1])).size;
    // With injected losses, each must be reported (at its cycle and at the end) and nothing else.
    let injectedReported = 0;
    if (LOSE > 0) {
      const reported = new Set(failures.filter((entry) => entry.includes(': lost ')).map((entry) => entry.split(': lost ')[1]));
      injectedReported = [...injected].filter((entry) => reported.has(entry)).length;
      const unexpected = failures.filter((entry) => !injected.has(entry.split(': lost ')[1]));
      failures.length = 0;
      failures.push(...unexpected);
      for (const entry of injected) if (!reported.has(entry)) failures.push(`injected loss not reported: ${entry}`);
      if (injected.size === 0) failures.push('no loss was injected (no task was acknowledged in any cycle)');
    }

    const restarts = cycleFigures.map((figure) => figure.restartMs).sort((a, b) => a - b);
    const summary = {
      store: POSTGRES ? 'postgresql' : 'sqlite',
      cycles: CYCLES,
      clients: CLIENTS,
      seed: firstSeed,
      acknowledged: tally.acknowledged,
      ideas: ledger.ideas.length,
      comments: ledger.comments.length,
      tasks: ledger.tasks.length,
      cutOff: tally.cutOff,
      lost: lostReported,
      pointMismatches: mismatches.length,
      ...(LOSE > 0 ? { injectedLosses: injected.size, injectedReported } : {}),
      restartMedianMs: Math.round(restarts[Math.floor((restarts.length - 1) / 2)]),
      restartMaxMs: Math.round(restarts[restarts.length - 1]),
    };
    console.log(`store                         ${summary.store}`);
    console.log(`kill -9 cycles                ${summary.cycles} (${summary.clients} clients, seed ${summary.seed})`);
    console.log(`acknowledged writes           ${summary.acknowledged} (${summary.ideas} ideas, ${summary.comments} comments, ${summary.tasks} tasks)`);
    console.log(`writes cut off by the kill    ${summary.cutOff}`);
    console.log(`acknowledged writes lost      ${summary.lost}`);
    console.log(`accounts with wrong points    ${summary.pointMismatches}`);
    if (LOSE > 0) console.log(`injected losses reported      ${injectedReported} of ${injected.size}`);
    console.log(`restart (median / max)        ${summary.restartMedianMs} / ${summary.restartMaxMs} ms`);
    console.log(JSON.stringify({ bench: 'durability', ...summary }));
    for (const entry of failures.slice(0, 20)) console.error(entry);
    if (failures.length > 0) process.exitCode = 1;
  } catch (error) {
    console.error(error);
    console.error(server.log());
    process.exitCode = 1;
  } finally {
    await killServer(server);
    cleanUp();
  }
}

main();
