import { reportError } from '../errorReporting';
import { currentAuthToken, hasAuthTokenProvider, onAuthAccountChange, sessionEndedByServer } from './authToken';
import type { SnapshotCache } from './cache/SnapshotCache';
import type { LiveSocket, LiveSocketConstructor } from './liveSocket';
import { LiveListener, type ListenerHandlers } from './LiveListener';
import { StoreError } from './StoreError';
import { parseWireChanges, parseWireDocs, type ListenTarget, type WireDoc } from './wire';

export const PING_INTERVAL_MS = 25_000;
/** Pings left unanswered before the connection counts as dead. */
export const MAX_MISSED_PONGS = 2;
export const FIRST_RETRY_MS = 1_000;
export const MAX_RETRY_MS = 30_000;
/** A connection open this long is healthy again: the next drop retries after FIRST_RETRY_MS. */
export const STABLE_CONNECTION_MS = 30_000;
/** How long the socket stays open with no listener, so a view that re-listens at once reuses it. */
export const IDLE_CLOSE_MS = 5_000;

export interface LiveConnectionOptions {
  /** Read when a socket opens, so the origin can be resolved late. */
  url: () => string;
  socket?: LiveSocketConstructor;
  /** Where listeners find their last result on start and keep their current one. */
  cache?: Promise<SnapshotCache | null>;
}

type ServerFrame = { t: string; id?: unknown; docs?: unknown; changes?: unknown; code?: unknown; message?: unknown };

function parseFrame(data: unknown): ServerFrame {
  if (typeof data !== 'string') throw new StoreError('internal', 'The server sent a binary live frame');
  const frame: unknown = JSON.parse(data);
  if (typeof frame !== 'object' || frame === null || typeof (frame as ServerFrame).t !== 'string') {
    throw new StoreError('internal', 'The server sent a live frame without a type');
  }
  return frame as ServerFrame;
}

/**
 * The app's one WebSocket to `/v1/live`, multiplexing every listener. It opens with the first
 * listener, closes a little after the last one, keeps itself alive with pings, and after a drop
 * reconnects with backoff and listens again for every listener still there.
 */
export class LiveConnection {
  private readonly url: () => string;
  private readonly Socket: LiveSocketConstructor | undefined;
  private cache: Promise<SnapshotCache | null>;
  private readonly listeners = new Set<LiveListener>();
  private readonly byFrame = new Map<number, LiveListener>();
  private nextFrameId = 1;
  private socket: LiveSocket | null = null;
  private open = false;
  private missedPongs = 0;
  private retryDelay = FIRST_RETRY_MS;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private idleTimer: ReturnType<typeof setTimeout> | null = null;
  private stableTimer: ReturnType<typeof setTimeout> | null = null;
  private pingTimer: ReturnType<typeof setInterval> | null = null;

  constructor(options: LiveConnectionOptions) {
    this.url = options.url;
    this.Socket = options.socket;
    this.cache = options.cache ?? Promise.resolve(null);
    // Lives as long as the page: the app's one connection is never thrown away.
    onAuthAccountChange(() => this.reidentify());
  }

  /**
   * The signed-in account changed. The server knows a socket's reader from the "auth" frame sent
   * when it opened, so listens on it would still read as the previous account (or as a signed-out
   * visitor): the socket starts over at once and every listener listens again as the new one.
   */
  private reidentify(): void {
    if (this.socket === null) return;
    this.closeSocket();
    this.byFrame.clear();
    for (const listener of this.listeners) listener.detach();
    if (this.listeners.size > 0) this.connect();
  }

  /** Uses this cache for listeners that start from now on. */
  useCache(cache: Promise<SnapshotCache | null>): void {
    this.cache = cache;
  }

  /** Starts following a target; the returned function stops it and may be called any number of times. */
  listen(target: ListenTarget, handlers: ListenerHandlers): () => void {
    const listener = new LiveListener(target, JSON.stringify(target), handlers);
    this.listeners.add(listener);
    this.cancelIdleClose();
    if (this.open) this.sendListen(listener);
    else if (this.socket === null && this.retryTimer === null) this.connect();
    void this.serveFromCache(listener);
    return () => this.unlisten(listener);
  }

