import type { WireDoc } from '../wire';

/** Keeps the last result each listener target had, keyed by the serialised target. */
export interface SnapshotCache {
  get(key: string): Promise<WireDoc[] | undefined>;
  put(key: string, docs: readonly WireDoc[]): Promise<void>;
  delete(key: string): Promise<void>;
}

/** Enough for the views a person goes back and forth between, small enough to stay cheap. */
export const MAX_CACHED_TARGETS = 200;
