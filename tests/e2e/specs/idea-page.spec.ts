// The idea page and the ways people come to an idea's team: the executor's own onboarding, a
// knock from the Explore tab answered on the idea page, an invitation, feedback comments,
// collaboration proposals, leaving and deleting, and the privacy of a confidential idea.
// Every journey uses people of its own; a second person's window is a second browser context.
import type { APIRequestContext, Browser, BrowserContext, Page } from '@playwright/test';
import { expect, test, type RunningServer } from '../fixtures';
import { call, signInPage, signUpInBrowser, signUpOverApi, uniqueEmail, type SignedIn } from '../people';

interface IdeaSeed {
  title: string;
  overview?: string;
  domain?: string;
  joinability?: 'open' | 'knock' | 'invite-only';
  isConfidential?: boolean;
}

async function publish(request: APIRequestContext, owner: SignedIn, seed: IdeaSeed): Promise<string> {
  const idea = {
    title: seed.title,
    overview: seed.overview ?? `${seed.title}: an idea published for a browser journey.`,
    icUserId: owner.uid,
    skillsRequired: [seed.domain ?? 'Tech'],
    joinability: seed.joinability ?? 'open',
    progressStage: 'Initial Team Building',
    isConfidential: seed.isConfidential ?? false,
  };
  const stored = (await call(request, owner, 'publishIdea', { idea })) as { id: string };
  return stored.id;
}

/** A stored document's fields as `who` may read them, or null when there is none. */
async function readDoc(request: APIRequestContext, who: SignedIn, path: string): Promise<Record<string, unknown> | null> {
  const answer = await request.post('/v1/get', {
    data: { data: { path } },
    headers: { Authorization: `Bearer ${who.token}` },
  });
  const body = (await answer.json()) as { result?: { doc: { data: Record<string, unknown> } | null } };
  expect(body.result, `read ${path}`).toBeDefined();
  return body.result?.doc?.data ?? null;
}

async function onboardedExecutor(request: APIRequestContext, name: string): Promise<SignedIn> {
  const who = await signUpOverApi(request, name, 'executor');
  await call(request, who, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  return who;
}

/** Another person's window, already signed in; closed by the caller. */
async function windowOf(browser: Browser, server: RunningServer, who: SignedIn): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ baseURL: server.origin });
  const page = await context.newPage();
  await signInPage(page, who);
  return { context, page };
}

/** The session a page signed up in keeps, as a person the API helpers can act for. */
async function personOfPage(page: Page): Promise<SignedIn> {
  const stored = await page.evaluate(() => localStorage.getItem('quillmere_session'));
  expect(stored).not.toBeNull();
  const answer = JSON.parse(stored ?? '{}') as SignedIn['answer'];
  return { token: answer.session.token, uid: String(answer.user.uid), email: '', answer };
}

/** Knocks three times; each knock waits for the count before the next, the last for the open door. */
async function knockThreeTimes(page: Page, doorOpened: string) {
  const knock = page.getByRole('button', { name: 'Knock', exact: true });
  for (let i = 1; i <= 2; i += 1) {
    await expect(knock).toBeEnabled();
    await knock.click();
    await expect(page.getByText(`Knocks: ${i}/3`)).toBeVisible();
  }
  await expect(knock).toBeEnabled();
  await knock.click();
  await expect(page.getByText(doorOpened)).toBeVisible();
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true });

