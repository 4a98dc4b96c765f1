// The desktop window as the journeys see it: a WebDriver session on the real
// quillmere program under the virtual display, with its built-in server on a
// fresh data folder. Elements are found the way a person finds them (a
// button's words, a field's label or placeholder) by one lookup run in the
// page; clicks and typing go through the driver as real input.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SETUP_FLAG_KEY } from '../../../web/src/core/useOneTimeSetup';
import type { SignedIn } from '../people';
import { Driver, Session, isElement, type ElementRef } from './webDriver';

/** How long a journey waits for something to show by default: generous, for a busy machine. */
const WAIT_MS = 20_000;

export type Query =
  | { button: string; exact?: boolean }
  | { placeholder: string }
  | { label: string }
  | { text: string }
  | { testId: string }
  | { css: string };

/** Finds the first visible element matching the query (`arguments[0]`), or null. */
const LOCATE = `
const query = arguments[0];
const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
const words = (element) => (element.getAttribute('aria-label') || element.textContent || '').replace(/\\s+/g, ' ').trim();
const matches = (text, wanted, exact) => (exact ? text === wanted : text.includes(wanted));
let found = [];
if ('button' in query) {
  found = [...document.querySelectorAll('button, [role="button"], [role="tab"], a')].filter((element) =>
    matches(words(element), query.button, query.exact));
} else if ('placeholder' in query) {
  found = [...document.querySelectorAll('input, textarea')].filter((element) => element.placeholder === query.placeholder);
} else if ('label' in query) {
  const labelled = [...document.querySelectorAll('[aria-label]')].filter((element) => element.getAttribute('aria-label') === query.label);
  const byLabel = [...document.querySelectorAll('label')]
    .filter((label) => label.textContent.replace(/\\s+/g, ' ').trim().startsWith(query.label))
    .map((label) => label.control).filter(Boolean);
  found = [...byLabel, ...labelled];
} else if ('text' in query) {
  found = [...document.querySelectorAll('body *')].filter((element) =>
    [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.includes(query.text)));
} else if ('testId' in query) {
  found = [...document.querySelectorAll('[data-testid="' + CSS.escape(query.testId) + '"]')];
} else {
  found = [...document.querySelectorAll(query.css)];
}
return found.find(visible) ?? null;
`;

/**
 * A console error line of the window. WebKit writes the page's console to standard output as
 * "[where: ]CONSOLE [SOURCE ]LEVEL message": console.error() as "CONSOLE ERROR", an uncaught
 * exception or rejection as "CONSOLE JS ERROR", a refused or failed request as "CONSOLE SECURITY
 * ERROR" or "CONSOLE NETWORK ERROR".
 */
const CONSOLE_ERROR = /^.*\bCONSOLE (?:[A-Z-]+ )?ERROR\b.*$/gm;

export class DesktopWindow {
  private consoleStart = 0;
  private readonly allowed: RegExp[] = [];

  constructor(
    private readonly driver: Driver,
    readonly session: Session,
    /** The window's own server, http://127.0.0.1:PORT. */
    readonly origin: string,
    readonly downloadDir: string,
  ) {
    this.consoleStart = driver.output().length;
  }

  /** Opens `path` (such as "/#/login") on the window's server. */
  async goto(path: string): Promise<void> {
    await this.session.navigate(new URL(path, this.origin).href);
  }

  async reload(): Promise<void> {
    await this.session.send('/refresh', 'POST', {});
  }

  async url(): Promise<string> {
    return this.session.currentUrl();
  }

  find(query: Query): Promise<ElementRef | null> {
    return this.session.execute<unknown>(LOCATE, [query]).then((value) => (isElement(value) ? value : null));
  }

  /** Waits until the query finds a visible element and returns it. */
  async waitFor(query: Query, timeout = WAIT_MS): Promise<ElementRef> {
    let found: ElementRef | null = null;
    await this.until(async () => (found = await this.find(query)) !== null, `${JSON.stringify(query)} to appear`, timeout);
    return found as unknown as ElementRef;
  }

  async waitGone(query: Query, timeout = WAIT_MS): Promise<void> {
    await this.until(async () => (await this.find(query)) === null, `${JSON.stringify(query)} to go away`, timeout);
  }

  async waitForUrl(pattern: RegExp, timeout = WAIT_MS): Promise<void> {
    await this.until(async () => pattern.test(await this.url()), `the address to match ${pattern}`, timeout);
  }

  async click(query: Query): Promise<void> {
    await this.session.click(await this.waitFor(query));
  }

  async fill(query: Query, text: string): Promise<void> {
    await this.session.type(await this.waitFor(query), text);
  }

