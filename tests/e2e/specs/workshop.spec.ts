// The team workshop with several real people on one server: a roadmap step split into tasks, a
// task claimed and dragged across the board while another member's board follows live, the
// open-idea move rule, the plan vote's double-click guard, and who is kept out.
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';
import { executorOn, openWorkshop, publish, ROADMAP, windowOf } from '../workshopTeam';

async function createTask(request: APIRequestContext, who: SignedIn, ideaId: string, description: string, extra: Record<string, unknown> = {}): Promise<string> {
  const task = { ideaId, description, status: 'todo', priority: 'Medium', assigneeIds: [], ...extra };
  return ((await call(request, who, 'createTask', { task })) as { id: string }).id;
}

async function readDoc(request: APIRequestContext, who: SignedIn, path: string): Promise<Record<string, unknown> | null> {
  const answer = await request.post('/v1/get', { data: { data: { path } }, headers: { Authorization: `Bearer ${who.token}` } });
  const body = (await answer.json()) as { result?: { doc: { data: Record<string, unknown> } | null } };
  return body.result?.doc?.data ?? null;
}

const xpOf = async (request: APIRequestContext, who: SignedIn) => Number((await readDoc(request, who, `users/${who.uid}`))?.xp ?? 0);

const column = (page: Page, status: 'todo' | 'doing' | 'done') => page.getByTestId(`column-${status}`);
const card = (scope: Page | Locator, text: string) => scope.getByTestId('task-card').filter({ hasText: text });
const toast = (page: Page, text: string) => page.getByText(text, { exact: true });

/** Drags with real pointer steps: the board's drag starts only after the pointer has moved. */
async function drag(page: Page, from: Locator, to: Locator) {
  // The board sits below the workshop's header: bring the card to the middle of the screen, away
  // from the edges where a drag scrolls the page.
  await from.evaluate((element) => element.scrollIntoView({ block: 'center' }));
  const start = await from.boundingBox();
  if (start === null) throw new Error('drag: the card is not on screen');
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 2 + 12, start.y + start.height / 2 + 6, { steps: 4 });
  const scrolled = await page.evaluate(() => window.scrollY);
  // The column is measured once the drag has started, so a late change above the board (a
  // counter, a notice) cannot move it away from where the card is dropped.
  const end = await to.boundingBox();
  if (end === null) throw new Error('drag: the column is not on screen');
  const x = end.x + end.width / 2;
  const y = Math.max(end.y + 40, start.y + start.height / 2);
  await page.mouse.move(x, y, { steps: 12 });
  // The pointer stayed well away from the window's edges, so the page must not have run off under
  // it (a few pixels of layout settling aside).
  const drift = Math.abs((await page.evaluate(() => window.scrollY)) - scrolled);
  expect(drift, 'the page scrolled by itself during the drag').toBeLessThan(40);
  await page.mouse.up();
}

