import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryCache } from './cache/MemoryCache';
import type { SnapshotCache } from './cache/SnapshotCache';
import { onSnapshot } from './onSnapshot';
import { orderBy, query } from './query';
import { collection, doc } from './references';
import type { DocumentSnapshot, QuerySnapshot } from './snapshots';
import { Store } from './Store';
import { StoreError } from './StoreError';
import { fakeSockets, wireDoc } from './testing/fakeLiveServer';
import { Timestamp } from './Timestamp';

const a = wireDoc('a', { title: 'Park', at: { $ts: [5, 0] } });
const b = wireDoc('b', { title: 'Bridge' });

/** Lets pending promise callbacks (the cache lookups) run. */
async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve();
}

function setup(cache: SnapshotCache | null = null) {
  const server = fakeSockets();
  const store = new Store({ origin: 'https://backend.test', socket: server.Socket, cache: Promise.resolve(cache) });
  return { ...server, store, ideas: query(collection(store, 'ideas'), orderBy('title')) };
}

function summary(snapshot: QuerySnapshot | undefined) {
  return {
    ids: snapshot?.docs.map((item) => item.id),
    changes: snapshot?.docChanges().map((change) => `${change.type} ${change.doc.id}`),
    fromCache: snapshot?.metadata.fromCache,
  };
}