test.describe('joining a team', () => {
  test('a new executor onboards, knocks from Explore, is approved on the idea page and follows the bell to the team onboarding', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const domain = 'Healthcare & Medical';
    await signUpInBrowser(page, 'Ezra Executor', uniqueEmail('ezra'), 'secret-pass');
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/select-role');
    await page.getByRole('button', { name: /Join as an Executor/ }).click();
    await expect(page).toHaveURL(/#\/executor-onboarding$/);

    // Step 1: the executor type.
    await expect(page.getByRole('heading', { name: 'Executor Type' })).toBeVisible();
    await page.getByRole('button', { name: /^Specialist/ }).click();
    await page.getByRole('button', { name: 'Next →' }).click();
    // Step 2: the domains.
    await expect(page.getByRole('heading', { name: 'Domains of Expertise' })).toBeVisible();
    await page.getByLabel(domain).check();
    await page.getByRole('button', { name: 'Next →' }).click();
    // Step 3: the commitment.
    await expect(page.getByRole('heading', { name: 'Your Commitment' })).toBeVisible();
    await page.getByRole('slider').fill('20');
    await expect(page.getByText('Weekly Availability (20 hrs/week)')).toBeVisible();
    await page.getByLabel('Preferred Commitment Level').selectOption('Long-term');
    await page.getByRole('button', { name: 'Finish Setup' }).click();
    await expect(page).toHaveURL(/#\/$/);

    const executor = await personOfPage(page);
    const profile = await readDoc(request, executor, `users/${executor.uid}`);
    expect(profile).toMatchObject({
      role: 'executor',
      executorType: 'Specialist',
      domains: [domain],
      availability: 20,
      commitment: 'Long-term',
      hasCompletedExecutorOnboarding: true,
    });

    const owner = await signUpOverApi(request, 'Orla Owner', 'ic');
    const title = 'Clinic Queue Board';
    const ideaId = await publish(request, owner, { title, domain, joinability: 'knock' });

    await page.getByRole('button', { name: 'Filters' }).click();
    await page.getByLabel('Domain').selectOption(domain);
    const card = page.getByRole('article').filter({ hasText: title });
    await card.getByRole('button', { name: '🚪 Knock to Request' }).click();
    await expect(page.getByRole('heading', { name: 'Knock on the Door' })).toBeVisible();
    await knockThreeTimes(page, 'Knock knock! Your request has been sent!');
    await expect(toast(page, 'Your request to join has been sent.')).toBeVisible();
    await expect(card.getByRole('button', { name: 'Requested' })).toBeDisabled();

    const ownerWindow = await windowOf(browser, server, owner);
    try {
      const ownerPage = ownerWindow.page;
      await ownerPage.goto(`/#/idea/${ideaId}`);
      await expect(ownerPage.getByRole('heading', { name: 'Action Required' })).toBeVisible();
      await ownerPage.getByRole('button', { name: 'Review Requests →' }).click();
      const settings = ownerPage.getByRole('dialog', { name: 'Settings' });
      const row = settings.getByRole('listitem').filter({ hasText: 'Ezra Executor' });
      await row.getByRole('button', { name: 'Approve' }).click();
      await expect(toast(ownerPage, 'Join request approved.')).toBeVisible();
      // The page follows the stored idea: the request is gone and so is the call to action.
      await expect(settings.getByText('No pending join requests.')).toBeVisible();
      await settings.getByRole('button', { name: 'Close' }).click();
      await expect(ownerPage.getByRole('heading', { name: 'Action Required' })).toHaveCount(0);
    } finally {
      await ownerWindow.context.close();
    }
    const stored = await readDoc(request, owner, `ideas/${ideaId}`);
    expect(stored?.executorIds).toContain(executor.uid);
    expect(stored?.requestedExecutorIds ?? []).not.toContain(executor.uid);

    await expect(page.getByTestId('unread-badge')).toHaveText('1');
    await page.getByRole('button', { name: 'Notifications' }).click();
    await page.getByRole('button', { name: `Orla Owner approved your request to join "${title}".` }).click();
    await expect(page).toHaveURL(new RegExp(`#/idea/${ideaId}/onboard$`));

    await expect(page.getByRole('heading', { name: `Welcome to ${title}!` })).toBeVisible();
    await expect(page.getByText('Your guide on this mission is the Idea Contributor, Orla Owner.')).toBeVisible();
    await page.getByRole('button', { name: 'Next →' }).click();
    await expect(page.getByRole('heading', { name: 'Meet Your Crew' })).toBeVisible();
    await expect(page.getByRole('listitem').filter({ hasText: 'Orla Owner' })).toContainText('Idea Contributor');
    await page.getByRole('button', { name: 'Next →' }).click();
    await expect(page.getByRole('heading', { name: 'Your First Objective' })).toBeVisible();
    // An approval writes no welcome task, so there is nothing assigned yet.
    await expect(page.getByText('Your first task is being assigned. It will appear on the project board shortly.')).toBeVisible();
    await expect(page.getByText('TASK ASSIGNED')).toHaveCount(0);
    await page.getByRole('button', { name: 'Next →' }).click();
    await expect(page.getByRole('heading', { name: 'Ready to Build the Future?' })).toBeVisible();
    const enter = page.getByRole('button', { name: 'Enter the Workshop' });
    await expect(enter).toBeDisabled();
    await page.getByLabel("I'm ready to contribute!").check();
    await enter.click();
    // The idea page greets the new member once and drops the flag from the address.
    await expect(page.getByText('Welcome Aboard!')).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`#/idea/${ideaId}$`));
    await expect(page.getByRole('button', { name: 'Leave Idea' })).toBeVisible();
  });

  test("an executor who opens an idea directly gets the card's way in: a knock to request, or walking into an open building", async ({
    page,
    request,
  }) => {
    const owner = await signUpOverApi(request, 'Kai Keeper', 'ic');
    const knockId = await publish(request, owner, { title: 'Harbour Bike Racks', joinability: 'knock' });
    const openId = await publish(request, owner, { title: 'Library Night Shifts', joinability: 'open' });
    const executor = await onboardedExecutor(request, 'Wren Walker');
    await signInPage(page, executor);

    await page.goto(`/#/idea/${knockId}`);
    const box = page.getByRole('region', { name: 'Join the Team' });
    await box.getByRole('button', { name: '🚪 Knock to Request' }).click();
    await expect(page.getByRole('heading', { name: 'Knock on the Door' })).toBeVisible();
    await expect(page.getByText("Knock 3 times on Harbour Bike Racks's door to join the team!")).toBeVisible();
    await knockThreeTimes(page, 'Knock knock! Your request has been sent!');
    await expect(toast(page, 'Your request to join has been sent.')).toBeVisible();
    // The live record shows the request as the card would.
    await expect(box.getByRole('button', { name: 'Requested' })).toBeDisabled();
    expect((await readDoc(request, owner, `ideas/${knockId}`))?.requestedExecutorIds).toContain(executor.uid);

    await page.goto(`/#/idea/${openId}`);
    await page.getByRole('region', { name: 'Join the Team' }).getByRole('button', { name: '🏢 Enter Building' }).click();
    await expect(toast(page, 'Successfully joined the idea!')).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`#/idea/${openId}/onboard$`));
    expect((await readDoc(request, owner, `ideas/${openId}`))?.executorIds).toContain(executor.uid);
  });

  test('an invitee accepts on the idea page and finds the welcome task as the first objective', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Ines Inviter', 'ic');
    const title = 'Seed Swap Library';
    const ideaId = await publish(request, owner, { title, joinability: 'invite-only' });
    const invitee = await onboardedExecutor(request, 'Theo Invitee');
    await call(request, owner, 'inviteToIdea', { ideaId, inviteeId: invitee.uid, inviterId: owner.uid, message: 'Join us' });

    await signInPage(page, invitee);
    await page.goto(`/#/idea/${ideaId}`);
    await expect(page.getByRole('heading', { name: "You're Invited!" })).toBeVisible();
    await expect(page.getByText('Ines Inviter has invited you to join this idea.')).toBeVisible();
    // An invited viewer gets the invitation instead of the public face.
    await expect(page.getByRole('heading', { name: 'Public Square' })).toHaveCount(0);
    await page.getByRole('button', { name: 'Accept' }).click();
    await expect(toast(page, `Welcome to the team for "${title}"!`)).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`#/idea/${ideaId}/onboard$`));

    await expect(page.getByRole('heading', { name: `Welcome to ${title}!` })).toBeVisible();
    await page.getByRole('button', { name: 'Next →' }).click();
    await expect(page.getByRole('heading', { name: 'Meet Your Crew' })).toBeVisible();
    await page.getByRole('button', { name: 'Next →' }).click();
    await expect(page.getByRole('heading', { name: 'Your First Objective' })).toBeVisible();
    await expect(page.getByText('TASK ASSIGNED')).toBeVisible();
    await expect(page.getByText('Welcome to the team! Please introduce yourself in the Team Discussion channel.')).toBeVisible();

    const stored = await readDoc(request, owner, `ideas/${ideaId}`);
    expect(stored?.executorIds).toContain(invitee.uid);
    expect(stored?.invitedUserIds ?? []).not.toContain(invitee.uid);
  });
});

