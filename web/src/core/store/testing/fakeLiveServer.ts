import type { LiveSocket, LiveSocketConstructor } from '../liveSocket';
import type { WireDoc, WireMap } from '../wire';

/** The frames a client sent, parsed. */
export type SentFrame = { t: string; id?: number; doc?: string; query?: unknown; token?: string };

/** A WebSocket stand-in that records what the client sends and lets a test play the server. */
export class FakeWebSocket implements LiveSocket {
  onopen: ((event: Event) => void) | null = null;
  onmessage: ((event: MessageEvent) => void) | null = null;
  onclose: ((event: CloseEvent) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  readonly sent: SentFrame[] = [];
  closed = false;

  constructor(readonly url: string) {}

  send(data: string): void {
    if (this.closed) throw new Error('send on a closed socket');
    this.sent.push(JSON.parse(data) as SentFrame);
  }

  close(): void {
    this.closed = true;
  }

  // What the server side does:

  accept(): void {
    this.onopen?.(new Event('open'));
  }

  receive(frame: object): void {
    this.onmessage?.(new MessageEvent('message', { data: JSON.stringify(frame) }));
  }

  drop(): void {
    this.closed = true;
    this.onclose?.(new CloseEvent('close', { code: 1006 }));
  }

  /** The id of the latest listen frame, for the server's answers. */
  listenId(index = -1): number {
    const listens = this.sent.filter((frame) => frame.t === 'listen');
    const frame = listens.at(index);
    if (frame?.id === undefined) throw new Error('no listen frame was sent');
    return frame.id;
  }
}

/** A socket class whose instances a test can reach, newest last. */
export function fakeSockets(): { Socket: LiveSocketConstructor; sockets: FakeWebSocket[]; latest: () => FakeWebSocket } {
  const sockets: FakeWebSocket[] = [];
  class Socket extends FakeWebSocket {
    constructor(url: string) {
      super(url);
      sockets.push(this);
    }
  }
  const latest = () => {
    const socket = sockets.at(-1);
    if (socket === undefined) throw new Error('no socket was opened');
    return socket;
  };
  return { Socket, sockets, latest };
}

/** A document of the "ideas" collection on the wire. */
export function wireDoc(id: string, data: WireMap = {}): WireDoc {
  return { path: `ideas/${id}`, id, data };
}
