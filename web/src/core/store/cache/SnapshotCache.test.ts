import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import { wireDoc } from '../testing/fakeLiveServer';
import { MemoryCache } from './MemoryCache';
import { CACHE_DATABASE, PersistentCache } from './PersistentCache';
import type { SnapshotCache } from './SnapshotCache';

const docs = [wireDoc('a', { title: 'Park', at: { $ts: [1, 2] } }), wireDoc('b')];

function clock(): void {
  let now = 1_000;
  vi.spyOn(Date, 'now').mockImplementation(() => (now += 1));
}

describe.each<[string, (capacity: number) => Promise<SnapshotCache>]>([
  ['PersistentCache', (capacity) => PersistentCache.open(new IDBFactory(), capacity)],
  ['MemoryCache', async (capacity) => new MemoryCache(capacity)],
])('%s', (_, open) => {
  it('keeps, replaces and deletes the result of a target', async () => {
    const cache = await open(10);
    expect(await cache.get('q1')).toBeUndefined();
    await cache.put('q1', docs);
    expect(await cache.get('q1')).toEqual(docs);
    await cache.put('q1', [docs[1]]);
    expect(await cache.get('q1')).toEqual([docs[1]]);
    await cache.delete('q1');
    expect(await cache.get('q1')).toBeUndefined();
  });

  it('drops the least recently saved targets beyond its capacity', async () => {
    clock();
    const cache = await open(2);
    await cache.put('q1', docs);
    await cache.put('q2', docs);
    await cache.put('q1', docs);
    await cache.put('q3', docs);
    expect([await cache.get('q1'), await cache.get('q2'), await cache.get('q3')]).toEqual([docs, undefined, docs]);
  });
});

describe('PersistentCache', () => {
  it('is shared by every window and outlives the one that wrote it', async () => {
    const factory = new IDBFactory();
    const first = await PersistentCache.open(factory);
    const second = await PersistentCache.open(factory);
    await first.put('q1', docs);
    expect(await second.get('q1')).toEqual(docs);
    first.close();
    second.close();
    const afterRestart = await PersistentCache.open(factory);
    expect(await afterRestart.get('q1')).toEqual(docs);
    expect((await factory.databases()).map((info) => info.name)).toEqual([CACHE_DATABASE]);
  });
});
