import { test as base, expect, type Browser, type BrowserContext, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { startServerProcess } from './serverProcess.mjs';

export interface RunningServer {
  origin: string;
  dataDir: string;
  /** Everything the server wrote to its standard error so far. */
  log: () => string;
}

const defaultServer = resolve(import.meta.dirname, '../../build/server/quillmere-server');

/**
 * One server serves every journey of a run, all from 127.0.0.1: back to back, the journeys sign up
 * more people a minute than one real network would. Only the per-address call rate is raised, and
 * only when the environment does not set it (set it to 20, the default, to check a journey at it).
 */
const TEST_SETTINGS = {
  QUILLMERE_AUTH_CALLS_PER_ADDRESS_PER_MINUTE: process.env.QUILLMERE_AUTH_CALLS_PER_ADDRESS_PER_MINUTE ?? '600',
};

/** Starts quillmere-server on a free loopback port with an empty data folder. */
async function startServer(): Promise<{ server: RunningServer; stop: () => Promise<void> }> {
  const { stop, ...server } = await startServerProcess(
    process.env.QUILLMERE_SERVER ?? defaultServer,
    'quillmere-e2e-',
    TEST_SETTINGS,
  );
  return { server, stop };
}

/**
 * The console errors a journey expects (those it causes on purpose, such as a refused sign-in);
 * every other console error or uncaught exception in any of its pages fails the journey.
 */
export interface ConsoleErrors {
  /** Lets console errors whose text matches `pattern` pass in this journey. */
  allow(pattern: RegExp): void;
}

/** Collects the console errors and uncaught exceptions of every page of `context`. */
function watchContext(context: BrowserContext, seen: string[]): void {
  const watchPage = (page: Page) => {
    page.on('console', (message) => {
      if (message.type() === 'error') seen.push(`${message.text()} (${page.url()})`);
    });
    page.on('pageerror', (error) => seen.push(`uncaught: ${error.message} (${page.url()})`));
  };
  context.pages().forEach(watchPage);
  context.on('page', watchPage);
}

/**
 * Watches every context the journey opens: the default one and those opened with
 * `browser.newContext()` for a second person, so no page escapes the check.
 */
function watchNewContexts(browser: Browser, seen: string[]): () => void {
  const open = browser.newContext.bind(browser);
  browser.newContext = async (...args: Parameters<Browser['newContext']>) => {
    const context = await open(...args);
    watchContext(context, seen);
    return context;
  };
  return () => {
    browser.newContext = open;
  };
}

export const test = base.extend<{ consoleErrors: ConsoleErrors }, { server: RunningServer }>({
  consoleErrors: [
    async ({ browser, context }, use, testInfo) => {
      const seen: string[] = [];
      const allowed: RegExp[] = [];
      watchContext(context, seen);
      const restore = watchNewContexts(browser, seen);
      await use({ allow: (pattern) => allowed.push(pattern) });
      restore();
      const unexpected = seen.filter((text) => !allowed.some((pattern) => pattern.test(text)));
      if (unexpected.length > 0 && testInfo.status === testInfo.expectedStatus) {
        throw new Error(`Unexpected console errors:\n${unexpected.join('\n')}`);
      }
    },
    { auto: true },
  ],
  server: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const { server, stop } = await startServer();
      await use(server);
      await stop();
    },
    { scope: 'worker' },
  ],
  baseURL: async ({ server }, use) => use(server.origin),
});

export { expect };