test.describe('team workshop', () => {
  test('a roadmap step becomes tasks on the board', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Rhea Roadmap', 'ic');
    const ideaId = await publish(request, owner, 'Clinic Booking Desk');
    await signInPage(page, owner);
    await openWorkshop(page, ideaId);

    // No tasks yet: the card points at the first roadmap step.
    await expect(page.getByText('Review the next milestone')).toBeVisible();
    await expect(page.getByText(ROADMAP[0].action)).toBeVisible();
    await page.getByRole('button', { name: 'Open now' }).click();
    await expect(page.getByRole('tab', { name: /Timeline/ })).toHaveAttribute('aria-selected', 'true');

    await page.getByRole('button', { name: 'List', exact: true }).click();
    await page.getByRole('button', { name: '🤖 Gen Tasks' }).first().click();
    const created = page.getByText(/^Created \d+ tasks successfully!$/);
    await expect(created).toBeVisible({ timeout: 15_000 });
    const count = Number(/Created (\d+)/.exec((await created.textContent()) ?? '')?.[1]);
    expect(count).toBeGreaterThan(0);

    await expect(page.getByTestId('badge-board')).toHaveText(String(count));
    await expect(page.getByTestId('chip-readyToClaim')).toContainText(String(count));
    await expect(page.getByText('Pick a task')).toBeVisible();
    await page.getByRole('tab', { name: /Tasks/ }).click();
    await expect(column(page, 'todo').getByTestId('task-card')).toHaveCount(count);
  });

  test('an executor claims a task and moves it to Done while the owner watches; both assignees earn 25 XP and the milestone counts', async ({
    page,
    browser,
    request,
    server,
  }) => {
    const owner = await signUpOverApi(request, 'Orin Owner', 'ic');
    const ideaId = await publish(request, owner, 'Harbour Ferry Tickets');
    const claimer = await executorOn(request, 'Cleo Claimer', ideaId);
    const partner = await executorOn(request, 'Pax Partner', ideaId);
    const title = 'Print the launch posters';
    await createTask(request, owner, ideaId, title, { isMilestone: true, assigneeIds: [partner.uid] });
    const xpBefore = [await xpOf(request, claimer), await xpOf(request, partner)];

    const ownerWindow = await windowOf(browser, server, owner);
    try {
      await openWorkshop(ownerWindow.page, ideaId);
      await expect(ownerWindow.page.getByTestId('badge-timeline')).toHaveText('0');
      await expect(card(column(ownerWindow.page, 'todo'), title)).toBeVisible();

      await signInPage(page, claimer);
      await openWorkshop(page, ideaId);
      await card(page, title).click();
      await page.getByRole('button', { name: 'Take Task' }).click();
      await expect(toast(page, 'Task assigned to you!')).toBeVisible();
      // The open idea lets only assignees move the card forward: wait for the stored assignment.
      await expect(card(page, title).getByTitle('Cleo Claimer')).toBeVisible();

      await drag(page, card(column(page, 'todo'), title), column(page, 'doing'));
      await expect(card(column(page, 'doing'), title)).toBeVisible();
      await expect(card(column(ownerWindow.page, 'doing'), title)).toBeVisible();

      await drag(page, card(column(page, 'doing'), title), column(page, 'done'));
      await expect(card(column(page, 'done'), title)).toBeVisible();
      await expect(card(column(ownerWindow.page, 'done'), title)).toBeVisible();
      await expect(ownerWindow.page.getByTestId('badge-timeline')).toHaveText('1');
    } finally {
      await ownerWindow.context.close();
    }

    await expect.poll(async () => [await xpOf(request, claimer), await xpOf(request, partner)]).toEqual([xpBefore[0] + 25, xpBefore[1] + 25]);
    const idea = await readDoc(request, owner, `ideas/${ideaId}`);
    expect(idea?.timelineEvents).toEqual([expect.objectContaining({ taskDescription: title })]);
  });

  test('on an open idea an unassigned executor cannot drag a task to Doing', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Opal Owner', 'ic');
    const ideaId = await publish(request, owner, 'Night Market Map', 'open');
    const bystander = await executorOn(request, 'Bo Bystander', ideaId);
    const title = 'Collect stall locations';
    const taskId = await createTask(request, owner, ideaId, title);

    await signInPage(page, bystander);
    await openWorkshop(page, ideaId);
    // Both cards on the board, so the columns have their final size before the drag.
    await expect(column(page, 'todo').getByTestId('task-card')).toHaveCount(2);
    await drag(page, card(column(page, 'todo'), title), column(page, 'doing'));
    await expect(toast(page, 'Only assigned members can move this task to Doing or Done.')).toBeVisible();
    await expect(card(column(page, 'todo'), title)).toBeVisible();
    await expect(card(column(page, 'doing'), title)).toHaveCount(0);
    expect((await readDoc(request, owner, `tasks/${taskId}`))?.status).toBe('todo');
  });

  test('two quick clicks on "Approve Plan" send one vote', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Vera Vision', 'ic');
    const ideaId = await publish(request, owner, 'Rooftop Gardens');
    // Three executors: the plan needs two approvals, so one vote leaves it proposed.
    const voter = await executorOn(request, 'Ivo Voter', ideaId);
    const second = await executorOn(request, 'Sam Second', ideaId);
    const third = await executorOn(request, 'Tia Third', ideaId);
    const plan = { approvals: [], rejections: [], phases: [{ id: 'p1', title: 'Survey roofs', description: 'Find ten roofs', steps: [{ id: 's1', text: 'Walk the district' }] }] };
    await call(request, owner, 'saveIcPlan', {
      ideaId,
      plan,
      propose: true,
      ideaTitle: 'Rooftop Gardens',
      teamMemberIds: [owner.uid, voter.uid, second.uid, third.uid],
      proposerId: owner.uid,
    });

    await signInPage(page, voter);
    const votes: string[] = [];
    page.on('request', (sent) => {
      if (sent.url().endsWith('/v1/call/voteOnPlan')) votes.push(sent.postData() ?? '');
    });
    await openWorkshop(page, ideaId);
    await expect(page.getByRole('heading', { name: 'New Execution Plan Proposed' })).toBeVisible();
    await expect(page.getByText('Vera Vision has proposed a new plan for review.', { exact: false })).toBeVisible();
    await expect(page.getByText('Walk the district')).toBeVisible();
    await page.getByRole('button', { name: 'Approve Plan' }).dblclick();
    await expect(toast(page, 'Plan approved!')).toBeVisible();
    await expect(page.getByText('✓ You have voted.')).toBeVisible();
    await expect(page.getByText('Current Votes (1 / 3 Approved)')).toBeVisible();
    expect(votes).toHaveLength(1);
    const stored = await readDoc(request, owner, `ideas/${ideaId}`);
    expect((stored?.icPlan as { approvals: string[] }).approvals).toEqual([voter.uid]);
  });

  test('a signed-in outsider and an administrator outside the team are kept out', async ({ page, browser, request, server }) => {
    const owner = await signUpOverApi(request, 'Kit Keeper', 'ic');
    const ideaId = await publish(request, owner, 'Quiet Library Hours');
    const outsider = await signUpOverApi(request, 'Otto Outsider', 'executor');
    await call(request, outsider, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
    const admin = await signUpOverApi(request, 'Ada Admin', 'ic');
    execFileSync(process.env.QUILLMERE_SERVER ?? resolve(import.meta.dirname, '../../../build/server/quillmere-server'), [
      'admin',
      'grant',
      admin.email,
      '--data-dir',
      server.dataDir,
    ]);
    expect((await readDoc(request, admin, `users/${admin.uid}`))?.isAdmin).toBe(true);

    for (const [who, context] of [
      [outsider, page.context()],
      [admin, null],
    ] as const) {
      const window = context === null ? await windowOf(browser, server, who) : { context, page };
      try {
        if (context !== null) await signInPage(window.page, who);
        await window.page.goto(`/#/idea/${ideaId}/workshop`);
        await expect(window.page.getByRole('heading', { name: 'Access Denied' })).toBeVisible();
        await expect(window.page.getByText('You must be a team member to access the Team Workshop.')).toBeVisible();
        await window.page.getByRole('link', { name: '← Return to Idea' }).click();
        await expect(window.page).toHaveURL(new RegExp(`#/idea/${ideaId}$`));
      } finally {
        if (context === null) await window.context.close();
      }
    }
  });
});
