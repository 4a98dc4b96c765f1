// A small W3C WebDriver client for WebKitWebDriver: the few commands the
// desktop journeys use, over fetch. WebKitWebDriver starts the desktop program
// itself (`webkitgtk:browserOptions`), so the session drives the real window.
import { spawn, type ChildProcess } from 'node:child_process';
import { createServer } from 'node:net';

/** The key W3C WebDriver uses for an element reference in JSON. */
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export interface ElementRef {
  [ELEMENT_KEY]: string;
}

export function isElement(value: unknown): value is ElementRef {
  return typeof value === 'object' && value !== null && ELEMENT_KEY in value;
}

async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      const port = typeof address === 'object' && address !== null ? address.port : 0;
      probe.close(() => resolvePort(port));
    });
  });
}

export class WebDriverError extends Error {}

/** A running WebKitWebDriver; everything the programs it starts print is collected in `output`. */
export class Driver {
  private constructor(
    private readonly child: ChildProcess,
    readonly url: string,
    private readonly collected: { text: string },
  ) {}

  static async start(binary: string, env: NodeJS.ProcessEnv): Promise<Driver> {
    const port = await freePort();
    const child = spawn(binary, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const collected = { text: '' };
    child.stdout?.on('data', (chunk: Buffer) => (collected.text += chunk.toString()));
    child.stderr?.on('data', (chunk: Buffer) => (collected.text += chunk.toString()));
    const driver = new Driver(child, `http://127.0.0.1:${port}`, collected);
    const deadline = Date.now() + 10_000;
    for (;;) {
      try {
        const status = (await (await fetch(`${driver.url}/status`)).json()) as { value?: { ready?: boolean } };
        if (status.value?.ready) return driver;
      } catch {
        // not listening yet
      }
      if (child.exitCode !== null || Date.now() > deadline) {
        throw new WebDriverError(`WebKitWebDriver did not start:\n${collected.text}`);
      }
      await new Promise((done) => setTimeout(done, 100));
    }
  }

  /** The driver's and the driven program's output so far (the window's console included). */
  output(): string {
    return this.collected.text;
  }

  async stop(): Promise<void> {
    if (this.child.exitCode !== null) return;
    const exited = new Promise((done) => this.child.once('exit', done));
    this.child.kill('SIGTERM');
    await exited;
  }
}

/** One WebDriver session: one run of the desktop program. */
export class Session {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  static async create(driver: Driver, capabilities: Record<string, unknown>): Promise<Session> {
    const value = (await command(`${driver.url}/session`, 'POST', { capabilities: { alwaysMatch: capabilities } })) as {
      sessionId: string;
    };
    return new Session(`${driver.url}/session/${value.sessionId}`, value.sessionId);
  }

  send(path: string, method: 'GET' | 'POST' | 'DELETE' = 'GET', body?: unknown): Promise<unknown> {
    return command(`${this.base}${path}`, method, body);
  }

  navigate(url: string): Promise<unknown> {
    return this.send('/url', 'POST', { url });
  }

  async currentUrl(): Promise<string> {
    return String(await this.send('/url'));
  }

  /** Runs `script` (a function body; `arguments` holds `args`) in the page and returns its value. */
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.send('/execute/sync', 'POST', { script, args }) as Promise<T>;
  }

  /** Like execute, for a body that ends by calling `arguments[arguments.length - 1](value)`. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.send('/execute/async', 'POST', { script, args }) as Promise<T>;
  }

  click(element: ElementRef): Promise<unknown> {
    return this.send(`/element/${element[ELEMENT_KEY]}/click`, 'POST', {});
  }

  async type(element: ElementRef, text: string): Promise<void> {
    await this.send(`/element/${element[ELEMENT_KEY]}/clear`, 'POST', {});
    await this.send(`/element/${element[ELEMENT_KEY]}/value`, 'POST', { text });
  }

  async windowHandles(): Promise<string[]> {
    return (await this.send('/window/handles')) as string[];
  }

  switchToWindow(handle: string): Promise<unknown> {
    return this.send('/window', 'POST', { handle });
  }

  async windowHandle(): Promise<string> {
    return String(await this.send('/window'));
  }

  delete(): Promise<unknown> {
    return this.send('', 'DELETE');
  }
}

async function command(url: string, method: string, body?: unknown): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = (await response.json()) as { value: unknown };
  const value = answer.value as { error?: string; message?: string } | null;
  if (!response.ok || (value !== null && typeof value === 'object' && 'error' in value && value.error)) {
    throw new WebDriverError(`${method} ${new URL(url).pathname}: ${value?.error}: ${value?.message}`);
  }
  return answer.value;
}
