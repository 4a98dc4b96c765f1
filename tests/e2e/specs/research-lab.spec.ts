// The research lab with the offline analyst: a regeneration with an edit and its new score, the
// three-page PDF read back with pdftotext, the resource library's writes (add, upvote, summary,
// edit, bulk delete) and the research sweep's honest refusal, outsiders let in by the Idea
// Contributor's switches, and the "Edit Idea Details" dialog followed live by the idea page (and
// by the city once it is looked at again).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { call, callError, signInPage, signUpOverApi, type SignedIn } from '../people';
import { dismissRoomGuide } from '../workshopTeam';

const OVERVIEW =
  'Clinics lose hours every week to phone bookings. Patients wait on hold and reception staff juggle paper calendars, so slots go unused.';

async function publishWithReport(request: APIRequestContext, owner: SignedIn, title: string, extra: Record<string, unknown> = {}): Promise<string> {
  const base = { title, overview: OVERVIEW, skillsRequired: ['Tech'], deliverables: 'A booking web app', resourcesNeeded: 'Two developers' };
  const aiReport = await call(request, owner, 'generateIdeaReport', { ideaData: base, isRegeneration: false });
  const idea = { ...base, icUserId: owner.uid, joinability: 'open', progressStage: 'Initial Team Building', aiReport, ...extra };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

async function readIdea(request: APIRequestContext, who: SignedIn, ideaId: string): Promise<Record<string, unknown>> {
  const answer = await request.post('/v1/get', { data: { data: { path: `ideas/${ideaId}` } }, headers: { Authorization: `Bearer ${who.token}` } });
  return ((await answer.json()) as { result: { doc: { data: Record<string, unknown> } } }).result.doc.data;
}

async function openLab(page: Page, ideaId: string) {
  await page.goto(`/#/idea/${ideaId}/research-lab`);
  await expect(page.getByRole('heading', { name: 'Research Lab', exact: true })).toBeVisible();
  await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
  await dismissRoomGuide(page, 'Research Guide');
}

// A 1x1 PNG.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');

const totalScore = (page: Page) => page.locator('[data-testid="ring-gauge"][data-label="Total Score"]');
const cardOf = (page: Page, name: string) => page.getByTestId('resource-card').filter({ hasText: name });

test.describe('research lab', () => {
  test('the Idea Contributor regenerates with an edit, sees the new score and downloads a three-page PDF', async ({ page, request }) => {
    // Laying out and capturing three pages takes seconds on a busy machine.
    test.setTimeout(120_000);
    const owner = await signUpOverApi(request, 'Rhea Lab', 'ic');
    const ideaId = await publishWithReport(request, owner, 'Clinic  Booking Desk');
    const before = ((await readIdea(request, owner, ideaId)).aiReport as { totalScore: number }).totalScore;

    await signInPage(page, owner);
    await openLab(page, ideaId);
    await expect(totalScore(page)).toContainText(String(before));

    await page.getByRole('button', { name: 'Regenerate Report' }).click();
    const dialog = page.getByRole('dialog');
    // A revenue model and a path to scale both raise the offline rubric's scores.
    await dialog.getByLabel('Idea Description').fill(`${OVERVIEW} Clinics pay a monthly subscription; the online platform can scale worldwide.`);
    await dialog.getByRole('button', { name: 'Regenerate with Edits' }).click();
    await expect(page.getByText('AI report regenerated successfully with your edits!')).toBeVisible();
    const after = ((await readIdea(request, owner, ideaId)).aiReport as { totalScore: number }).totalScore;
    expect(after).toBeGreaterThan(before);
    await expect(totalScore(page)).toContainText(String(after));

    const folder = mkdtempSync(join(tmpdir(), 'quillmere-pdf-'));
    try {
      const downloading = page.waitForEvent('download');
      await page.getByRole('button', { name: 'Download PDF' }).click();
      const download = await downloading;
      expect(download.suggestedFilename()).toBe('Quillmere_Report_Clinic_Booking_Desk.pdf');
      const file = join(folder, 'report.pdf');
      await download.saveAs(file);
      const info = execFileSync('pdfinfo', [file]).toString();
      expect(info).toMatch(/Pages:\s+3/);
      expect(info).toMatch(/612 x 792 pts/);
      // Each page is a picture with the page's words as an invisible text layer over it.
      const pages = [1, 2, 3].map((number) => execFileSync('pdftotext', ['-f', String(number), '-l', String(number), file, '-']).toString());
      expect(pages[0]).toContain('IC REPORT');
      expect(pages[1]).toContain('IDEA ANALYSIS');
      expect(pages[2]).toContain('IDEA RATING REPORT');
      for (const text of pages) expect(text).toContain('Clinic Booking Desk');
      expect(pages[2]).toContain(`${after}/60`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('an editor keeps the library: add, upvote, summary, edit, bulk delete; the sweep refuses offline', async ({ page, request, consoleErrors }) => {
    // The refused sweep is reported to the console on purpose.
    consoleErrors.allow(/handleRunSweep|research sweep searches the web|failed-precondition|status of 4\d\d/);
    const owner = await signUpOverApi(request, 'Lia Library', 'ic');
    const ideaId = await publishWithReport(request, owner, 'Library Lab');

    await signInPage(page, owner);
    await openLab(page, ideaId);
    await page.getByRole('tab', { name: 'Resource Library' }).click();
    await expect(page.getByText('Your resource library is empty.')).toBeVisible();

    for (const [name, url] of [
      ['Penpot', 'https://penpot.example'],
      ['Supabase', 'https://supabase.example'],
      ['Paddle', 'https://paddle.example'],
    ]) {
      await page.getByRole('button', { name: '+ Add Resource' }).click();
      const dialog = page.getByRole('dialog');
      await expect(dialog.getByRole('heading', { name: 'Add Resource' })).toBeVisible();
      await dialog.getByLabel('Name').fill(name);
      await dialog.getByLabel('URL').fill(url);
      await dialog.getByLabel('Description').fill(`${name} helps the clinic booking team ship faster.`);
      await dialog.getByLabel('Category').selectOption('Tool');
      await dialog.getByRole('button', { name: 'Save Resource' }).click();
      // A refused save keeps the dialog open with its error; a stored one closes it.
      await expect(dialog).toHaveCount(0);
      await expect(cardOf(page, name)).toBeVisible();
    }
    await expect(page.getByText('Added by Lia Library').first()).toBeVisible();

    await page.getByRole('button', { name: 'Get AI Suggestions' }).click();
    await expect(page.getByRole('heading', { name: 'Review AI Suggestions' })).toBeVisible();
    await page.getByRole('button', { name: 'Add to Library' }).first().click();
    const suggested = page.getByRole('dialog');
    const suggestedName = await suggested.getByLabel('Name').inputValue();
    expect(suggestedName).not.toBe('');
    await suggested.getByRole('button', { name: 'Save Resource' }).click();
    await expect(page.getByText('Resource added to library!').last()).toBeVisible();
    await expect(cardOf(page, suggestedName).getByText('🤖 AI Sourced')).toBeVisible();

    // The owner's upvote moves Supabase to the top of the live list.
    await cardOf(page, 'Supabase').getByRole('button', { name: 'Upvote Supabase' }).click();
    await expect(cardOf(page, 'Supabase').getByTestId('upvote-count')).toHaveText('1');
    await expect(page.getByTestId('resource-card').first()).toContainText('Supabase');

    await cardOf(page, 'Penpot').getByRole('button', { name: '🤖 AI Summary' }).click();
    // The offline analyst says what it did: a summary extracted from the description.
    await expect(cardOf(page, 'Penpot')).toContainText('Offline analyst summary (extracted from the description): Penpot helps');

    await cardOf(page, 'Paddle').hover();
    await cardOf(page, 'Paddle').getByRole('button', { name: 'Edit' }).click();
    const edit = page.getByRole('dialog');
    await expect(edit.getByRole('heading', { name: 'Edit Resource' })).toBeVisible();
    await edit.getByLabel('Name').fill('Paddle Billing');
    await edit.getByRole('button', { name: 'Save Resource' }).click();
    await expect(page.getByText('Resource updated!')).toBeVisible();
    await expect(cardOf(page, 'Paddle Billing')).toBeVisible();

    await page.getByRole('button', { name: 'Select Multiple' }).click();
    await page.getByLabel('Select Penpot').check();
    await page.getByLabel('Select Paddle Billing').check();
    await page.getByRole('button', { name: 'Delete Selected (2)' }).click();
    await expect(page.getByText('Are you sure you want to delete 2 resources?')).toBeVisible();
    await page.getByRole('dialog').getByRole('button', { name: 'Delete' }).click();
    await expect(page.getByText('2 resources deleted.')).toBeVisible();
    await expect(page.getByTestId('resource-card')).toHaveCount(2);
    await expect(cardOf(page, 'Supabase')).toBeVisible();

    await page.getByRole('button', { name: '🤖 AI Research Sweep' }).click();
    await expect(page.getByRole('alert').filter({ hasText: 'research sweep searches the web' })).toBeVisible();
    await expect(page.getByRole('alert').filter({ hasText: "A web-capable AI provider must be configured in the server's settings" })).toBeVisible();
    await expect(page.getByText(/^Failed to save some resources: /)).toBeVisible();
    await expect(page.getByTestId('resource-card')).toHaveCount(2);
  });

  test('an outsider sees the lab only while the Idea Contributor lets them, and only the tabs let open', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Ona Owner', 'ic');
    const ideaId = await publishWithReport(request, owner, 'Open Lab');
    const outsider = await signUpOverApi(request, 'Otto Outside', 'ic');
    const setSwitches = (analysis: boolean, executionPreparation: boolean, resourceLibrary: boolean) =>
      call(request, owner, 'updateIdea', { ideaId, fields: { researchLabVisibility: { isPublic: true, analysis, executionPreparation, resourceLibrary } } });

    await setSwitches(false, false, true);
    await signInPage(page, outsider);
    await openLab(page, ideaId);
    await expect(page.getByRole('tab')).toHaveText(['Resource Library']);
    await expect(page.getByRole('tab', { name: 'Resource Library' })).toHaveAttribute('aria-selected', 'true');
    await expect(page.getByRole('button', { name: '+ Add Resource' })).toHaveCount(0);
    // An outsider may upvote while the library is open, but never add.
    expect(await callError(request, outsider, 'addResource', { ideaId, resource: { name: 'x', url: 'https://x.example' } })).toBeDefined();

    // The switches reach the open page live.
    await setSwitches(true, true, false);
    await expect(page.getByRole('tab')).toHaveText(['Analysis', 'Execution Preparation']);
    await expect(page.getByRole('tab', { name: 'Analysis' })).toHaveAttribute('aria-selected', 'true');
    await expect(page.getByRole('button', { name: 'Regenerate Report' })).toHaveCount(0);
    await page.getByRole('tab', { name: 'Execution Preparation' }).click();
    await expect(page.getByRole('heading', { name: 'Execution Blueprint' })).toBeVisible();
    // Only the team is pointed on to the workshop.
    await expect(page.getByText('Execution Plan Reviewed')).toHaveCount(0);

    await setSwitches(false, false, false);
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Access Denied' })).toBeVisible();
    await expect(page.getByText('You do not have permission to view the Research Lab for this idea.')).toBeVisible();
  });

  test('a young idea points its team on to the workshop once', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Wes Workshop', 'ic');
    const ideaId = await publishWithReport(request, owner, 'Young Idea');
    await signInPage(page, owner);
    await openLab(page, ideaId);
    await page.getByRole('tab', { name: 'Execution Preparation' }).click();
    await expect(page.getByRole('heading', { name: 'Execution Plan Reviewed' })).toBeVisible();
    await page.getByRole('button', { name: 'Go to Team Workshop →' }).click();
    await expect(page).toHaveURL(new RegExp(`/idea/${ideaId}/workshop$`));
    await openLab(page, ideaId);
    await page.getByRole('tab', { name: 'Execution Preparation' }).click();
    await expect(page.getByRole('heading', { name: 'Execution Blueprint' })).toBeVisible();
    await expect(page.getByText('Execution Plan Reviewed')).toHaveCount(0);
  });
});

test.describe('editing an idea', () => {
  test('"Edit Idea Details" changes title, domains and building style; the idea page follows live and the city shows it', async ({ page, request, browser, server }) => {
    const owner = await signUpOverApi(request, 'Eda Editor', 'ic');
    const ideaId = await publishWithReport(request, owner, 'Harbor Ferry Times');
    // The owner's own dashboard in a second window follows the owner's ideas live.
    const watching = await browser.newContext({ baseURL: server.origin });
    const watcherPage = await watching.newPage();
    await signInPage(watcherPage, owner);
    await watcherPage.goto('/#/');
    await watcherPage.getByRole('button', { name: 'City View' }).click();
    const city = watcherPage.getByTestId('city-canvas');
    await expect(city.getByRole('button', { name: /Harbor Ferry Times/ })).toBeVisible();

    await signInPage(page, owner);
    await page.goto(`/#/idea/${ideaId}`);
    await page.getByRole('button', { name: 'Edit Idea Details' }).click();
    const dialog = page.getByRole('dialog');
    await expect(dialog.getByRole('heading', { name: 'Edit Idea Details' })).toBeVisible();
    await dialog.getByLabel('💡 Idea Title').fill('Harbor Ferry Live Tracker');
    // The cover goes to the file store; the dialog previews the picked image.
    await dialog.getByTestId('edit-cover-input').setInputFiles({ name: 'ferry.png', mimeType: 'image/png', buffer: PNG });
    await expect(dialog.getByRole('button', { name: 'Change Image' })).toBeVisible();
    await expect(dialog.getByRole('img', { name: 'Cover' })).toHaveJSProperty('naturalWidth', 1);
    await dialog.getByLabel('Tech', { exact: true }).uncheck();
    await dialog.getByLabel('Creative & Design', { exact: true }).check();
    await dialog.getByRole('button', { name: /Creative Studio/ }).click();
    await dialog.getByLabel('This idea is confidential').check();
    await expect(dialog.getByLabel('Open to Join')).toBeDisabled();
    await expect(dialog.getByLabel('Invite Only')).toBeChecked();
    await dialog.getByLabel('This idea is confidential').uncheck();
    await expect(dialog.getByLabel('Invite Only')).toBeChecked();
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await expect(page.getByText('Idea details updated!')).toBeVisible();
    await expect(dialog).toHaveCount(0);
    await expect(page.getByRole('heading', { level: 1, name: 'Harbor Ferry Live Tracker' })).toBeVisible();

    const stored = await readIdea(request, owner, ideaId);
    expect(stored.skillsRequired).toEqual(['Creative & Design']);
    expect(stored.buildingType).toBe('creative');
    expect(stored.joinability).toBe('invite-only');
    expect(stored.keywords).toEqual(expect.arrayContaining(['tracker', 'live', 'creative']));
    expect(stored.keywords).not.toContain('times');
    expect(stored.coverImageUrl).toMatch(/^\/v1\/files\//);

    // The owner's card shows the stored cover, read through the idea.
    await page.goto('/#/');
    const card = page.getByRole('img', { name: 'Cover for Harbor Ferry Live Tracker' });
    await expect(card).toHaveJSProperty('naturalWidth', 1);

    // The city's plots are read in pages rather than followed; a fresh look shows the new face.
    await watcherPage.reload();
    await watcherPage.getByRole('button', { name: 'City View' }).click();
    await expect(city.getByRole('button', { name: /Harbor Ferry Live Tracker/ })).toBeVisible();
    await expect(city.getByRole('button', { name: /Harbor Ferry Times/ })).toHaveCount(0);
    await watching.close();
  });
});
