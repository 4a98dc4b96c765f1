import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  FIRST_RETRY_MS,
  IDLE_CLOSE_MS,
  LiveConnection,
  MAX_RETRY_MS,
  PING_INTERVAL_MS,
  STABLE_CONNECTION_MS,
} from './LiveConnection';
import type { ResultView } from './LiveListener';
import { authAccountChanged, onSessionEndedByServer, setAuthTokenProvider } from './authToken';
import { StoreError } from './StoreError';
import { fakeSockets, wireDoc, type FakeWebSocket } from './testing/fakeLiveServer';
import type { ListenTarget, WireChange } from './wire';

const IDEAS: ListenTarget = { query: { collection: 'ideas' } };
const DRAFTS: ListenTarget = { query: { collection: 'ideas', where: [['status', '==', 'draft']] } };

const a = wireDoc('a', { n: 1 });
const b = wireDoc('b', { n: 2 });
const c = wireDoc('c', { n: 3 });

function ids(view: ResultView | undefined): string[] {
  return view?.docs.map((doc) => doc.id) ?? [];
}

function changesOf(view: ResultView | undefined): [string, string, number, number][] {
  return view?.changes.map((change) => [change.type, change.doc.id, change.oldIndex, change.newIndex]) ?? [];
}

function setup() {
  const server = fakeSockets();
  const connection = new LiveConnection({ url: () => 'ws://backend.test/v1/live', socket: server.Socket });
  function listen(target: ListenTarget = IDEAS) {
    const views: ResultView[] = [];
    const errors: StoreError[] = [];
    const stop = connection.listen(target, { next: (view) => views.push(view), error: (error) => errors.push(error) });
    return { views, errors, stop, last: () => views.at(-1) };
  }
  return { ...server, connection, listen };
}

/** Opens the socket and answers the listener's first listen frame with these documents. */
function serve(socket: FakeWebSocket, docs = [a, b, c], index = -1): number {
  const id = socket.listenId(index);
  socket.receive({ t: 'snapshot', id, docs });
  return id;
}

