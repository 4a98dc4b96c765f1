import { reportError } from '../errorReporting';
import { allAdded, applyChanges, diffResults } from './resultChanges';
import type { StoreError } from './StoreError';
import type { ListenTarget, WireChange, WireDoc } from './wire';

/** What a listener is told: its whole current result and the changes since the last delivery. */
export interface ResultView {
  readonly docs: readonly WireDoc[];
  readonly changes: readonly WireChange[];
  readonly fromCache: boolean;
}

export interface ListenerHandlers {
  next(view: ResultView): void;
  error(error: StoreError): void;
}

/** One listener's state: what it last saw, and whether the current connection has caught it up. */
export class LiveListener {
  /** The id of its listen frame on the current connection; null while not listening there. */
  frameId: number | null = null;
  active = true;
  private docs: WireDoc[] | null = null;
  private fromCache = false;
  /** Whether the server sent its snapshot on the current subscription; changes before that are meaningless. */
  private synced = false;

  constructor(
    readonly target: ListenTarget,
    /** The serialised target, which names it in the cache. */
    readonly key: string,
    private readonly handlers: ListenerHandlers,
  ) {}

  /** The result as last delivered; null before the first delivery. */
  get result(): readonly WireDoc[] | null {
    return this.docs;
  }

  get isSynced(): boolean {
    return this.synced;
  }

  /** Shows the cached result, unless the server's (or an earlier cached one) came first. */
  serveFromCache(docs: WireDoc[]): void {
    if (!this.active || this.docs !== null) return;
    this.docs = docs;
    this.fromCache = true;
    this.deliver(allAdded(docs));
  }

  /**
   * The server's full result, first on each subscription. After a reconnect or over a cached result it
   * is compared with what the listener last saw, so the listener gets exactly the difference.
   */
  receiveSnapshot(docs: WireDoc[]): void {
    if (!this.active) return;
    const first = this.docs === null;
    const changes = this.docs === null ? allAdded(docs) : diffResults(this.docs, docs);
    const wasFromCache = this.fromCache;
    this.docs = docs;
    this.fromCache = false;
    this.synced = true;
    if (first || wasFromCache || changes.length > 0) this.deliver(changes);
  }

  /** Applies a changes frame; false when it does not fit the current result (the caller re-listens). */
  receiveChanges(changes: WireChange[]): boolean {
    if (!this.active) return true;
    if (!this.synced || this.docs === null) return false;
    const next = applyChanges(this.docs, changes);
    if (next === null) return false;
    this.docs = next;
    if (changes.length > 0) this.deliver(changes);
    return true;
  }

  /** The connection is gone: the next subscription starts with a fresh snapshot. */
  detach(): void {
    this.frameId = null;
    this.synced = false;
  }

  fail(error: StoreError): void {
    if (!this.active) return;
    this.active = false;
    this.detach();
    try {
      this.handlers.error(error);
    } catch (thrown) {
      reportError(thrown, { component: 'store', function: 'onSnapshot error handler' });
    }
  }

  private deliver(changes: readonly WireChange[]): void {
    const view: ResultView = { docs: this.docs ?? [], changes, fromCache: this.fromCache };
    try {
      this.handlers.next(view);
    } catch (thrown) {
      // A failing callback must not stop the connection from serving the other listeners.
      reportError(thrown, { component: 'store', function: 'onSnapshot callback' });
    }
  }
}
