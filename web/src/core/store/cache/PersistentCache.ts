import type { WireDoc } from '../wire';
import { MAX_CACHED_TARGETS, type SnapshotCache } from './SnapshotCache';

export const CACHE_DATABASE = 'quillmere-cache';
const VERSION = 1;
const SNAPSHOTS = 'snapshots';
const BY_SAVED_AT = 'savedAt';

interface Entry {
  key: string;
  docs: WireDoc[];
  savedAt: number;
}

function completion<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('IndexedDB request failed'));
  });
}

function committed(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error ?? new Error('IndexedDB transaction failed'));
    transaction.onabort = () => reject(transaction.error ?? new Error('IndexedDB transaction aborted'));
  });
}

/** The cache in IndexedDB, which every window of the app shares and which outlives a restart. */
export class PersistentCache implements SnapshotCache {
  private constructor(
    private readonly database: IDBDatabase,
    private readonly capacity: number,
  ) {
    // Another window upgrading the schema must not wait on this connection.
    database.onversionchange = () => database.close();
  }

  static async open(factory: IDBFactory | undefined = globalThis.indexedDB, capacity = MAX_CACHED_TARGETS): Promise<PersistentCache> {
    if (factory === undefined) throw new Error('IndexedDB is not available');
    const request = factory.open(CACHE_DATABASE, VERSION);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore(SNAPSHOTS, { keyPath: 'key' });
      store.createIndex(BY_SAVED_AT, 'savedAt');
    };
    return new PersistentCache(await completion(request), capacity);
  }

  async get(key: string): Promise<WireDoc[] | undefined> {
    const transaction = this.database.transaction(SNAPSHOTS, 'readonly');
    const entry = (await completion(transaction.objectStore(SNAPSHOTS).get(key))) as Entry | undefined;
    return entry?.docs;
  }

  async put(key: string, docs: readonly WireDoc[]): Promise<void> {
    const transaction = this.database.transaction(SNAPSHOTS, 'readwrite');
    const done = committed(transaction);
    const store = transaction.objectStore(SNAPSHOTS);
    const entry: Entry = { key, docs: [...docs], savedAt: Date.now() };
    store.put(entry);
    const count = store.count();
    count.onsuccess = () => {
      let excess = count.result - this.capacity;
      if (excess <= 0) return;
      const cursor = store.index(BY_SAVED_AT).openCursor();
      cursor.onsuccess = () => {
        const position = cursor.result;
        if (position === null || excess <= 0) return;
        // The entry just written may share its millisecond with older ones; it stays.
        if (position.primaryKey !== key) {
          position.delete();
          excess -= 1;
        }
        position.continue();
      };
    };
    await done;
  }

  async delete(key: string): Promise<void> {
    const transaction = this.database.transaction(SNAPSHOTS, 'readwrite');
    const done = committed(transaction);
    transaction.objectStore(SNAPSHOTS).delete(key);
    await done;
  }

  close(): void {
    this.database.close();
  }
}