  private unlisten(listener: LiveListener): void {
    if (!this.listeners.delete(listener)) return;
    listener.active = false;
    if (listener.frameId !== null) {
      this.byFrame.delete(listener.frameId);
      this.send({ t: 'unlisten', id: listener.frameId });
      listener.detach();
    }
    if (this.listeners.size === 0) this.scheduleIdleClose();
  }

  private async serveFromCache(listener: LiveListener): Promise<void> {
    try {
      const docs = await (await this.cache)?.get(listener.key);
      if (docs !== undefined) listener.serveFromCache(docs);
    } catch (error) {
      reportError(error, { component: 'store cache', function: 'get' });
    }
  }

  private saveToCache(key: string, docs: readonly WireDoc[] | null): void {
    void this.cache
      .then((cache) => (docs === null ? cache?.delete(key) : cache?.put(key, docs)))
      .catch((error: unknown) => reportError(error, { component: 'store cache', function: 'put' }));
  }

  private connect(): void {
    this.retryTimer = null;
    if (this.listeners.size === 0) return;
    let socket: LiveSocket;
    try {
      const Socket = this.Socket ?? globalThis.WebSocket;
      socket = new Socket(this.url());
    } catch (error) {
      reportError(error, { component: 'store', function: 'LiveConnection.connect' });
      this.scheduleReconnect();
      return;
    }
    this.socket = socket;
    // Runs from the start, so a socket that never opens is given up like one that stopped answering.
    this.missedPongs = 0;
    this.pingTimer = setInterval(() => this.heartbeat(), PING_INTERVAL_MS);
    socket.onopen = () => this.handleOpen(socket);
    socket.onmessage = (event) => this.handleMessage(event.data);
    // A failed socket also closes; both lead to one drop, the second finds the socket already gone.
    socket.onclose = () => this.drop(socket);
    socket.onerror = () => this.drop(socket);
  }

  /**
   * The server learns who is listening from an "auth" frame (a browser cannot put headers on a
   * WebSocket), so the token goes out before any listen; without one the listeners read as a
   * signed-out visitor.
   */
  private handleOpen(socket: LiveSocket): void {
    if (!hasAuthTokenProvider()) {
      this.markOpen();
      return;
    }
    currentAuthToken()
      .catch((error: unknown) => {
        reportError(error, { component: 'store', function: 'LiveConnection.handleOpen' });
        return null;
      })
      .then((token) => {
        if (this.socket !== socket) return; // dropped while the token was read
        if (token !== null) socket.send(JSON.stringify({ t: 'auth', token }));
        this.markOpen();
      })
      .catch((error: unknown) => reportError(error, { component: 'store', function: 'LiveConnection.handleOpen' }));
  }

  private markOpen(): void {
    this.open = true;
    this.missedPongs = 0;
    this.stableTimer = setTimeout(() => {
      this.retryDelay = FIRST_RETRY_MS;
    }, STABLE_CONNECTION_MS);
    for (const listener of this.listeners) this.sendListen(listener);
  }

  private heartbeat(): void {
    if (this.missedPongs >= MAX_MISSED_PONGS) {
      if (this.socket !== null) this.drop(this.socket);
      return;
    }
    this.missedPongs += 1;
    this.send({ t: 'ping' });
  }

  private sendListen(listener: LiveListener): void {
    if (!this.open) return;
    const id = this.nextFrameId++;
    listener.frameId = id;
    this.byFrame.set(id, listener);
    this.send({ t: 'listen', id, ...listener.target });
  }

  /** Starts the listener's subscription over, after a frame that did not fit what it holds. */
  private relisten(listener: LiveListener): void {
    if (listener.frameId !== null) {
      this.byFrame.delete(listener.frameId);
      this.send({ t: 'unlisten', id: listener.frameId });
    }
    listener.detach();
    this.sendListen(listener);
  }

