import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';

type StoredIdea = Record<string, unknown> & { id: string };

/** Reads an idea the way the interface does (a store read as `who`). */
async function readIdea(request: APIRequestContext, who: SignedIn, ideaId: string): Promise<StoredIdea | null> {
  const answer = await request.post('/v1/get', {
    data: { data: { path: `ideas/${ideaId}` } },
    headers: { Authorization: `Bearer ${who.token}` },
  });
  const body = (await answer.json()) as { result?: { doc: { id: string; data: Record<string, unknown> } | null } };
  const doc = body.result?.doc;
  return doc ? { ...doc.data, id: doc.id } : null;
}

/** The ideas of `who` with the given status. */
async function ideasWithStatus(request: APIRequestContext, who: SignedIn, status: string): Promise<StoredIdea[]> {
  const answer = await request.post('/v1/query', {
    data: {
      data: {
        collection: 'ideas',
        where: [
          ['icUserId', '==', who.uid],
          ['status', '==', status],
        ],
      },
    },
    headers: { Authorization: `Bearer ${who.token}` },
  });
  const body = (await answer.json()) as { result: { docs: { id: string; data: Record<string, unknown> }[] } };
  return body.result.docs.map((doc) => ({ ...doc.data, id: doc.id }));
}

let keyCounter = 0;
async function publishOverApi(request: APIRequestContext, who: SignedIn, title: string, overview: string): Promise<string> {
  keyCounter += 1;
  const idea = (await call(request, who, 'publishIdea', {
    idea: { title, overview, deliverables: 'A prototype', resourcesNeeded: 'A developer', skillsRequired: ['Tech'], executorIds: [who.uid] },
    idempotencyKey: `create-idea-e2e-${Date.now()}-${keyCounter}`,
  })) as { id: string };
  return idea.id;
}

async function openFullForm(page: Page) {
  await page.goto('/#/create-idea');
  await page.getByRole('button', { name: 'Want to add more detail first? Use the full form' }).click();
  await expect(page.getByRole('heading', { name: 'Refine Your Idea' })).toBeVisible();
}

async function fillRequired(page: Page, fields: { title: string; overview: string }) {
  await page.getByLabel('💡 Idea Title').fill(fields.title);
  await page.getByLabel('Idea Description').fill(fields.overview);
  await page.getByLabel('Deliverables').fill('A web app where restaurants order produce and farmers confirm deliveries');
  await page.getByLabel('Resources Needed').fill('A full-stack developer, a designer, and five partner restaurants for the pilot');
}

const ideaIdFromUrl = (page: Page) => /#\/idea\/([^?]+)/.exec(page.url())?.[1] ?? '';

// A 1x1 PNG.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');

