import { afterEach, describe, expect, it, vi } from 'vitest';

/** A fresh copy of the library, so the app-wide store starts unmade. */
async function freshLibrary() {
  vi.resetModules();
  return import('./index');
}

describe('the app-wide store', () => {
  afterEach(() => {
    document.head.querySelector('meta[name="quillmere-backend"]')?.remove();
  });

  it('is one store, reachable as db and through getStore and startStore', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { db, getStore, startStore, Store } = await freshLibrary();
    expect(db).toBeInstanceOf(Store);
    expect(getStore()).toBe(db);
    expect(startStore()).toBe(db);
  });

  it('reads the backend origin on first use, not on import', async () => {
    const { db } = await freshLibrary();
    const meta = document.createElement('meta');
    meta.name = 'quillmere-backend';
    meta.content = 'https://team.example.org/';
    document.head.append(meta);
    expect(db.origin).toBe('https://team.example.org');
  });

  it('opens the cache once, however often it is started', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.stubGlobal('indexedDB', undefined);
    const { startStore } = await freshLibrary();
    startStore();
    startStore();
    for (let i = 0; i < 10; i++) await Promise.resolve();
    expect(warn.mock.calls).toEqual([['Falling back to in-memory Firestore cache:', expect.any(Error)]]);
  });

  it('opens no socket and no cache until asked', async () => {
    const open = vi.fn();
    vi.stubGlobal('WebSocket', open);
    vi.stubGlobal('indexedDB', { open });
    const { db, collection, query, limit } = await freshLibrary();
    query(collection(db, 'ideas'), limit(1));
    expect(open).not.toHaveBeenCalled();
  });
});