  /**
   * Chooses `value` in a select. A driver cannot click an option of a closed
   * native list, so the choice is made as the list would make it: the value
   * set, then a change event.
   */
  async select(query: Query, value: string): Promise<void> {
    const chosen = await this.session.execute<boolean>(
      `const select = arguments[0];
       if (![...select.options].some((option) => option.value === arguments[1])) return false;
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, arguments[1]);
       select.dispatchEvent(new Event('change', { bubbles: true }));
       return true;`,
      [await this.waitFor(query), value],
    );
    if (!chosen) throw new Error(`no option "${value}" in ${JSON.stringify(query)}`);
  }

  /** The value of a form field. */
  async valueOf(query: Query): Promise<string> {
    return this.session.execute<string>('return arguments[0].value', [await this.waitFor(query)]);
  }

  evaluate<T>(body: string, args: unknown[] = []): Promise<T> {
    return this.session.execute<T>(body, args);
  }

  /** Polls `check` every 100 ms until it holds; fails with `what` after `timeout`. */
  async until(check: () => Promise<boolean>, what: string, timeout = WAIT_MS): Promise<void> {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await check()) return;
      if (Date.now() > deadline) throw new Error(`Timed out after ${timeout} ms waiting for ${what} (at ${await this.url()})`);
      await new Promise((done) => setTimeout(done, 100));
    }
  }

  /** Console errors this journey expects (a refused sign-in, for example). */
  allowConsoleErrors(...patterns: RegExp[]): void {
    this.allowed.push(...patterns);
  }

  /** The window's console errors since the session began that no allowance covers. */
  unexpectedConsoleErrors(): string[] {
    const lines = this.driver.output().slice(this.consoleStart).match(CONSOLE_ERROR) ?? [];
    return lines.filter((line) => !this.allowed.some((pattern) => pattern.test(line)));
  }
}

export interface WindowFolders {
  dataDir: string;
  downloadDir: string;
  remove: () => void;
}

/** Waits until no process runs with `argument` on its command line (the program's data folder). */
export async function waitForExit(argument: string, timeout = 15_000): Promise<void> {
  const running = () =>
    readdirSync('/proc')
      .filter((name) => /^\d+$/.test(name))
      .some((pid) => {
        try {
          return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').includes(argument);
        } catch {
          return false;
        }
      });
  const deadline = Date.now() + timeout;
  while (running()) {
    if (Date.now() > deadline) throw new Error(`the desktop program (${argument}) did not exit`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

export function windowFolders(): WindowFolders {
  const root = mkdtempSync(join(tmpdir(), 'quillmere-desktop-'));
  return {
    dataDir: join(root, 'data'),
    downloadDir: join(root, 'downloads'),
    remove: () => rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
  };
}

/** Starts the program through the driver on fresh folders and waits for the interface. */
export async function openWindow(driver: Driver, program: string, folders: WindowFolders): Promise<DesktopWindow> {
  const session = await Session.create(driver, {
    'webkitgtk:browserOptions': {
      binary: program,
      args: ['--automation', '--data-dir', folders.dataDir, '--download-dir', folders.downloadDir],
    },
  });
  const origin = await waitForOrigin(session);
  const window = new DesktopWindow(driver, session, origin, folders.downloadDir);
  await window.waitFor({ testId: 'app-ready' }, 20_000);
  return window;
}

/** The window opens on its server's address by itself; the journeys go on from there. */
async function waitForOrigin(session: Session): Promise<string> {
  const deadline = Date.now() + 20_000;
  for (;;) {
    const url = await session.currentUrl().catch(() => '');
    if (url.startsWith('http://')) return new URL(url).origin;
    if (Date.now() > deadline) throw new Error(`the window did not open its server's page (at "${url}")`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

/** Opens the window signed in as `who`, as the window keeps a session between launches. */
export async function signInWindow(desktop: DesktopWindow, who: SignedIn, path: string): Promise<void> {
  const stored = JSON.stringify({ session: who.answer.session, user: who.answer.user, issuedAt: Date.now() });
  // A reload while the first launch's one-time setup is still loading would
  // cut it off (WebKit reports the aborted module load); a person signs in
  // after it, as on every later launch.
  await desktop.until(() => desktop.evaluate<boolean>(`return localStorage.getItem('${SETUP_FLAG_KEY}') !== null`), 'the one-time setup');
  await desktop.evaluate("localStorage.setItem('quillmere_session', arguments[0])", [stored]);
  await desktop.reload();
  await desktop.waitFor({ button: 'Notifications' });
  await desktop.goto(path);
}
