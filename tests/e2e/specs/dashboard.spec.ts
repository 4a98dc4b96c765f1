// The dashboard's Explore tab, its cards' join and knock actions, and the city view, against a
// real server. Every journey places its ideas in a domain of its own and filters on it, so ideas
// published by earlier journeys on the same server do not change what it sees.
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';

interface IdeaSeed {
  title: string;
  domain: string;
  joinability?: 'open' | 'knock' | 'invite-only';
  progressStage?: string;
  maxTeamSize?: number;
  totalScore?: number;
}

async function publish(request: APIRequestContext, owner: SignedIn, seed: IdeaSeed): Promise<string> {
  const idea: Record<string, unknown> = {
    title: seed.title,
    overview: `${seed.title}: an idea published for a browser journey.`,
    skillsRequired: [seed.domain],
    joinability: seed.joinability ?? 'open',
    progressStage: seed.progressStage ?? 'Idea Collection, Analysis & Blueprint',
    isConfidential: false,
  };
  if (seed.maxTeamSize !== undefined) idea.maxTeamSize = seed.maxTeamSize;
  if (seed.totalScore !== undefined) idea.aiReport = { summary: `${seed.title} in short.`, totalScore: seed.totalScore };
  const stored = (await call(request, owner, 'publishIdea', { idea })) as { id: string };
  return stored.id;
}