test.describe('outsiders on the idea page', () => {
  test('feedback from a signed-in visitor reaches other open pages live, rings the owner and earns 5 XP', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const owner = await signUpOverApi(request, 'Cora Creator', 'ic');
    const title = 'Tidepool Sensors';
    const ideaId = await publish(request, owner, { title });
    const commenter = await signUpOverApi(request, 'Felix Feedback', 'ic');
    const xpBefore = Number((await readDoc(request, commenter, `users/${commenter.uid}`))?.xp ?? 0);

    // A signed-out visitor watches the public face; the owner watches the bell.
    const visitorContext = await browser.newContext({ baseURL: server.origin });
    const ownerWindow = await windowOf(browser, server, owner);
    try {
      const visitor = await visitorContext.newPage();
      await visitor.goto(`/#/idea/${ideaId}`);
      await expect(visitor.getByText('Be the first to leave feedback on this idea!')).toBeVisible();
      await expect(visitor.getByText('to leave feedback.')).toBeVisible();
      const ownerPage = ownerWindow.page;
      await ownerPage.goto(`/#/idea/${ideaId}`);
      await expect(ownerPage.getByRole('heading', { name: title })).toBeVisible();

      await signInPage(page, commenter);
      await page.goto(`/#/idea/${ideaId}`);
      const box = page.getByPlaceholder('Share your thoughts, feedback, or questions...');
      const post = page.getByRole('button', { name: 'Post Comment' });
      await expect(post).toBeDisabled();
      await box.fill('  Could the sensors\nrun on solar?  ');
      await post.click();
      await expect(toast(page, 'Feedback posted!')).toBeVisible();
      await expect(box).toHaveValue('');
      const comment = page.getByRole('listitem').filter({ hasText: 'Could the sensors' });
      await expect(comment).toContainText('Felix Feedback');

      await expect(visitor.getByRole('listitem').filter({ hasText: 'Could the sensors' })).toContainText('Felix Feedback');
      await expect(visitor.getByText('Be the first to leave feedback on this idea!')).toHaveCount(0);
      await expect(ownerPage.getByTestId('unread-badge')).toHaveText('1');
      await ownerPage.getByRole('button', { name: 'Notifications' }).click();
      await expect(ownerPage.getByText(`Felix Feedback left feedback on your idea "${title}".`)).toBeVisible();
    } finally {
      await visitorContext.close();
      await ownerWindow.context.close();
    }
    const profile = await readDoc(request, commenter, `users/${commenter.uid}`);
    expect(profile?.xp).toBe(xpBefore + 5);
  });

  test('a confidential idea stays hidden from a signed-in stranger and a signed-out visitor', async ({ page, browser, request, server, consoleErrors }) => {
    // Opening the idea's address is refused for them on purpose.
    consoleErrors.allow(/onSnapshot\(idea\)|Missing or insufficient permissions|permission-denied/);
    const owner = await signUpOverApi(request, 'Vera Vault', 'ic');
    const title = 'Quiet Ledger Vault';
    const overview = 'A secret ledger only the team may read.';
    const ideaId = await publish(request, owner, { title, overview, isConfidential: true });

    // The owner sees it, so an empty page below is the privacy rule and not a broken page.
    await signInPage(page, owner);
    await page.goto(`/#/idea/${ideaId}`);
    await expect(page.getByRole('heading', { name: title })).toBeVisible();

    const stranger = await signUpOverApi(request, 'Sid Stranger', 'ic');
    const strangerWindow = await windowOf(browser, server, stranger);
    const visitorContext = await browser.newContext({ baseURL: server.origin });
    try {
      const visitor = await visitorContext.newPage();
      for (const [who, other] of [
        ['stranger', strangerWindow.page],
        ['visitor', visitor],
      ] as const) {
        await other.goto(`/#/idea/${ideaId}`);
        await expect(other.getByRole('heading', { name: /^(Idea not found\.|Failed to load idea details\.)$/ }), who).toBeVisible();
        await expect(other.getByRole('link', { name: 'Return to Dashboard' }), who).toBeVisible();
        await expect(other.getByText(title), who).toHaveCount(0);
        await expect(other.getByText(overview), who).toHaveCount(0);
      }
    } finally {
      await strangerWindow.context.close();
      await visitorContext.close();
    }
  });
});