describe('LiveConnection', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('sends the session token before any listen, and nothing when signed out', async () => {
    setAuthTokenProvider(() => Promise.resolve('session-token'));
    try {
      const { latest, listen } = setup();
      listen();
      latest().accept();
      await vi.waitFor(() => expect(latest().sent.map((frame) => frame.t)).toEqual(['auth', 'listen']));
      expect(latest().sent[0]).toEqual({ t: 'auth', token: 'session-token' });
    } finally {
      setAuthTokenProvider(null);
    }
    const { latest, listen } = setup();
    listen();
    latest().accept();
    expect(latest().sent.map((frame) => frame.t)).toEqual(['listen']);
  });

  it('starts the socket over as the new account when the signed-in account changes', async () => {
    let token = 'first-account';
    setAuthTokenProvider(() => token);
    try {
      const { sockets, latest, listen } = setup();
      const listener = listen();
      latest().accept();
      await vi.waitFor(() => expect(latest().sent.map((frame) => frame.t)).toEqual(['auth', 'listen']));
      serve(latest(), [a]);
      const first = latest();

      token = 'second-account';
      authAccountChanged();
      expect(first.closed).toBe(true);
      expect(sockets).toHaveLength(2);
      latest().accept();
      await vi.waitFor(() => expect(latest().sent.map((frame) => frame.t)).toEqual(['auth', 'listen']));
      expect(latest().sent[0]).toEqual({ t: 'auth', token: 'second-account' });
      serve(latest(), [a, b]);
      expect(ids(listener.last())).toEqual(['a', 'b']);
    } finally {
      setAuthTokenProvider(null);
    }
  });

  it('opens the socket with the first listener and delivers the first snapshot as all added', () => {
    const { sockets, latest, listen } = setup();
    expect(sockets).toHaveLength(0);
    const listener = listen();
    expect(sockets).toHaveLength(1);
    expect(latest().url).toBe('ws://backend.test/v1/live');
    expect(latest().sent).toEqual([]);

    latest().accept();
    expect(latest().sent).toEqual([{ t: 'listen', id: 1, query: { collection: 'ideas' } }]);
    serve(latest());
    expect(ids(listener.last())).toEqual(['a', 'b', 'c']);
    expect(changesOf(listener.last())).toEqual([
      ['added', 'a', -1, 0],
      ['added', 'b', -1, 1],
      ['added', 'c', -1, 2],
    ]);
    expect(listener.last()?.fromCache).toBe(false);
  });

  it('sends a document target as a doc listen frame', () => {
    const { latest, listen } = setup();
    listen({ doc: 'ideas/a' });
    latest().accept();
    expect(latest().sent).toEqual([{ t: 'listen', id: 1, doc: 'ideas/a' }]);
  });

  const b2 = wireDoc('b', { n: 20 });
  const d = wireDoc('d', { n: 4 });
  it.each<[string, WireChange[], string[]]>([
    ['an insert', [{ type: 'added', doc: d, oldIndex: -1, newIndex: 1 }], ['a', 'd', 'b', 'c']],
    ['an append', [{ type: 'added', doc: d, oldIndex: -1, newIndex: 3 }], ['a', 'b', 'c', 'd']],
    ['a move', [{ type: 'modified', doc: b2, oldIndex: 1, newIndex: 2 }], ['a', 'c', 'b']],
    ['an update in place', [{ type: 'modified', doc: b2, oldIndex: 1, newIndex: 1 }], ['a', 'b', 'c']],
    ['a removal', [{ type: 'removed', doc: a, oldIndex: 0, newIndex: -1 }], ['b', 'c']],
    [
      'changes that build on each other',
      [
        { type: 'removed', doc: a, oldIndex: 0, newIndex: -1 },
        { type: 'added', doc: d, oldIndex: -1, newIndex: 0 },
        { type: 'modified', doc: b2, oldIndex: 1, newIndex: 2 },
      ],
      ['d', 'c', 'b'],
    ],
  ])('applies %s by its indexes and passes on exactly those changes', (_, changes, expected) => {
    const { latest, listen } = setup();
    const listener = listen();
    latest().accept();
    const id = serve(latest());
    latest().receive({ t: 'changes', id, changes });
    expect(ids(listener.last())).toEqual(expected);
    expect(listener.last()?.changes).toEqual(changes);
    expect(listener.views).toHaveLength(2);
  });

  it('keeps the new data of a modified document', () => {
    const { latest, listen } = setup();
    const listener = listen();
    latest().accept();
    const id = serve(latest());
    latest().receive({ t: 'changes', id, changes: [{ type: 'modified', doc: b2, oldIndex: 1, newIndex: 1 }] });
    expect(listener.last()?.docs[1]).toEqual(b2);
  });

  it('multiplexes two listeners over one socket, each getting only its own frames', () => {
    const { sockets, latest, listen } = setup();
    const ideas = listen(IDEAS);
    const drafts = listen(DRAFTS);
    latest().accept();
    expect(sockets).toHaveLength(1);
    expect(latest().sent.map((frame) => frame.id)).toEqual([1, 2]);

    latest().receive({ t: 'snapshot', id: 2, docs: [c] });
    latest().receive({ t: 'snapshot', id: 1, docs: [a, b] });
    latest().receive({ t: 'changes', id: 2, changes: [{ type: 'removed', doc: c, oldIndex: 0, newIndex: -1 }] });
    expect(ideas.views.map(ids)).toEqual([['a', 'b']]);
    expect(drafts.views.map(ids)).toEqual([['c'], []]);
  });

  it('lists a listener that starts on an open socket at once', () => {
    const { sockets, latest, listen } = setup();
    listen(IDEAS);
    latest().accept();
    listen(DRAFTS);
    expect(sockets).toHaveLength(1);
    expect(latest().sent.at(-1)).toEqual({ t: 'listen', id: 2, query: DRAFTS.query });
  });

  it('ends only the listener an error frame names, with a StoreError', () => {
    const { latest, listen } = setup();
    const ideas = listen(IDEAS);
    const drafts = listen(DRAFTS);
    latest().accept();
    serve(latest(), [a], 0);
    serve(latest(), [b], 1);

    latest().receive({ t: 'error', id: 1, code: 'permission-denied', message: 'Not a member' });
    expect(ideas.errors).toEqual([new StoreError('permission-denied', 'Not a member')]);
    expect(ideas.errors[0]).toBeInstanceOf(StoreError);
    expect(ideas.errors[0].code).toBe('permission-denied');

    latest().receive({ t: 'changes', id: 1, changes: [{ type: 'removed', doc: a, oldIndex: 0, newIndex: -1 }] });
    latest().receive({ t: 'changes', id: 2, changes: [{ type: 'added', doc: c, oldIndex: -1, newIndex: 1 }] });
    expect(ideas.views).toHaveLength(1);
    expect(ids(drafts.last())).toEqual(['b', 'c']);
    expect(drafts.errors).toEqual([]);
  });

  it('tells the sign-in code when the server says the session ended, and keeps the listeners it still serves', () => {
    const { latest, listen } = setup();
    const ideas = listen(IDEAS);
    latest().accept();
    serve(latest(), [a]);
    const ended = vi.fn();
    const stop = onSessionEndedByServer(ended);
    latest().receive({ t: 'signedOut' });
    stop();
    latest().receive({ t: 'signedOut' });
    expect(ended).toHaveBeenCalledTimes(1);
    latest().receive({ t: 'changes', id: 1, changes: [{ type: 'added', doc: b, oldIndex: -1, newIndex: 1 }] });
    expect(ids(ideas.last())).toEqual(['a', 'b']);
    expect(ideas.errors).toEqual([]);
  });

  it('turns an unknown error code into "internal"', () => {
    const { latest, listen } = setup();
    const listener = listen();
    latest().accept();
    latest().receive({ t: 'error', id: latest().listenId(), code: 'weird', message: 'boom' });
    expect(listener.errors.map((error) => [error.code, error.message])).toEqual([['internal', 'boom']]);
  });

  it('listens again with a fresh subscription when a changes frame does not fit the result', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { latest, listen } = setup();
    const listener = listen();
    latest().accept();
    const id = serve(latest(), [a, b]);
    latest().receive({ t: 'changes', id, changes: [{ type: 'removed', doc: c, oldIndex: 0, newIndex: -1 }] });
    expect(latest().sent.slice(-2)).toEqual([
      { t: 'unlisten', id },
      { t: 'listen', id: id + 1, query: IDEAS.query },
    ]);
    serve(latest(), [b, c]);
    expect(changesOf(listener.last())).toEqual([
      ['removed', 'a', 0, -1],
      ['added', 'c', -1, 1],
    ]);
  });

  describe('heartbeat', () => {
    it('pings every interval and stays up while pongs come back', () => {
      const { sockets, latest, listen } = setup();
      listen();
      latest().accept();
      for (let round = 0; round < 4; round++) {
        vi.advanceTimersByTime(PING_INTERVAL_MS);
        latest().receive({ t: 'pong' });
      }
      expect(latest().sent.filter((frame) => frame.t === 'ping')).toHaveLength(4);
      expect(sockets).toHaveLength(1);
      expect(latest().closed).toBe(false);
    });

    it('treats the connection as dead after two missed pongs and reconnects', () => {
      const { sockets, listen } = setup();
      listen();
      sockets[0].accept();
      vi.advanceTimersByTime(2 * PING_INTERVAL_MS);
      expect(sockets[0].closed).toBe(false);
      vi.advanceTimersByTime(PING_INTERVAL_MS);
      expect(sockets[0].closed).toBe(true);
      expect(sockets).toHaveLength(1);
      vi.advanceTimersByTime(FIRST_RETRY_MS);
      expect(sockets).toHaveLength(2);
    });

    it('gives up on a socket that never opens in the same time', () => {
      const { sockets, listen } = setup();
      listen();
      vi.advanceTimersByTime(3 * PING_INTERVAL_MS - 1);
      expect(sockets[0].closed).toBe(false);
      vi.advanceTimersByTime(1);
      expect(sockets[0].closed).toBe(true);
    });
  });

  describe('reconnecting', () => {
    it('listens again for every active listener and passes on only the difference', () => {
      const { sockets, latest, listen } = setup();
      const ideas = listen(IDEAS);
      const drafts = listen(DRAFTS);
      sockets[0].accept();
      serve(sockets[0], [a, b, c], 0);
      serve(sockets[0], [c], 1);

      sockets[0].drop();
      vi.advanceTimersByTime(FIRST_RETRY_MS);
      expect(sockets).toHaveLength(2);
      latest().accept();
      expect(latest().sent).toEqual([
        { t: 'listen', id: 3, query: IDEAS.query },
        { t: 'listen', id: 4, query: DRAFTS.query },
      ]);

      // While away: a was deleted, b changed and moved to the end, d was created.
      serve(latest(), [c, d, b2], 0);
      expect(ids(ideas.last())).toEqual(['c', 'd', 'b']);
      expect(changesOf(ideas.last())).toEqual([
        ['removed', 'a', 0, -1],
        ['added', 'd', -1, 2],
        ['modified', 'b', 0, 2],
      ]);
      expect(ideas.views).toHaveLength(2);

      // Nothing changed for this one: no new snapshot.
      serve(latest(), [c], 1);
      expect(drafts.views).toHaveLength(1);
    });

    it('keeps applying changes on the new connection', () => {
      const { sockets, latest, listen } = setup();
      const listener = listen();
      sockets[0].accept();
      serve(sockets[0], [a]);
      sockets[0].drop();
      vi.advanceTimersByTime(FIRST_RETRY_MS);
      latest().accept();
      const id = serve(latest(), [a]);
      latest().receive({ t: 'changes', id, changes: [{ type: 'added', doc: b, oldIndex: -1, newIndex: 1 }] });
      expect(ids(listener.last())).toEqual(['a', 'b']);
      expect(listener.views).toHaveLength(2);
    });

    it('ignores late frames from the dropped socket', () => {
      const { sockets, listen } = setup();
      const listener = listen();
      sockets[0].accept();
      const id = serve(sockets[0], [a]);
      const stale = sockets[0].onmessage;
      sockets[0].drop();
      stale?.(new MessageEvent('message', { data: JSON.stringify({ t: 'snapshot', id, docs: [] }) }));
      expect(listener.views).toHaveLength(1);
    });

    it('waits 1 s, then twice as long after each failure up to 30 s, and starts over after a stable connection', () => {
      const { sockets, latest, listen } = setup();
      listen();
      const delays: number[] = [];
      for (let attempt = 0; attempt < 7; attempt++) {
        const before = sockets.length;
        latest().drop();
        let waited = 0;
        while (sockets.length === before) {
          vi.advanceTimersByTime(500);
          waited += 500;
        }
        delays.push(waited);
      }
      expect(delays).toEqual([1000, 2000, 4000, 8000, 16000, MAX_RETRY_MS, MAX_RETRY_MS]);

      latest().accept();
      vi.advanceTimersByTime(STABLE_CONNECTION_MS);
      latest().receive({ t: 'pong' });
      const before = sockets.length;
      latest().drop();
      vi.advanceTimersByTime(FIRST_RETRY_MS);
      expect(sockets).toHaveLength(before + 1);
    });

    it('does not listen again for a listener that stopped while the socket was down', () => {
      const { sockets, latest, listen } = setup();
      const ideas = listen(IDEAS);
      listen(DRAFTS);
      sockets[0].accept();
      sockets[0].drop();
      ideas.stop();
      vi.advanceTimersByTime(FIRST_RETRY_MS);
      latest().accept();
      expect(latest().sent).toEqual([{ t: 'listen', id: 3, query: DRAFTS.query }]);
    });

    it('opens no new socket when the last listener stopped while the socket was down', () => {
      const { sockets, listen } = setup();
      const listener = listen();
      sockets[0].accept();
      sockets[0].drop();
      listener.stop();
      vi.advanceTimersByTime(MAX_RETRY_MS + IDLE_CLOSE_MS);
      expect(sockets).toHaveLength(1);
    });
  });

  describe('closing', () => {
    it('sends unlisten and closes the socket a grace period after the last listener', () => {
      const { latest, listen } = setup();
      const listener = listen();
      latest().accept();
      const id = serve(latest(), [a]);
      listener.stop();
      listener.stop();
      expect(latest().sent.filter((frame) => frame.t === 'unlisten')).toEqual([{ t: 'unlisten', id }]);
      vi.advanceTimersByTime(IDLE_CLOSE_MS - 1);
      expect(latest().closed).toBe(false);
      vi.advanceTimersByTime(1);
      expect(latest().closed).toBe(true);
    });

    it('keeps the socket for a listener that comes within the grace period', () => {
      const { sockets, latest, listen } = setup();
      listen().stop();
      latest().accept();
      vi.advanceTimersByTime(IDLE_CLOSE_MS - 1);
      listen();
      vi.advanceTimersByTime(IDLE_CLOSE_MS);
      expect(sockets).toHaveLength(1);
      expect(latest().closed).toBe(false);
      expect(latest().sent).toEqual([{ t: 'listen', id: 1, query: IDEAS.query }]);
    });

    it('delivers nothing after stop, even for frames already on the way', () => {
      const { latest, listen } = setup();
      const listener = listen();
      latest().accept();
      const id = latest().listenId();
      listener.stop();
      latest().receive({ t: 'snapshot', id, docs: [a] });
      expect(listener.views).toEqual([]);
    });

    it('opens a new socket for a listener after the old one closed', () => {
      const { sockets, listen } = setup();
      listen().stop();
      vi.advanceTimersByTime(IDLE_CLOSE_MS);
      listen();
      expect(sockets).toHaveLength(2);
      expect(sockets[0].closed).toBe(true);
    });
  });
});