  private handleMessage(data: unknown): void {
    // Any frame shows the connection is alive, not only a pong.
    this.missedPongs = 0;
    let frame: ServerFrame;
    try {
      frame = parseFrame(data);
    } catch (error) {
      reportError(error, { component: 'store', function: 'LiveConnection.handleMessage' });
      return;
    }
    if (frame.t === 'pong') return;
    if (frame.t === 'signedOut') {
      sessionEndedByServer();
      return;
    }
    const listener = typeof frame.id === 'number' ? this.byFrame.get(frame.id) : undefined;
    // Frames for a listener already gone (unlisten crossed them on the wire) are expected.
    if (listener === undefined) return;
    try {
      switch (frame.t) {
        case 'snapshot':
          listener.receiveSnapshot(parseWireDocs(frame.docs));
          this.saveToCache(listener.key, listener.result);
          break;
        case 'changes':
          if (!listener.receiveChanges(parseWireChanges(frame.changes))) {
            reportError(new StoreError('internal', 'Live changes did not fit the result; listening again'), {
              component: 'store',
              function: 'LiveConnection.handleMessage',
              context: { target: listener.key },
            });
            this.relisten(listener);
            return;
          }
          this.saveToCache(listener.key, listener.result);
          break;
        case 'error':
          this.endListener(listener, StoreError.fromServer(frame.code, frame.message));
          break;
      }
    } catch (error) {
      reportError(error, { component: 'store', function: 'LiveConnection.handleMessage', context: { target: listener.key } });
      this.relisten(listener);
    }
  }

  /** The server ended this listener: only it stops, and its cached result (maybe no longer allowed) goes. */
  private endListener(listener: LiveListener, error: StoreError): void {
    if (listener.frameId !== null) this.byFrame.delete(listener.frameId);
    this.listeners.delete(listener);
    this.saveToCache(listener.key, null);
    listener.fail(error);
    if (this.listeners.size === 0) this.scheduleIdleClose();
  }

  private send(frame: object): void {
    if (this.socket === null || !this.open) return;
    try {
      this.socket.send(JSON.stringify(frame));
    } catch (error) {
      // A socket that cannot send is as good as closed.
      reportError(error, { component: 'store', function: 'LiveConnection.send' });
      this.drop(this.socket);
    }
  }

  /** Forgets the socket; listeners wait for the next one. Ignores sockets already replaced. */
  private drop(socket: LiveSocket): void {
    if (socket !== this.socket) return;
    this.closeSocket();
    this.byFrame.clear();
    for (const listener of this.listeners) listener.detach();
    if (this.listeners.size > 0) this.scheduleReconnect();
  }

  private closeSocket(): void {
    const socket = this.socket;
    this.socket = null;
    this.open = false;
    if (this.pingTimer !== null) clearInterval(this.pingTimer);
    if (this.stableTimer !== null) clearTimeout(this.stableTimer);
    this.pingTimer = null;
    this.stableTimer = null;
    if (socket === null) return;
    socket.onopen = null;
    socket.onmessage = null;
    socket.onclose = null;
    socket.onerror = null;
    try {
      socket.close();
    } catch {
      // Closing a socket that already failed can throw; it is gone either way.
    }
  }

  private scheduleReconnect(): void {
    if (this.retryTimer !== null) return;
    const delay = this.retryDelay;
    this.retryDelay = Math.min(this.retryDelay * 2, MAX_RETRY_MS);
    this.retryTimer = setTimeout(() => this.connect(), delay);
  }

  private scheduleIdleClose(): void {
    this.cancelIdleClose();
    this.idleTimer = setTimeout(() => {
      this.idleTimer = null;
      if (this.listeners.size === 0) this.shutdown();
    }, IDLE_CLOSE_MS);
  }

  private cancelIdleClose(): void {
    if (this.idleTimer !== null) clearTimeout(this.idleTimer);
    this.idleTimer = null;
  }

  /** Closes everything; the next listener starts afresh. */
  private shutdown(): void {
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
    this.retryDelay = FIRST_RETRY_MS;
    this.closeSocket();
    this.byFrame.clear();
  }
}
