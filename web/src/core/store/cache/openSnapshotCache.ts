import { MemoryCache } from './MemoryCache';
import { PersistentCache } from './PersistentCache';
import type { SnapshotCache } from './SnapshotCache';

export interface CacheOpeners {
  persistent: () => Promise<SnapshotCache>;
  memory: () => SnapshotCache;
}

const DEFAULT_OPENERS: CacheOpeners = {
  persistent: () => PersistentCache.open(),
  memory: () => new MemoryCache(),
};

/**
 * The best cache this window can have: IndexedDB, else one in memory, else none (null). The two
 * warnings are the product's established log lines, kept word for word.
 */
export async function openSnapshotCache(openers: CacheOpeners = DEFAULT_OPENERS): Promise<SnapshotCache | null> {
  try {
    return await openers.persistent();
  } catch (error) {
    console.warn('Falling back to in-memory Firestore cache:', error);
  }
  try {
    return openers.memory();
  } catch (error) {
    console.warn('Falling back to getFirestore:', error);
    return null;
  }
}