test.describe('create an idea', () => {
  test('the quick start publishes at once and the report arrives in the background', async ({ page, request }) => {
    const ada = await signUpOverApi(request, 'Ada Quick', 'ic');
    await signInPage(page, ada);
    await page.goto('/#/create-idea');
    await expect(page.getByRole('heading', { name: 'Start an Idea' })).toBeVisible();

    await page.getByLabel('What are you thinking of building?').fill('ab');
    await page.getByLabel('What are you thinking of building?').press('Enter');
    await expect(page.getByText('Give your idea a bit more detail (at least 3 characters).')).toBeVisible();

    const text = 'An AI tutor that adapts to each student and tracks what they have mastered across every subject they study';
    await page.getByLabel('What are you thinking of building?').fill(text);
    await page.getByRole('button', { name: 'Place this idea in the city' }).click();
    const dialog = page.getByRole('dialog');
    await expect(dialog.getByText('A few quick setup questions')).toBeVisible();
    await dialog.getByText('Solo for now').click();
    await dialog.getByLabel('Primary domain').selectOption('Education & Learning');
    await dialog.getByRole('button', { name: 'Create idea' }).click();

    await expect(page).toHaveURL(/#\/idea\/[^?]+\?welcome=true$/);
    const ideaId = ideaIdFromUrl(page);
    const stored = await readIdea(request, ada, ideaId);
    expect(stored).toMatchObject({
      title: text.slice(0, 100),
      overview: text,
      status: 'active',
      joinability: 'invite-only',
      contributorInvolvement: false,
      executorIds: [ada.uid],
      skillsRequired: ['Education & Learning'],
      maxTeamSize: 10,
    });
    await expect
      .poll(async () => ((await readIdea(request, ada, ideaId))?.aiReport as { summary?: string } | null)?.summary ?? '', { timeout: 20_000 })
      .not.toBe('');
    expect(await page.evaluate((key) => localStorage.getItem(key), `autosave-create-idea-${ada.uid}`)).toBeNull();
  });

  test('a new idea with five 5 MB attachments publishes and its files download intact', async ({ page, request }) => {
    // 29 MB go up and 25 MB come back down; on a loaded machine that outlasts the usual 30 s.
    test.slow();
    const bea = await signUpOverApi(request, 'Bea Files', 'ic');
    await signInPage(page, bea);
    await openFullForm(page);
    await fillRequired(page, { title: 'Blueprint Vault: plans for every building', overview: 'A shared vault of building plans and permits for small construction firms.' });
    const files = [0, 1, 2, 3, 4].map((n) => {
      const buffer = Buffer.alloc(5 * 1024 * 1024, n + 1);
      buffer.write('%PDF-1.4', 0);
      return { name: `plan-${n}.pdf`, mimeType: 'application/pdf', buffer };
    });
    await page.getByTestId('attachments-input').setInputFiles(files);
    await expect(page.getByText('Attached files (5/5):')).toBeVisible({ timeout: 30_000 });
    // A 4 MB cover image (a picture with trailing bytes) goes to the file store too.
    const cover = Buffer.concat([PNG, Buffer.alloc(4 * 1024 * 1024, 7)]);
    await page.getByTestId('cover-image-input').setInputFiles({ name: 'cover.png', mimeType: 'image/png', buffer: cover });
    await expect(page.getByRole('button', { name: 'Change Image' })).toBeVisible({ timeout: 30_000 });
    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();
    await page.getByRole('button', { name: 'Confirm & Create Idea' }).click({ timeout: 20_000 });
    await expect(page).toHaveURL(/#\/idea\/[^?]+\?tour=true$/);

    const ideaId = ideaIdFromUrl(page);
    const stored = (await readIdea(request, bea, ideaId))?.attachments as { name: string; dataUrl: string }[];
    expect(stored.map((attachment) => attachment.name)).toEqual(files.map((file) => file.name));
    for (const [index, attachment] of stored.entries()) {
      const file = await request.get(`${attachment.dataUrl}?in=ideas/${ideaId}`, { headers: { Authorization: `Bearer ${bea.token}` } });
      expect(file.ok()).toBe(true);
      expect(Buffer.compare(Buffer.from(await file.body()), files[index].buffer)).toBe(0);
    }
    const coverUrl = (await readIdea(request, bea, ideaId))?.coverImageUrl as string;
    expect(coverUrl).toMatch(/^\/v1\/files\//);
    const storedCover = await request.get(`${coverUrl}?in=ideas/${ideaId}`, { headers: { Authorization: `Bearer ${bea.token}` } });
    expect(storedCover.headers()['content-type']).toBe('image/png');
    expect(Buffer.compare(Buffer.from(await storedCover.body()), cover)).toBe(0);
  });

  test('the full form generates a report, previews it and publishes the idea onto its street', async ({ page, request }) => {
    const ada = await signUpOverApi(request, 'Ada Full', 'ic');
    await signInPage(page, ada);
    await openFullForm(page);
    const title = 'Harvest Link: farm produce straight to restaurant kitchens';
    await fillRequired(page, { title, overview: 'A marketplace connecting local farmers with nearby restaurants for daily fresh produce orders.' });
    await page.getByLabel('Food & Beverage').check();
    await page.getByTestId('attachments-input').setInputFiles([{ name: 'menu.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 menu') }]);
    await expect(page.getByText('Attached files (1/5):')).toBeVisible();
    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();

    await expect(page.getByRole('heading', { name: 'AI Analysis & Review' })).toBeVisible({ timeout: 20_000 });
    await page.getByRole('button', { name: '← Edit Details' }).click();
    await expect(page.getByLabel('💡 Idea Title')).toHaveValue(title);
    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();
    await page.getByRole('button', { name: 'Confirm & Create Idea' }).click();

    await expect(page).toHaveURL(/#\/idea\/[^?]+\?tour=true$/);
    const stored = await readIdea(request, ada, ideaIdFromUrl(page));
    expect(stored).toMatchObject({ title, status: 'active', progressStage: 'Initial Team Building', executorIds: [ada.uid] });
    expect((stored?.aiReport as { totalScore: number }).totalScore).toBeGreaterThanOrEqual(10);
    // The file lives in the server's file store; the idea holds its address.
    expect(stored?.attachments).toEqual([{ name: 'menu.pdf', type: 'application/pdf', dataUrl: expect.stringMatching(/^\/v1\/files\/[0-9a-f]{32}$/) }]);
    const address = (stored?.attachments as { dataUrl: string }[])[0].dataUrl;
    const file = await request.get(`${address}?in=ideas/${ideaIdFromUrl(page)}`, { headers: { Authorization: `Bearer ${ada.token}` } });
    expect(Buffer.from(await file.body()).toString()).toBe('%PDF-1.4 menu');
    expect(file.headers()['content-disposition']).toContain('attachment; filename="menu.pdf"');

    await page.goto('/#/?tab=my-ideas');
    await expect(page.getByRole('heading', { name: 'My Created Ideas' })).toBeVisible();
    await expect(page.getByRole('link', { name: title })).toBeVisible();

    await page.getByRole('tab', { name: 'Explore' }).click();
    await page.getByRole('button', { name: 'City View' }).click();
    const district = page.getByRole('region').filter({ has: page.getByRole('button', { name: new RegExp(title) }) });
    await expect(district).toHaveCount(1);
    const street = await district.getAttribute('aria-label');
    expect(String(stored?.streetAddress)).toContain(street ?? 'missing street');
  });

  test('in a small window: the phone row fits, an autosaved full form comes back, and the preview opens at its verdict', async ({ page, request }) => {
    await page.setViewportSize({ width: 800, height: 600 });
    const ada = await signUpOverApi(request, 'Ada Small', 'ic');
    await signInPage(page, ada);
    await openFullForm(page);

    // The number box gets most of the row; the country list keeps to its own width.
    for (const width of [800, 1280]) {
      await page.setViewportSize({ width, height: width === 800 ? 600 : 800 });
      const list = await page.getByLabel('Country code').boundingBox();
      const number = await page.getByLabel('Phone Number (Optional)').boundingBox();
      // The e-mail field above spans the card's content width.
      const email = await page.getByLabel('Email Address').boundingBox();
      expect(list && number && email).toBeTruthy();
      expect(number!.width).toBeGreaterThan(list!.width);
      expect(number!.x + number!.width).toBeLessThanOrEqual(email!.x + email!.width + 1);
    }
    await page.setViewportSize({ width: 800, height: 600 });

    const title = 'Market Stall Finder: weekend markets with live stall maps';
    await fillRequired(page, { title, overview: 'Shoppers see which stalls are open at the weekend market and where they stand, updated live.' });
    await expect.poll(() => page.evaluate((key) => localStorage.getItem(key), `autosave-create-idea-${ada.uid}`)).toContain('Market Stall Finder');
    await page.goto('/#/');
    await page.goto('/#/create-idea');
    await expect(page.getByRole('heading', { name: 'Refine Your Idea' })).toBeVisible();
    await expect(page.getByLabel('💡 Idea Title')).toHaveValue(title);

    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();
    await expect(page.getByRole('heading', { name: 'AI Analysis & Review' })).toBeInViewport({ timeout: 20_000 });
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    const toTop = page.getByRole('button', { name: 'Go to top' });
    await expect(toTop).toBeVisible();
    const confirm = await page.getByRole('button', { name: 'Confirm & Create Idea' }).boundingBox();
    const button = await toTop.boundingBox();
    // The scroll-to-top button sits above the bar, clear of its buttons.
    expect(button!.y + button!.height).toBeLessThanOrEqual(confirm!.y);
  });

  test('a near duplicate of a public idea opens the similar-idea dialog before any report', async ({ page, request }) => {
    const first = await signUpOverApi(request, 'Fay First', 'ic');
    const title = 'Neighbourhood tool library with online booking';
    const overview = 'Neighbours lend and borrow drills, ladders and garden tools through a booking app with deposits.';
    await publishOverApi(request, first, title, overview);

    const ada = await signUpOverApi(request, 'Ada Second', 'ic');
    await signInPage(page, ada);
    await openFullForm(page);
    await fillRequired(page, { title, overview });
    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();

    const dialog = page.getByRole('dialog');
    await expect(dialog.getByText('⚠️ Nearly Identical Idea Found!')).toBeVisible({ timeout: 20_000 });
    await expect(dialog.getByRole('link', { name: title })).toBeVisible();
    // Identical texts score 100: the analyst recommends merging.
    await expect(dialog.getByRole('button', { name: /Propose Merge\/Collaboration/ })).toBeEnabled();
    await expect(page.getByRole('heading', { name: 'AI Analysis & Review' })).toHaveCount(0);

    await dialog.getByRole('button', { name: '⚠️ Create Anyway (Not Recommended)' }).click();
    await expect(page.getByRole('heading', { name: 'AI Analysis & Review' })).toBeVisible({ timeout: 20_000 });
  });

  test('a draft is saved, reopened and finalised in place', async ({ page, request }) => {
    const ada = await signUpOverApi(request, 'Ada Draft', 'ic');
    await signInPage(page, ada);
    await openFullForm(page);
    const title = 'Campus ride share for late lab nights';
    await fillRequired(page, { title, overview: 'Students finishing late in the labs share rides home with verified classmates.' });
    await page.getByLabel('Phone Number (Optional)').fill('9876543210');
    await page.getByRole('button', { name: 'Save as Draft' }).click();
    await expect(page).toHaveURL(/#\/$/);

    const [draft] = await ideasWithStatus(request, ada, 'draft');
    expect(draft).toMatchObject({ title, visibility: 'private', phoneNumber: '9876543210' });

    await page.goto(`/#/create-idea/${draft.id}`);
    await expect(page.getByRole('heading', { name: 'Edit Your Draft' })).toBeVisible();
    await expect(page.getByLabel('💡 Idea Title')).toHaveValue(title);
    await expect(page.getByRole('button', { name: '← Back to quick start' })).toHaveCount(0);
    await page.getByRole('button', { name: 'Generate AI Report & Preview' }).click();
    await page.getByRole('button', { name: 'Confirm & Finalize' }).click({ timeout: 20_000 });

    await expect(page).toHaveURL(new RegExp(`#/idea/${draft.id}\\?tour=true$`));
    expect(await readIdea(request, ada, draft.id)).toMatchObject({
      status: 'active',
      visibility: 'public',
      progressStage: 'Initial Team Building',
      phoneNumber: '+919876543210',
    });

    // Someone else's idea, or one no longer a draft, is not opened for editing.
    // The page first reads the user's ideas and this idea from the server; on a loaded machine
    // that has taken longer than the usual five seconds.
    await page.goto(`/#/create-idea/${draft.id}`);
    await expect(page).toHaveURL(/#\/$/, { timeout: 15_000 });
  });

  test('a sixth file is refused, and a draft keeps five files of 5 MB through the file store', async ({ page, request }) => {
    test.slow();
    const ada = await signUpOverApi(request, 'Ada Files', 'ic');
    await signInPage(page, ada);
    await openFullForm(page);
    await fillRequired(page, { title: 'Scanned field notes archive', overview: 'An archive of scanned notebooks.' });
    const fiveMegabytes = Buffer.alloc(5 * 1024 * 1024, 7);
    await page.getByTestId('attachments-input').setInputFiles(
      [1, 2, 3, 4, 5].map((n) => ({ name: `notes-${n}.pdf`, mimeType: 'application/pdf', buffer: fiveMegabytes })),
    );
    await expect(page.getByText('Attached files (5/5):')).toBeVisible({ timeout: 30_000 });
    await page.getByTestId('attachments-input').setInputFiles([{ name: 'sixth.pdf', mimeType: 'application/pdf', buffer: Buffer.from('x') }]);
    await expect(page.getByText('You can only upload a maximum of 5 files.')).toBeVisible();

    await page.getByRole('button', { name: 'Save as Draft' }).click();
    await expect(page).toHaveURL(/#\/$/, { timeout: 20_000 });
    const drafts = await ideasWithStatus(request, ada, 'draft');
    expect(drafts).toHaveLength(1);
    const attachments = (drafts[0] as unknown as { attachments: { name: string }[] }).attachments;
    expect(attachments.map((attachment) => attachment.name)).toEqual([1, 2, 3, 4, 5].map((n) => `notes-${n}.pdf`));
  });

  test('a sixth active idea is refused with the limit message', async ({ page, request }) => {
    const ada = await signUpOverApi(request, 'Ada Busy', 'ic');
    for (let n = 1; n <= 5; n += 1) await publishOverApi(request, ada, `Busy idea ${n}`, `Overview of busy idea number ${n}.`);
    await signInPage(page, ada);
    await page.goto('/#/create-idea');

    await expect(page.getByText('Idea Limit Reached:', { exact: true })).toBeVisible();
    await expect(page.getByText('You have 5 active ideas (max 5). Archive an existing idea to free up a slot.')).toBeVisible();
    await page.getByLabel('What are you thinking of building?').fill('A sixth idea that should wait');
    await expect(page.getByRole('button', { name: 'Place this idea in the city' })).toBeDisabled();
    await page.getByLabel('What are you thinking of building?').press('Enter');
    await expect(page.getByText('You have reached the limit of 5 active ideas. Archive an existing idea to free up a slot.')).toBeVisible();

    await page.getByRole('button', { name: 'Want to add more detail first? Use the full form' }).click();
    await expect(page.getByText('Save as draft or archive an existing idea.')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Generate AI Report & Preview' })).toBeDisabled();
    await expect(page.getByRole('button', { name: 'Save as Draft' })).toBeEnabled();
    expect(await ideasWithStatus(request, ada, 'active')).toHaveLength(5);
  });
});
