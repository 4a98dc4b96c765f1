import { test as base, expect } from '@playwright/test';
import { resolve } from 'node:path';
import { startServerProcess } from './serverProcess.mjs';

export interface RunningServer {
  origin: string;
  dataDir: string;
  /** Everything the server wrote to its standard error so far. */
  log: () => string;
}

const defaultServer = resolve(import.meta.dirname, '../../build/server/quillmere-server');

/** Starts quillmere-server on a free loopback port with an empty data folder. */
async function startServer(): Promise<{ server: RunningServer; stop: () => Promise<void> }> {
  const { stop, ...server } = await startServerProcess(process.env.QUILLMERE_SERVER ?? defaultServer, 'quillmere-e2e-');
  return { server, stop };
}

export const test = base.extend<object, { server: RunningServer }>({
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
