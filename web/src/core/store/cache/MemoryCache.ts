import type { WireDoc } from '../wire';
import { MAX_CACHED_TARGETS, type SnapshotCache } from './SnapshotCache';

/** The cache for this window only, used when IndexedDB cannot be opened; drops the least recently saved target. */
export class MemoryCache implements SnapshotCache {
  private readonly entries = new Map<string, WireDoc[]>();

  constructor(private readonly capacity = MAX_CACHED_TARGETS) {}

  async get(key: string): Promise<WireDoc[] | undefined> {
    const docs = this.entries.get(key);
    return docs === undefined ? undefined : [...docs];
  }

  async put(key: string, docs: readonly WireDoc[]): Promise<void> {
    // Re-inserting moves the key to the end of the Map's order, which makes the first key the oldest.
    this.entries.delete(key);
    this.entries.set(key, [...docs]);
    for (const oldest of this.entries.keys()) {
      if (this.entries.size <= this.capacity) break;
      this.entries.delete(oldest);
    }
  }

  async delete(key: string): Promise<void> {
    this.entries.delete(key);
  }
}
