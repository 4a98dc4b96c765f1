// The analytics page: an administrator reads the figures after several accounts used the
// product, sorts and filters the ideas table and exports it; anyone else is turned away.
import { readFileSync } from 'node:fs';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { grantAdmin } from '../adminRights';
import { call, callError, signInPage, signUpOverApi, type SignedIn } from '../people';

async function publish(request: APIRequestContext, owner: SignedIn, title: string, stage: string, confidential = false) {
  await call(request, owner, 'publishIdea', {
    idea: {
      title,
      overview: `${title}: an idea for the analytics journey.`,
      // A domain no other journey filters on: journeys share one server and run side by side.
      skillsRequired: ['Real Estate & Property'],
      joinability: 'open',
      progressStage: stage,
      isConfidential: confidential,
      icUserId: owner.uid,
    },
  });
}

// The rows whose page has arrived (a row still on its way is marked busy).
const tableRows = (page: Page) => page.getByTestId('ideas-table-body').locator('[role="row"]:not([aria-busy])');
async function shownTitles(page: Page): Promise<string[]> {
  const rows = await tableRows(page).all();
  return Promise.all(rows.map(async (row) => (await row.getByRole('cell').first().locator('div').first().innerText()).trim()));
}

/** Reads the quoted cells of a CSV line written by the export (no line breaks inside these cells). */
const cellsOf = (line: string) => line.slice(1, -1).split('","');

test('an administrator reads the figures, sorts, filters and exports the ideas table', async ({ page, request, server }) => {
  const tag = `Quokka${Date.now()}`;
  const admin = await signUpOverApi(request, 'Ada Admin', 'ic');
  const ben = await signUpOverApi(request, 'Ben Builder', 'ic');
  const cleo = await signUpOverApi(request, 'Cleo Coder', 'ic');
  await publish(request, ben, `${tag} Apple "crisp"`, 'MVP Development', true);
  await publish(request, ben, `${tag} Banana`, 'Initial Team Building');
  await publish(request, cleo, `${tag} Cherry`, 'MVP Development');
  await call(request, ben, 'recordAnalyticsEvents', {
    events: [
      { eventType: 'vision_studio_accessed', metadata: {}, timestamp: Date.now() },
      { eventType: 'research_lab_accessed', metadata: {}, timestamp: Date.now() },
    ],
  });
  await call(request, cleo, 'recordAnalyticsEvents', {
    events: [{ eventType: 'vision_studio_accessed', metadata: {}, timestamp: Date.now() }],
  });
  await grantAdmin(server, request, admin);

  await signInPage(page, admin);
  await page.goto('/#/analytics');
  await expect(page.getByRole('heading', { name: 'Analytics Dashboard' })).toBeVisible();
  await expect(page.getByText('Privacy-focused analytics • All data stays on your Quillmere server')).toBeVisible();
  const usage = page.locator('section', { has: page.getByRole('heading', { name: 'Feature Usage' }) });
  await expect(usage.locator('li', { hasText: 'Vision Studio' })).toContainText(/\d/);
  await expect(page.locator('section', { has: page.getByRole('heading', { name: 'Top Contributors', exact: true }) })).toContainText('Ben Builder');

  await page.getByRole('tab', { name: /Ideas Table \(/ }).click();
  await page.getByPlaceholder('Search ideas, creators, domains...').fill(tag);
  await expect(page.getByRole('tab', { name: 'Ideas Table (3)' })).toBeVisible();
  // Newest first, then "Title" gives Z to A; the server sorts and filters, so each change
  // shows once its page has arrived.
  await expect.poll(() => shownTitles(page)).toEqual([`${tag} Cherry`, `${tag} Banana`, `${tag} Apple "crisp"`]);
  await page.getByRole('columnheader', { name: /Title/ }).click();
  await expect(page.getByRole('columnheader', { name: /Title ↓/ })).toBeVisible();
  await expect.poll(() => shownTitles(page)).toEqual([`${tag} Cherry`, `${tag} Banana`, `${tag} Apple "crisp"`]);
  await page.getByRole('columnheader', { name: /Title/ }).click();
  await expect.poll(() => shownTitles(page)).toEqual([`${tag} Apple "crisp"`, `${tag} Banana`, `${tag} Cherry`]);

  await page.getByLabel('Stage').selectOption('MVP Development');
  await expect(page.getByRole('tab', { name: 'Ideas Table (2)' })).toBeVisible();
  await expect.poll(() => shownTitles(page)).toEqual([`${tag} Apple "crisp"`, `${tag} Cherry`]);
  const shown = await shownTitles(page);

  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: '📥 Export CSV' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe(`quillmere-analytics-${new Date().toISOString().slice(0, 10)}.csv`);
  const lines = readFileSync((await file.path())!, 'utf8').split('\n');
  expect(cellsOf(lines[0])).toEqual([
    'Title', 'Creator', 'Email', 'Stage', 'Domain', 'Joins', 'Team Size', 'Progress %', 'Status', 'Created At',
    'Confidential', 'Contributor Involvement', 'Joinability',
  ]);
  const exported = lines.slice(1).map(cellsOf);
  expect(exported.map((cells) => cells[0].replace(/""/g, '"'))).toEqual(shown);
  expect(exported[0].slice(1, 4)).toEqual(['Ben Builder', ben.email, 'MVP Development']);
  expect(exported[0][10]).toBe('Yes');
  expect(exported[1].slice(1, 4)).toEqual(['Cleo Coder', cleo.email, 'MVP Development']);
  expect(exported[1][10]).toBe('No');
});

test('a non-administrator is sent to the dashboard and refused by the server', async ({ page, request }) => {
  const person = await signUpOverApi(request, 'Nia Nobody', 'ic');
  expect(await callError(request, person, 'getComprehensiveAnalytics', {})).toBe('Only administrators can view analytics.');
  expect(await callError(request, person, 'getAnalyticsIdeaRows', { sortBy: 'title' })).toBe('Only administrators can view analytics.');
  await signInPage(page, person);
  await page.goto('/#/analytics');
  await expect(page).toHaveURL(/#\/$/);
  await expect(page.getByRole('heading', { name: 'Analytics Dashboard' })).toHaveCount(0);
});
