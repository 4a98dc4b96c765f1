import { resolvedBackendOrigin } from '../backend';
import { openSnapshotCache } from './cache/openSnapshotCache';
import type { SnapshotCache } from './cache/SnapshotCache';
import { LiveConnection } from './LiveConnection';
import { liveUrl, type LiveSocketConstructor } from './liveSocket';

export interface StoreOptions {
  /** The backend's origin; by default the one resolved at start-up, read on first use. */
  origin?: string;
  socket?: LiveSocketConstructor;
  cache?: Promise<SnapshotCache | null>;
}

/** The app's handle on the document store: the backend's origin and the live connection. */
export class Store {
  readonly type = 'store';
  readonly live: LiveConnection;
  private readonly fixedOrigin: string | undefined;

  constructor(options: StoreOptions = {}) {
    this.fixedOrigin = options.origin?.replace(/\/+$/, '');
    this.live = new LiveConnection({ url: () => liveUrl(this.origin), socket: options.socket, cache: options.cache });
  }

  get origin(): string {
    return this.fixedOrigin ?? resolvedBackendOrigin();
  }
}

let shared: Store | undefined;
let cacheOpened = false;

/** The app's one store; creating it opens nothing, so it is safe to reach from any module. */
export function getStore(): Store {
  shared ??= new Store();
  return shared;
}

/** Called once at start-up: opens the snapshot cache so listeners can start from it. Safe to call again. */
export function startStore(): Store {
  const store = getStore();
  if (!cacheOpened) {
    cacheOpened = true;
    store.live.useCache(openSnapshotCache());
  }
  return store;
}