describe('onSnapshot', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('connects to the live endpoint of the backend over wss', () => {
    const { store, latest } = setup();
    onSnapshot(doc(store, 'ideas/a'), () => {});
    expect(latest().url).toBe('wss://backend.test/v1/live');
  });

  it('follows a query with decoded QuerySnapshots', async () => {
    const { latest, ideas } = setup();
    const seen: QuerySnapshot[] = [];
    onSnapshot(ideas, (snapshot) => seen.push(snapshot));
    latest().accept();
    expect(latest().sent[0]).toEqual({ t: 'listen', id: 1, query: ideas.toWire() });
    latest().receive({ t: 'snapshot', id: 1, docs: [b] });
    latest().receive({ t: 'changes', id: 1, changes: [{ type: 'added', doc: a, oldIndex: -1, newIndex: 1 }] });

    expect(seen.map(summary)).toEqual([
      { ids: ['b'], changes: ['added b'], fromCache: false },
      { ids: ['b', 'a'], changes: ['added a'], fromCache: false },
    ]);
    expect(seen[1].docs[1].data()).toEqual({ title: 'Park', at: new Timestamp(5, 0) });
    expect(seen[1].docs[1].ref.path).toBe('ideas/a');
    expect(seen[1].query).toBe(ideas);
  });

  it('follows a collection reference as a query', () => {
    const { latest, store } = setup();
    onSnapshot(collection(store, 'ideas'), () => {});
    latest().accept();
    expect(latest().sent[0]).toEqual({ t: 'listen', id: 1, query: { collection: 'ideas' } });
  });

  it('follows a document through creation and deletion', () => {
    const { latest, store } = setup();
    const seen: DocumentSnapshot[] = [];
    onSnapshot(doc(store, 'ideas/a'), (snapshot) => seen.push(snapshot));
    latest().accept();
    expect(latest().sent[0]).toEqual({ t: 'listen', id: 1, doc: 'ideas/a' });
    latest().receive({ t: 'snapshot', id: 1, docs: [] });
    latest().receive({ t: 'changes', id: 1, changes: [{ type: 'added', doc: a, oldIndex: -1, newIndex: 0 }] });
    latest().receive({ t: 'changes', id: 1, changes: [{ type: 'removed', doc: a, oldIndex: 0, newIndex: -1 }] });
    expect(seen.map((snapshot) => [snapshot.id, snapshot.exists(), snapshot.get('title')])).toEqual([
      ['a', false, undefined],
      ['a', true, 'Park'],
      ['a', false, undefined],
    ]);
  });

  it('passes an error frame to onError and stops', () => {
    const { latest, ideas } = setup();
    const onNext = vi.fn();
    const onError = vi.fn();
    onSnapshot(ideas, onNext, onError);
    latest().accept();
    latest().receive({ t: 'error', id: 1, code: 'invalid-argument', message: 'Bad query' });
    expect(onError).toHaveBeenCalledWith(new StoreError('invalid-argument', 'Bad query'));
    expect(onNext).not.toHaveBeenCalled();
  });

  it('logs the error when no onError is given', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { latest, ideas } = setup();
    onSnapshot(ideas, () => {});
    latest().accept();
    latest().receive({ t: 'error', id: 1, code: 'permission-denied', message: 'Members only' });
    expect(log).toHaveBeenCalledWith('[Error] in store -> onSnapshot(): Members only');
  });

  it('keeps serving other listeners when a callback throws', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { latest, store, ideas } = setup();
    onSnapshot(ideas, () => {
      throw new Error('render failed');
    });
    const other = vi.fn();
    onSnapshot(doc(store, 'ideas/b'), other);
    latest().accept();
    latest().receive({ t: 'snapshot', id: 1, docs: [b] });
    latest().receive({ t: 'snapshot', id: 2, docs: [b] });
    expect(other).toHaveBeenCalledTimes(1);
  });

  describe('with a cache', () => {
    it('serves the cached result first, then the difference the server confirms', async () => {
      const cache = new MemoryCache();
      const { latest, ideas } = setup(cache);
      const key = JSON.stringify({ query: ideas.toWire() });
      await cache.put(key, [a]);

      const seen: QuerySnapshot[] = [];
      onSnapshot(ideas, (snapshot) => seen.push(snapshot));
      await settle();
      latest().accept();
      latest().receive({ t: 'snapshot', id: 1, docs: [b, a] });
      await settle();

      expect(seen.map(summary)).toEqual([
        { ids: ['a'], changes: ['added a'], fromCache: true },
        { ids: ['b', 'a'], changes: ['added b'], fromCache: false },
      ]);
      expect(await cache.get(key)).toEqual([b, a]);
    });

    it('tells the listener once the server confirms an unchanged cached result', async () => {
      const cache = new MemoryCache();
      const { latest, store } = setup(cache);
      await cache.put(JSON.stringify({ doc: 'ideas/a' }), [a]);
      const seen: DocumentSnapshot[] = [];
      onSnapshot(doc(store, 'ideas/a'), (snapshot) => seen.push(snapshot));
      await settle();
      latest().accept();
      latest().receive({ t: 'snapshot', id: 1, docs: [a] });
      expect(seen.map((snapshot) => [snapshot.exists(), snapshot.metadata.fromCache])).toEqual([
        [true, true],
        [true, false],
      ]);
    });

    it('ignores a cached result that arrives after the server result', async () => {
      let release: (docs: typeof a[]) => void = () => {};
      const slow: SnapshotCache = {
        get: () => new Promise((resolve) => (release = resolve)),
        put: async () => {},
        delete: async () => {},
      };
      const { latest, ideas } = setup(slow);
      const seen: QuerySnapshot[] = [];
      onSnapshot(ideas, (snapshot) => seen.push(snapshot));
      await settle();
      latest().accept();
      latest().receive({ t: 'snapshot', id: 1, docs: [b] });
      release([a]);
      await settle();
      expect(seen.map(summary)).toEqual([{ ids: ['b'], changes: ['added b'], fromCache: false }]);
    });

    it('keeps every change in the cache and forgets a target the server refused', async () => {
      const cache = new MemoryCache();
      const { latest, ideas } = setup(cache);
      const key = JSON.stringify({ query: ideas.toWire() });
      onSnapshot(ideas, () => {}, () => {});
      latest().accept();
      latest().receive({ t: 'snapshot', id: 1, docs: [b] });
      latest().receive({ t: 'changes', id: 1, changes: [{ type: 'added', doc: a, oldIndex: -1, newIndex: 1 }] });
      await settle();
      expect(await cache.get(key)).toEqual([b, a]);

      latest().receive({ t: 'error', id: 1, code: 'permission-denied', message: 'Left the team' });
      await settle();
      expect(await cache.get(key)).toBeUndefined();
    });
  });
});
