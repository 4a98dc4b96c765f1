import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { MemoryCache } from './MemoryCache';
import { openSnapshotCache } from './openSnapshotCache';
import { PersistentCache } from './PersistentCache';

describe('openSnapshotCache', () => {
  let warn: MockInstance<typeof console.warn>;
  beforeEach(() => {
    warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('uses IndexedDB when it opens, without a warning', async () => {
    vi.stubGlobal('indexedDB', new IDBFactory());
    expect(await openSnapshotCache()).toBeInstanceOf(PersistentCache);
    expect(warn).not.toHaveBeenCalled();
  });

  it('falls back to memory with the product warning when IndexedDB is missing', async () => {
    vi.stubGlobal('indexedDB', undefined);
    expect(await openSnapshotCache()).toBeInstanceOf(MemoryCache);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith('Falling back to in-memory Firestore cache:', expect.any(Error));
  });

  it('falls back to memory when opening IndexedDB fails', async () => {
    const failure = new DOMException('blocked by policy', 'SecurityError');
    const factory = new IDBFactory();
    vi.spyOn(factory, 'open').mockImplementation(() => {
      throw failure;
    });
    vi.stubGlobal('indexedDB', factory);
    expect(await openSnapshotCache()).toBeInstanceOf(MemoryCache);
    expect(warn.mock.calls).toEqual([['Falling back to in-memory Firestore cache:', failure]]);
  });

  it('runs without a cache, after both warnings in order, when memory fails too', async () => {
    const persistentError = new Error('no IndexedDB');
    const memoryError = new Error('no memory');
    const cache = await openSnapshotCache({
      persistent: () => Promise.reject(persistentError),
      memory: () => {
        throw memoryError;
      },
    });
    expect(cache).toBeNull();
    expect(warn.mock.calls).toEqual([
      ['Falling back to in-memory Firestore cache:', persistentError],
      ['Falling back to getFirestore:', memoryError],
    ]);
  });
});