test.describe('ideas meeting ideas', () => {
  test('an owner knocks to collaborate, the pending proposal blocks a second one, and the acceptance links both pages', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const proposer = await signUpOverApi(request, 'Ari Proposer', 'ic');
    const ownTitle = 'Rooftop Beehives';
    const ownId = await publish(request, proposer, { title: ownTitle, domain: 'Food & Beverage' });
    const receiver = await signUpOverApi(request, 'Bea Receiver', 'ic');
    const targetTitle = 'City Honey Market';
    const targetId = await publish(request, receiver, { title: targetTitle, domain: 'E-Commerce & Retail' });

    await signInPage(page, proposer);
    await page.goto(`/#/idea/${targetId}`);
    await expect(page.getByRole('heading', { name: 'Want to Collaborate?' })).toBeVisible();
    await page.getByRole('button', { name: 'Knock to Collaborate' }).click();
    await knockThreeTimes(page, 'Your collaboration proposal is being delivered!');

    const dialog = page.getByRole('dialog').filter({ hasText: 'Collaborate with my idea:' });
    await expect(dialog.getByText(`write a proposal to collaborate with "${targetTitle}".`)).toBeVisible();
    await expect(dialog.getByLabel('Collaborate with my idea:').locator('option:checked')).toHaveText(ownTitle);
    const send = dialog.getByRole('button', { name: 'Send Proposal' });
    await expect(send).toBeDisabled();
    await dialog.getByLabel('Proposal Message').fill('Our bees could stock your market.');
    await send.click();
    await expect(toast(page, 'Collaboration proposal sent!')).toBeVisible();
    await expect(dialog).toHaveCount(0);

    // A second visit finds the pending proposal and offers no new one within the hour.
    await page.getByRole('button', { name: 'Knock to Collaborate' }).click();
    await knockThreeTimes(page, 'Your collaboration proposal is being delivered!');
    await expect(dialog.getByRole('button', { name: /^Sent \(Follow-up in \d{1,2}:\d{2}\)$/ })).toBeDisabled();
    await expect(dialog.getByRole('button', { name: 'Send Proposal' })).toHaveCount(0);
    await dialog.getByRole('button', { name: 'Cancel' }).click();

    const pending = (await call(request, receiver, 'findPendingProposalsForIdea', { ideaId: targetId })) as {
      id: string;
      fromIdeaId: string;
      message: string;
    }[];
    expect(pending).toHaveLength(1);
    expect(pending[0]).toMatchObject({ fromIdeaId: ownId, message: 'Our bees could stock your market.' });

    const receiverWindow = await windowOf(browser, server, receiver);
    try {
      const receiverPage = receiverWindow.page;
      await receiverPage.goto(`/#/idea/${targetId}`);
      await expect(receiverPage.getByRole('heading', { name: targetTitle })).toBeVisible();
      await expect(receiverPage.getByRole('heading', { name: 'Collaborating Ideas' })).toHaveCount(0);
      await call(request, receiver, 'updateProposalStatus', { proposalId: pending[0].id, status: 'accepted', userId: receiver.uid });
      // The open page follows the stored idea and lists the new partner.
      const column = receiverPage.getByRole('complementary').filter({ hasText: 'Collaborating Ideas' });
      await expect(column.getByRole('link', { name: ownTitle })).toBeVisible();
      await column.getByRole('link', { name: ownTitle }).click();
      await expect(receiverPage).toHaveURL(new RegExp(`#/idea/${ownId}$`));
      await expect(receiverPage.getByRole('heading', { name: ownTitle })).toBeVisible();
    } finally {
      await receiverWindow.context.close();
    }
    const own = await readDoc(request, proposer, `ideas/${ownId}`);
    expect(own?.collaboratingIdeaIds).toContain(targetId);
  });
});

