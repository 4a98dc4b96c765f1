// An idea's public square, the room anybody may open: a signed-out visitor arriving from a shared
// link, a guest and a member voting, two Idea Contributors linking their ideas through a
// proposal answered on the square, and a confidential idea that shows outsiders nothing. Also the
// room guide, which greets a first visit to the workshop, the research lab and the vision studio
// once and stays away after "Got it".
import type { APIRequestContext, Browser, BrowserContext, Page } from '@playwright/test';
import { expect, test, type RunningServer } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';

interface IdeaSeed {
  title: string;
  overview?: string;
  isConfidential?: boolean;
  aiReport?: Record<string, unknown>;
}

async function publish(request: APIRequestContext, owner: SignedIn, seed: IdeaSeed): Promise<string> {
  const idea = {
    title: seed.title,
    overview: seed.overview ?? `${seed.title}: an idea published for a browser journey.`,
    icUserId: owner.uid,
    skillsRequired: ['Tech', 'Design', 'Marketing'],
    joinability: 'knock',
    contributorInvolvement: true,
    maxTeamSize: 4,
    deadline: '2027-03-05',
    progressStage: 'MVP Development',
    isConfidential: seed.isConfidential ?? false,
    ...(seed.aiReport === undefined ? {} : { aiReport: seed.aiReport }),
  };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

async function windowOf(browser: Browser, server: RunningServer, who: SignedIn | null): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ baseURL: server.origin });
  const page = await context.newPage();
  if (who !== null) await signInPage(page, who);
  return { context, page };
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true });
const like = (page: Page) => page.getByRole('button', { name: 'Like', exact: true });
const dislike = (page: Page) => page.getByRole('button', { name: 'Dislike', exact: true });
const side = (page: Page, heading: string) => page.getByRole('region', { name: heading });