/** An executor whose onboarding is done, so cards offer it their join actions. */
async function onboardedExecutor(request: APIRequestContext, name: string): Promise<SignedIn> {
  const who = await signUpOverApi(request, name, 'executor');
  await call(request, who, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  return who;
}

async function openExplore(page: Page, domain: string) {
  await page.goto('/#/');
  await page.getByRole('button', { name: 'Filters' }).click();
  await page.getByLabel('Domain').selectOption(domain);
}

const cards = (page: Page) => page.getByRole('article');
const card = (page: Page, title: string) => cards(page).filter({ hasText: title });

test.describe('the Explore tab', () => {
  test('pages of 12 ideas with "Load More Ideas", and the stage filter reloads from the first page', async ({
    page,
    request,
  }) => {
    // An owner has at most 5 active ideas: three share the 14.
    const owners = [
      await signUpOverApi(request, 'Lena Ledger', 'ic'),
      await signUpOverApi(request, 'Lars Ledger', 'ic'),
      await signUpOverApi(request, 'Lia Ledger', 'ic'),
    ];
    const owner = owners[0];
    for (let i = 1; i <= 14; i += 1) {
      await publish(request, owners[Math.floor((i - 1) / 5)], {
        title: `Ledger ${String(i).padStart(2, '0')}`,
        domain: 'Legal',
        progressStage: i <= 3 ? 'MVP Development' : 'Idea Collection, Analysis & Blueprint',
      });
    }
    await signInPage(page, owner);
    await openExplore(page, 'Legal');

    await expect(cards(page)).toHaveCount(12);
    // Newest first: the two oldest wait for the next page.
    await expect(card(page, 'Ledger 14')).toBeVisible();
    await expect(card(page, 'Ledger 01')).toHaveCount(0);
    await page.getByRole('button', { name: 'Load More Ideas' }).click();
    await expect(cards(page)).toHaveCount(14);
    await expect(page.getByText("You've reached the end of the city.")).toBeVisible();
    await expect(page.getByRole('button', { name: 'Load More Ideas' })).toHaveCount(0);

    await page.getByLabel('Stage').selectOption('MVP Development');
    await expect(cards(page)).toHaveCount(3);
    await expect(card(page, 'Ledger 01')).toBeVisible();

    await page.getByLabel('Access').selectOption('invite-only');
    await expect(page.getByText('No ideas found matching your criteria.')).toBeVisible();
    await expect(cards(page)).toHaveCount(0);

    // Reset keeps the search text; the search filters the loaded ideas.
    await page.getByPlaceholder('Search for ideas...').fill('ledger 1');
    await page.getByRole('button', { name: 'Reset Filters' }).click();
    await page.getByLabel('Domain').selectOption('Legal');
    await expect(cards(page)).toHaveCount(5); // Ledger 10 to 14 of the first page
  });

  test('the score filter keeps 40 and more as high, 20 to 39 as medium, below 20 and none as low', async ({
    page,
    request,
  }) => {
    const owner = await signUpOverApi(request, 'Sam Scorer', 'ic');
    const scores: [string, number | undefined][] = [
      ['Tune unscored', undefined],
      ['Tune 19', 19],
      ['Tune 20', 20],
      ['Tune 39', 39],
      ['Tune 40', 40],
    ];
    for (const [title, totalScore] of scores) await publish(request, owner, { title, domain: 'Music & Audio', totalScore });
    await signInPage(page, owner);
    await openExplore(page, 'Music & Audio');
    await expect(cards(page)).toHaveCount(5);

    const cases: [string, string[]][] = [
      ['high', ['Tune 40']],
      ['medium', ['Tune 20', 'Tune 39']],
      ['low', ['Tune 19', 'Tune unscored']],
    ];
    for (const [score, shown] of cases) {
      await page.getByLabel('AI Score').selectOption(score);
      await expect(cards(page), score).toHaveCount(shown.length);
      for (const title of shown) await expect(card(page, title), `${score}: ${title}`).toBeVisible();
    }
  });

  test('the opening page is read once, as the program starts, and a later visit reads what was published since', async ({
    page,
    request,
  }) => {
    const owner = await signUpOverApi(request, 'Esme Early', 'ic');
    await publish(request, owner, { title: 'Early Bird One', domain: 'Food & Beverage' });
    // Reads of Explore's opening page: public active ideas, newest first, twelve, no other filter.
    const openingReads: string[] = [];
    page.on('request', (sent) => {
      if (!sent.url().endsWith('/v1/query')) return;
      const { data } = sent.postDataJSON() as { data: { collection: string; where: unknown[][]; limit: number } };
      if (data.collection === 'ideas' && data.where.length === 2 && data.where[0][0] === 'visibility' && data.limit === 12) {
        openingReads.push(sent.url());
      }
    });
    await signInPage(page, owner);
    await page.goto('/#/');
    await expect(card(page, 'Early Bird One')).toBeVisible();
    await page.waitForLoadState('networkidle');
    expect(openingReads).toHaveLength(1);

    // Away and back without reloading: the dashboard reads afresh and sees the new idea.
    await publish(request, owner, { title: 'Early Bird Two', domain: 'Food & Beverage' });
    await page.getByRole('link', { name: '+ Create New Idea' }).click();
    await expect(page).toHaveURL(/#\/create-idea/);
    await page.goBack();
    await expect(card(page, 'Early Bird Two')).toBeVisible();
    expect(openingReads).toHaveLength(2);
  });

  test('a guest sees only Explore, City Chat and Activity, also when the address asks for People', async ({ page }) => {
    const guestTabs = ['Explore', 'City Chat', 'Activity'];
    await page.goto('/#/?tab=people');
    await expect(page.getByRole('tab')).toHaveText(guestTabs);
    await expect(page.getByPlaceholder('Search for people by name or username...')).toHaveCount(0);

    await page.goto('/#/login');
    await page.getByRole('button', { name: 'Continue as Guest' }).click();
    await expect(page).toHaveURL(/#\/$/);
    await expect(page.getByRole('tab')).toHaveText(guestTabs);
  });
});

test.describe('joining from a card', () => {
  test('"Enter Building" joins an open idea, opens its onboarding and rings the owner\'s bell', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const owner = await signUpOverApi(request, 'Olga Owner', 'ic');
    const ideaId = await publish(request, owner, { title: 'Open Kitchen', domain: 'Food & Beverage' });
    const joiner = await onboardedExecutor(request, 'Jo Joiner');

    await signInPage(page, joiner);
    await openExplore(page, 'Food & Beverage');
    await card(page, 'Open Kitchen').getByRole('button', { name: '🏢 Enter Building' }).click();
    await expect(page).toHaveURL(new RegExp(`#/idea/${ideaId}/onboard$`));

    const ownerContext = await browser.newContext({ baseURL: server.origin });
    try {
      const ownerPage = await ownerContext.newPage();
      await signInPage(ownerPage, owner);
      await ownerPage.goto('/#/');
      await ownerPage.getByRole('button', { name: 'Notifications' }).click();
      await expect(ownerPage.getByText(/has joined your idea/)).toBeVisible();
    } finally {
      await ownerContext.close();
    }
  });

  test('knocking three times sends a join request that the stored idea records', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Kai Keeper', 'ic');
    const ideaId = await publish(request, owner, { title: 'Closed Arcade', domain: 'Gaming & Entertainment', joinability: 'knock' });
    const knocker = await onboardedExecutor(request, 'Nia Knocker');

    await signInPage(page, knocker);
    await openExplore(page, 'Gaming & Entertainment');
    await card(page, 'Closed Arcade').getByRole('button', { name: '🚪 Knock to Request' }).click();
    // A join request knocks with the dialog's join wording.
    await expect(page.getByRole('heading', { name: 'Knock on the Door' })).toBeVisible();
    const knock = page.getByRole('button', { name: 'Knock', exact: true });
    for (let i = 1; i <= 3; i += 1) {
      await expect(knock).toBeEnabled();
      await knock.click();
      await expect(page.getByText(`Knocks: ${i}/3`)).toBeVisible();
    }
    await expect(page.getByText('Your request to join has been sent.')).toBeVisible();
    await expect(card(page, 'Closed Arcade').getByRole('button', { name: 'Requested' })).toBeDisabled();

    const requested = async () => {
      const answer = await request.post('/v1/get', {
        data: { data: { path: `ideas/${ideaId}` } },
        headers: { Authorization: `Bearer ${owner.token}` },
      });
      const body = (await answer.json()) as { result?: { doc?: { data?: { requestedExecutorIds?: string[] } } } };
      return body.result?.doc?.data?.requestedExecutorIds ?? [];
    };
    await expect.poll(requested).toContain(knocker.uid);
  });

  test("the cards of one's own and joined ideas count their open tasks and help requests", async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Tess Tasker', 'ic');
    const ownId = await publish(request, owner, { title: 'Counted Orchard', domain: 'Food & Beverage' });
    const other = await signUpOverApi(request, 'Jon Joiner', 'ic');
    const joinedId = await publish(request, other, { title: 'Counted Bakery', domain: 'Food & Beverage' });
    await call(request, owner, 'joinIdea', { ideaId: joinedId, userId: owner.uid });
    for (const [status, needsHelp] of [
      ['todo', false],
      ['doing', true],
      ['done', false],
    ] as const) {
      await call(request, owner, 'createTask', { task: { ideaId: ownId, description: `A task (${status})`, status, priority: 'Medium', needsHelp } });
    }

    await signInPage(page, owner);
    await page.goto('/#/?tab=my-ideas');
    await expect(card(page, 'Counted Orchard')).toContainText('2 tasks');
    await expect(card(page, 'Counted Orchard')).toContainText('1 help');
    // Joining wrote the newcomer's welcome task on the joined idea.
    await expect(card(page, 'Counted Bakery')).toContainText(/\d+ tasks/);
  });

  test('an open idea at its team size shows "Full"', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Fay Founder', 'ic');
    const ideaId = await publish(request, owner, { title: 'Tiny Depot', domain: 'Transportation & Logistics', maxTeamSize: 1 });
    const first = await onboardedExecutor(request, 'Finn First');
    await call(request, first, 'joinIdea', { ideaId, userId: first.uid });
    const late = await onboardedExecutor(request, 'Lou Late');

    await signInPage(page, late);
    await openExplore(page, 'Transportation & Logistics');
    await expect(card(page, 'Tiny Depot').getByRole('button', { name: 'Full' })).toBeDisabled();
    await expect(card(page, 'Tiny Depot').getByRole('button', { name: '🏢 Enter Building' })).toHaveCount(0);
  });
});