test.describe('leaving and deleting', () => {
  test('an executor leaves after confirming; the owner then deletes the idea after confirming', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const owner = await signUpOverApi(request, 'Dora Deleter', 'ic');
    const title = 'Bike Repair Co-op';
    const ideaId = await publish(request, owner, { title });
    const member = await onboardedExecutor(request, 'Lee Leaver');
    await call(request, member, 'joinIdea', { ideaId, userId: member.uid });

    await signInPage(page, member);
    await page.goto(`/#/idea/${ideaId}`);
    await page.getByRole('button', { name: 'Leave Idea' }).click();
    const leave = page.getByRole('dialog').filter({ hasText: 'Are you sure you want to leave this idea?' });
    await expect(leave).toContainText(
      'Are you sure you want to leave this idea? Your tasks will be unassigned, but your messages and votes will be kept. You can rejoin later if the idea is open to join.',
    );
    // Cancelling leaves everything as it was.
    await leave.getByRole('button', { name: 'Cancel' }).click();
    await expect(leave).toHaveCount(0);
    expect((await readDoc(request, owner, `ideas/${ideaId}`))?.executorIds).toContain(member.uid);

    await page.getByRole('button', { name: 'Leave Idea' }).click();
    await leave.getByRole('button', { name: 'Yes, Leave Idea' }).click();
    await expect(page).toHaveURL(/#\/$/);
    await expect(toast(page, 'You have left the idea.')).toBeVisible();
    expect((await readDoc(request, owner, `ideas/${ideaId}`))?.executorIds ?? []).not.toContain(member.uid);

    const ownerWindow = await windowOf(browser, server, owner);
    try {
      const ownerPage = ownerWindow.page;
      await ownerPage.goto(`/#/idea/${ideaId}`);
      await ownerPage.getByRole('button', { name: 'Team Settings' }).click();
      const settings = ownerPage.getByRole('dialog', { name: 'Settings' });
      await expect(settings.getByText('Danger Zone')).toBeVisible();
      await settings.getByRole('button', { name: 'Delete Idea' }).click();
      const confirm = ownerPage.getByRole('dialog').filter({ hasText: 'Permanently Delete Idea' });
      await expect(confirm).toContainText(
        'Are you sure you want to permanently delete this idea? This action will remove the idea and all its associated tasks, comments, resources, and chat history. This cannot be undone.',
      );
      await confirm.getByRole('button', { name: 'Yes, Delete Forever' }).click();
      await expect(ownerPage).toHaveURL(/#\/$/);
      await expect(toast(ownerPage, 'Idea has been permanently deleted.')).toBeVisible();
    } finally {
      await ownerWindow.context.close();
    }
    expect(await readDoc(request, owner, `ideas/${ideaId}`)).toBeNull();
  });
});
