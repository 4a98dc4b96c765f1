// Fixtures of the desktop journeys: one WebKitWebDriver per worker, one run of
// the desktop program per journey (a fresh data folder for its built-in
// server), and `request` aimed at that server so a second person can act
// through operation calls. A journey fails on any console error of the window
// it did not declare.
import { test as base, expect } from '@playwright/test';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { openWindow, waitForExit, windowFolders, type DesktopWindow } from './desktopWindow';
import { Driver } from './webDriver';

const program = process.env.QUILLMERE_DESKTOP ?? resolve(import.meta.dirname, '../../../build/shell/quillmere');

export const test = base.extend<{ desktop: DesktopWindow }, { driver: Driver }>({
  driver: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      // The program inherits the driver's environment: a home of its own keeps
      // the web view's profile and the user folders out of the real ones.
      const home = mkdtempSync(join(tmpdir(), 'quillmere-desktop-home-'));
      const driver = await Driver.start(process.env.WEBKIT_WEBDRIVER ?? 'WebKitWebDriver', {
        ...process.env,
        HOME: home,
        XDG_DATA_HOME: join(home, 'data'),
        XDG_CACHE_HOME: join(home, 'cache'),
        XDG_CONFIG_HOME: join(home, 'config'),
      });
      await use(driver);
      await driver.stop();
      // The web processes of the last run may still be writing their shader
      // cache as they end; a leftover in the temporary folder is no failure.
      await new Promise((done) => setTimeout(done, 500));
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 200 });
      } catch (error) {
        console.warn(`could not remove ${home}: ${String(error)}`);
      }
    },
    { scope: 'worker' },
  ],
  desktop: async ({ driver }, use, testInfo) => {
    const folders = windowFolders();
    const window = await openWindow(driver, program, folders);
    try {
      await use(window);
    } finally {
      const errors = window.unexpectedConsoleErrors();
      // Ending the session closes the window; the program stops its server and exits.
      await window.session.delete().catch(() => undefined);
      await waitForExit(folders.dataDir);
      folders.remove();
      if (testInfo.status === testInfo.expectedStatus) {
        expect(errors, 'console errors in the desktop window').toEqual([]);
      } else if (errors.length > 0) {
        testInfo.annotations.push({ type: 'console errors', description: errors.join('\n') });
      }
    }
  },
  baseURL: async ({ desktop }, use) => use(desktop.origin),
});

export { expect };
