import { defineConfig } from '@playwright/test';

// The desktop journeys: the real quillmere window driven through
// WebKitWebDriver under a virtual display (xvfb-run), each journey on a fresh
// run of the program and its built-in server (see desktop/windowFixtures.ts).
export default defineConfig({
  testDir: './desktop',
  fullyParallel: false,
  workers: 1,
  retries: 0,
  reporter: process.env.CI ? 'line' : 'list',
  timeout: 60_000,
});