test.describe('the public square', () => {
  test('a signed-out visitor opens a shared link and reads votes, score, summary and comments without write controls', async ({
    page,
    request,
  }) => {
    const owner = await signUpOverApi(request, 'Sol Sharer', 'ic');
    const title = 'Canal <Boat> Library & Co';
    const summary = 'Floating shelves that dock at every canal stop.';
    const ideaId = await publish(request, owner, { title, aiReport: { totalScore: 48, summary } });
    const fan = await signUpOverApi(request, 'Fay Fan', 'ic');
    await call(request, fan, 'voteOnIdea', { ideaId, userId: fan.uid, voteType: 'like' });
    await call(request, fan, 'addComment', {
      ideaId,
      userId: fan.uid,
      userDisplayName: 'Fay Fan',
      userAvatarUrl: '',
      text: 'Would ride this every week.',
    });

    // What a link preview reads: the served page names the idea, escaped.
    const served = await (await request.get(`/idea/${ideaId}/public-square`)).text();
    const pageTitle = `${title} – Public Square | Quillmere`;
    expect(served).toContain(`<meta property="og:title" content="Canal &lt;Boat&gt; Library &amp; Co – Public Square | Quillmere"`);
    expect(served).toContain(`<meta property="og:description" content="${summary}"`);

    await page.goto(`/idea/${ideaId}/public-square`);
    await expect(page).toHaveURL(new RegExp(`/#/idea/${ideaId}/public-square$`));
    await expect(page.getByRole('heading', { name: 'Public Square', level: 1 })).toBeVisible();
    await expect(page).toHaveTitle(pageTitle);
    await expect(page.getByText('The open forum. Vote, comment, and discover what the community thinks about this idea.')).toBeVisible();
    await expect(like(page)).toHaveText(/1/);
    await expect(dislike(page)).toHaveText(/0/);
    await expect(like(page)).toBeDisabled();
    await expect(dislike(page)).toBeDisabled();
    await expect(page.getByText('AI Score')).toBeVisible();
    await expect(page.getByText('48/60')).toBeVisible();
    await expect(page.getByText(summary)).toBeVisible();
    await expect(page.getByRole('listitem').filter({ hasText: 'Would ride this every week.' })).toContainText('Fay Fan');
    await expect(page.getByText('to vote, leave feedback or propose a collaboration.')).toBeVisible();

    // No way to write: no comment box, no proposal, and the vote buttons stay disabled.
    await expect(page.getByPlaceholder('Share your thoughts, feedback, or questions...')).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Propose Collaboration' })).toHaveCount(0);
    await expect(side(page, 'Collaboration Proposals')).toHaveCount(0);

    const snapshot = side(page, 'Collaboration Snapshot');
    await expect(snapshot).toContainText('Request to join');
    await expect(snapshot).toContainText('1/5');
    await expect(snapshot).toContainText('4 executor spots left');
    await expect(snapshot).toContainText('Actively growing the executor team');
    await expect(snapshot).toContainText('Tech, Design');
    await expect(snapshot).toContainText('Mar 5, 2027');
    await expect(side(page, 'Collaborating Ideas')).toContainText('No linked ideas yet.');

    await page.getByRole('link', { name: 'Log in' }).first().click();
    await expect(page).toHaveURL(/#\/login$/);
  });

  test('a guest reads along without voting while a member votes, withdraws and moves the vote', async ({ page, browser, request, server }) => {
    const owner = await signUpOverApi(request, 'Vic Votes', 'ic');
    const ideaId = await publish(request, owner, { title: 'Street Piano Map' });

    await page.goto('/#/login');
    await page.getByRole('button', { name: 'Continue as Guest' }).click();
    await expect(page).toHaveURL(/#\/$/);
    await page.goto(`/#/idea/${ideaId}/public-square`);
    await expect(page.getByRole('heading', { name: 'Public Square', level: 1 })).toBeVisible();
    await expect(like(page)).toBeDisabled();
    await expect(dislike(page)).toBeDisabled();
    await expect(page.getByText('Guests can read along.')).toBeVisible();
    // A guest may open the proposal dialog (it has no ideas to propose from).
    await page.getByRole('button', { name: 'Propose Collaboration' }).click();
    await expect(page.getByText('No active ideas to propose from.')).toBeVisible();
    await page.getByRole('button', { name: 'Cancel' }).click();

    const member = await signUpOverApi(request, 'Mia Member', 'ic');
    const memberWindow = await windowOf(browser, server, member);
    try {
      const memberPage = memberWindow.page;
      await memberPage.goto(`/#/idea/${ideaId}/public-square`);
      await expect(like(memberPage)).toBeEnabled();
      await like(memberPage).click();
      await expect(like(memberPage)).toHaveAttribute('aria-pressed', 'true');
      await expect(like(memberPage)).toHaveText(/1/);
      // The guest's page follows the stored vote.
      await expect(like(page)).toHaveText(/1/);

      // Liking again withdraws the like; disliking after a like moves the vote in one step.
      // Presses within half a second of a stored vote are ignored, as a person's double press.
      const afterVoteLock = () => memberPage.waitForTimeout(600);
      await afterVoteLock();
      await like(memberPage).click();
      await expect(like(memberPage)).toHaveText(/0/);
      await expect(like(memberPage)).toHaveAttribute('aria-pressed', 'false');
      await afterVoteLock();
      await like(memberPage).click();
      await expect(like(memberPage)).toHaveText(/1/);
      await afterVoteLock();
      await dislike(memberPage).click();
      await expect(dislike(memberPage)).toHaveText(/1/);
      await expect(like(memberPage)).toHaveText(/0/);
      await expect(dislike(memberPage)).toHaveAttribute('aria-pressed', 'true');
      await expect(dislike(page)).toHaveText(/1/);
      await expect(like(page)).toHaveText(/0/);
    } finally {
      await memberWindow.context.close();
    }
  });

  test('an Idea Contributor proposes from one of their ideas, the receiver accepts on the square and both ideas list each other', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const proposer = await signUpOverApi(request, 'Pia Proposer', 'ic');
    const ownTitle = 'Rain Barrel Network';
    const ownId = await publish(request, proposer, { title: ownTitle });
    const receiver = await signUpOverApi(request, 'Rex Receiver', 'ic');
    const targetTitle = 'Community Garden Plots';
    const targetId = await publish(request, receiver, { title: targetTitle });

    await signInPage(page, proposer);
    await page.goto(`/#/idea/${targetId}/public-square`);
    await page.getByRole('button', { name: 'Propose Collaboration' }).click();
    const dialog = page.getByRole('dialog').filter({ hasText: 'Collaborate with my idea:' });
    await expect(dialog.getByLabel('Collaborate with my idea:').locator('option:checked')).toHaveText(ownTitle);
    await dialog.getByLabel('Proposal Message').fill('Our barrels could water your plots.');
    await dialog.getByRole('button', { name: 'Send Proposal' }).click();
    await expect(toast(page, 'Collaboration proposal sent!')).toBeVisible();
    await expect(dialog).toHaveCount(0);
    const outgoing = side(page, 'Collaboration Proposals');
    await expect(outgoing.getByText('Your Outgoing')).toBeVisible();
    const row = outgoing.getByRole('listitem').filter({ hasText: targetTitle });
    await expect(row).toContainText('pending');

    const receiverWindow = await windowOf(browser, server, receiver);
    try {
      const receiverPage = receiverWindow.page;
      await receiverPage.goto(`/#/idea/${targetId}/public-square`);
      // The owner proposes nothing to their own idea.
      await expect(receiverPage.getByRole('heading', { name: 'Public Square', level: 1 })).toBeVisible();
      await expect(receiverPage.getByRole('button', { name: 'Propose Collaboration' })).toHaveCount(0);
      const card = side(receiverPage, 'Collaboration Proposals').getByRole('listitem').filter({ hasText: 'Request from' });
      await expect(card).toContainText(`Request from ${ownTitle}`);
      await expect(card).toContainText('"Our barrels could water your plots."');
      await card.getByRole('button', { name: 'Accept' }).click();
      await expect(toast(receiverPage, 'Proposal accepted.')).toBeVisible();
      await expect(card).toHaveCount(0);
      await expect(side(receiverPage, 'Collaborating Ideas').getByRole('link', { name: ownTitle })).toBeVisible();

      // The proposer's open square follows: the status and the new link.
      await expect(row).toContainText('accepted');
      await expect(side(page, 'Collaborating Ideas').getByRole('link', { name: ownTitle })).toBeVisible();

      // The answer is final: answering again is refused by the server.
      const proposals = (await call(request, proposer, 'findUserProposalsForIdea', { ideaId: targetId, proposingIcId: proposer.uid })) as {
        id: string;
      }[];
      const again = await request.post('/v1/call/updateProposalStatus', {
        data: { data: { proposalId: proposals[0].id, status: 'declined', userId: receiver.uid } },
        headers: { Authorization: `Bearer ${receiver.token}` },
      });
      expect(((await again.json()) as { error?: { message: string } }).error?.message).toBe('This proposal has already been answered.');
    } finally {
      await receiverWindow.context.close();
    }

    // The proposer's own idea lists the target, and its square shows the sent proposal as accepted.
    await page.goto(`/#/idea/${ownId}/public-square`);
    await expect(side(page, 'Collaborating Ideas').getByRole('link', { name: targetTitle })).toBeVisible();
    await expect(side(page, 'Collaboration Proposals').getByRole('listitem').filter({ hasText: targetTitle })).toContainText('accepted');
  });

  test("a confidential idea's square shows outsiders nothing private, nor does its shared link", async ({ page, browser, request, server, consoleErrors }) => {
    // Reading the idea is refused for them on purpose.
    consoleErrors.allow(/onSnapshot\(idea\)|Missing or insufficient permissions|permission-denied/);
    const owner = await signUpOverApi(request, 'Cy Secret', 'ic');
    const title = 'Sealed Orchard Ledger';
    const overview = 'Only the team may read how the orchard is financed.';
    const ideaId = await publish(request, owner, { title, overview, isConfidential: true, aiReport: { totalScore: 51, summary: overview } });

    const served = await (await request.get(`/idea/${ideaId}/public-square`)).text();
    expect(served).not.toContain(title);
    expect(served).not.toContain(overview);
    expect(served).toContain('<title>Quillmere - Do What You Love</title>');

    // The owner sees it, so the empty pages below are the privacy rule and not a broken page.
    await signInPage(page, owner);
    await page.goto(`/#/idea/${ideaId}/public-square`);
    await expect(page.getByText(overview)).toBeVisible();

    const stranger = await signUpOverApi(request, 'Sam Stranger', 'ic');
    const strangerWindow = await windowOf(browser, server, stranger);
    const visitorWindow = await windowOf(browser, server, null);
    try {
      for (const [who, other] of [
        ['stranger', strangerWindow.page],
        ['visitor', visitorWindow.page],
      ] as const) {
        await other.goto(`/idea/${ideaId}/public-square`);
        await expect(other.getByRole('heading', { name: /^(Idea not found\.|Failed to load idea details\.)$/ }), who).toBeVisible();
        await expect(other.getByRole('link', { name: 'Return to Dashboard' }), who).toBeVisible();
        await expect(other.getByText(title), who).toHaveCount(0);
        await expect(other.getByText(overview), who).toHaveCount(0);
        await expect(other.getByText('51'), who).toHaveCount(0);
        expect(await other.title(), who).not.toContain(title);
      }
    } finally {
      await strangerWindow.context.close();
      await visitorWindow.context.close();
    }
  });
});

test.describe('the room guide', () => {
  test('greets a first visit to the workshop once, stays away after "Got it" and comes back from the help button', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Gus Guided', 'ic');
    const firstId = await publish(request, owner, { title: 'Bike Bell Choir' });
    const secondId = await publish(request, owner, { title: 'Lantern Walks' });
    await signInPage(page, owner);

    const guide = page.getByRole('dialog', { name: 'Workshop Guide' });
    const help = page.getByRole('button', { name: 'Show Room Guide' });
    const open = async (ideaId: string) => {
      await page.goto(`/#/idea/${ideaId}/workshop`);
      await expect(page.getByRole('heading', { name: 'Team Workshop' })).toBeVisible();
      await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
    };

    await open(firstId);
    await expect(guide).toBeVisible();
    await expect(guide.getByText('First Time Here')).toBeVisible();
    await expect(guide).toContainText('Welcome to the Team Workshop.');
    await expect(guide).toContainText('What This Room Is For');
    await expect(guide.getByRole('listitem').first()).toContainText('Open Tasks first if you want to see what needs doing right now.');
    // A second visit without dismissing shows neither the guide nor the help button.
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Team Workshop' })).toBeVisible();
    await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
    await expect(guide).toHaveCount(0);
    await expect(help).toHaveCount(0);

    // The same room of another idea greets again; after "Got it" only the help button stays.
    await open(secondId);
    await expect(guide.getByText('First Time Here')).toBeVisible();
    await guide.getByRole('button', { name: 'Got it' }).click();
    await expect(guide).toHaveCount(0);
    await expect(help).toBeVisible();
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Team Workshop' })).toBeVisible();
    await expect(help).toBeVisible();
    await expect(guide).toHaveCount(0);
    await help.click();
    await expect(guide).toBeVisible();
    await expect(guide.getByText('First Time Here')).toHaveCount(0);
    await guide.getByRole('button', { name: 'Dismiss guide' }).click();
    await expect(guide).toHaveCount(0);
    await expect(help).toBeVisible();
  });
  test('greets once in the research lab and the vision studio, each on its own, and stays away after "Got it"', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Rhea Rooms', 'ic');
    const ideaId = await publish(request, owner, { title: 'Tide Pool Atlas' });
    await signInPage(page, owner);
    const help = page.getByRole('button', { name: 'Show Room Guide' });

    for (const [room, heading, guideName, greeting] of [
      ['research-lab', 'Research Lab', 'Research Guide', 'Welcome to the Research Lab.'],
      ['vision-studio', 'Vision Studio', 'Vision Guide', 'Welcome to the Vision Studio.'],
    ] as const) {
      const guide = page.getByRole('dialog', { name: guideName });
      const open = async () => {
        await page.goto(`/#/idea/${ideaId}/${room}`);
        await expect(page.getByRole('heading', { name: heading, exact: true, level: 1 })).toBeVisible();
        await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
      };
      // The guide of the room visited before does not count as a visit to this one.
      await open();
      await expect(guide.getByText('First Time Here')).toBeVisible();
      await expect(guide).toContainText(greeting);
      await guide.getByRole('button', { name: 'Got it' }).click();
      await expect(guide).toHaveCount(0);
      await open();
      await page.reload();
      await expect(page.getByRole('heading', { name: heading, exact: true, level: 1 })).toBeVisible();
      await expect(help).toBeVisible();
      await expect(guide).toHaveCount(0);
    }
  });
});