test.describe('the city view', () => {
  test('draws a district per domain in the light and the dark theme', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Cy Planner', 'ic');
    await publish(request, owner, { title: 'Solar Roof', domain: 'Energy & Sustainability', progressStage: 'MVP Development' });
    await publish(request, owner, { title: 'Wind Farm', domain: 'Energy & Sustainability' });
    await publish(request, owner, { title: 'Coin Vault', domain: 'Finance & Fintech', progressStage: 'Monetization' });

    await signInPage(page, owner);
    await page.goto('/#/');
    await page.getByRole('button', { name: 'City View' }).click();
    const canvas = page.getByTestId('city-canvas');
    const energy = canvas.getByRole('region', { name: 'Power Lane' });
    const finance = canvas.getByRole('region', { name: 'Capital Road' });
    const background = () => canvas.evaluate((element) => getComputedStyle(element).backgroundImage);
    const expectDistricts = async () => {
      await expect(energy.getByText('2 plots')).toBeVisible();
      await expect(energy.getByRole('button', { name: /Solar Roof/ })).toBeVisible();
      await expect(energy.getByRole('button', { name: /Wind Farm/ })).toBeVisible();
      await expect(finance.getByText('1 plot', { exact: true })).toBeVisible();
      await expect(finance.getByRole('button', { name: /Coin Vault/ }).locator('svg')).toBeVisible();
    };

    await expectDistricts();
    const first = await background();
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await expect.poll(background).not.toBe(first);
    await expectDistricts();
    const second = await background();
    // One picture has the light sky at its top (#f7fbff), the other the dark one (#132033).
    const light = 'rgb(247, 251, 255)';
    const dark = 'rgb(19, 32, 51)';
    expect([first, second].filter((picture) => picture.includes(light))).toHaveLength(1);
    expect([first, second].filter((picture) => picture.includes(dark))).toHaveLength(1);
  });
});
