// Shaping and voting on a plan with real people on one server: the Idea Contributor edits the
// roadmap in the workshop's timeline and turns a step into tasks; draws a mind map, keeps a note,
// saves a draft and proposes the plan from the vision studio; an executor with the workshop open
// sees the proposal arrive and votes, and the plan is approved once half the executors (rounded
// up) have approved; an executor allowed to look sees the studio locked.
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { expect, test, type RunningServer } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';
import { dismissRoomGuide } from '../workshopTeam';

const ROADMAP = [
  { action: 'Interview ten clinic managers', tools: 'Video calls', deliverable: 'Interview notes', duration: '2 weeks' },
  { action: 'Build the booking prototype', tools: 'React', deliverable: 'A clickable prototype', duration: '3 weeks' },
];

async function publish(request: APIRequestContext, owner: SignedIn, title: string): Promise<string> {
  const idea = {
    title,
    overview: `${title}: an idea published for a plan journey.`,
    icUserId: owner.uid,
    skillsRequired: ['Tech'],
    joinability: 'open',
    progressStage: 'Initial Team Building',
    aiReport: { summary: `${title} summary`, executionRoadmap: ROADMAP },
  };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

async function executorOn(request: APIRequestContext, name: string, ideaId: string): Promise<SignedIn> {
  const who = await signUpOverApi(request, name, 'executor');
  await call(request, who, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  await call(request, who, 'joinIdea', { ideaId, userId: who.uid });
  return who;
}

async function readDoc(request: APIRequestContext, who: SignedIn, path: string): Promise<Record<string, unknown> | null> {
  const answer = await request.post('/v1/get', { data: { data: { path } }, headers: { Authorization: `Bearer ${who.token}` } });
  const body = (await answer.json()) as { result?: { doc: { data: Record<string, unknown> } | null } };
  return body.result?.doc?.data ?? null;
}

async function openRoom(page: Page, ideaId: string, room: 'workshop' | 'vision-studio', heading: string) {
  await page.goto(`/#/idea/${ideaId}/${room}`);
  await expect(page.getByRole('heading', { name: heading, level: 1 })).toBeVisible();
  await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
  await dismissRoomGuide(page, room === 'workshop' ? 'Workshop Guide' : 'Vision Guide');
}

async function windowOf(browser: Browser, server: RunningServer, who: SignedIn): Promise<Page> {
  const context = await browser.newContext({ baseURL: server.origin });
  const page = await context.newPage();
  await signInPage(page, who);
  return page;
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true });
const node = (page: Page, text: string) => page.getByRole('treeitem', { name: text, exact: true });

interface MindNode {
  text: string;
  children: MindNode[];
}
const shape = (tree: MindNode): string => (tree.children.length === 0 ? tree.text : `${tree.text}(${tree.children.map(shape).join(' ')})`);

test.describe('plan', () => {
  test('the Idea Contributor edits the roadmap in the timeline and turns a step into tasks', async ({ page, request }) => {
    const owner = await signUpOverApi(request, 'Tara Timeline', 'ic');
    const ideaId = await publish(request, owner, 'Clinic Queue Board');
    await signInPage(page, owner);
    await page.goto(`/#/idea/${ideaId}/workshop?tab=timeline`);
    await expect(page.getByRole('heading', { name: 'Project Timeline' })).toBeVisible();
    await dismissRoomGuide(page, 'Workshop Guide');

    // Two weeks then three weeks: five week columns, a runway of "1 mo".
    const chart = page.getByRole('table', { name: 'Timeline chart' });
    await expect(chart.getByRole('columnheader')).toHaveText(['Task / Milestone', 'Week 1', 'Week 2', 'Week 3', 'Week 4', 'Week 5']);
    await expect(page.getByText('1 mo', { exact: true })).toBeVisible();
    await page.getByRole('button', { name: 'Zoom in' }).click();
    await expect(page.getByRole('slider', { name: 'Zoom' })).toHaveValue('1.2');
    // The chart is the zoom times its panel's width, and never narrower than 900 px.
    const widthShare = () => chart.evaluate((table) => table.getBoundingClientRect().width / (table.parentElement as HTMLElement).clientWidth);
    await expect.poll(widthShare).toBeCloseTo(1.2, 2);
    for (let i = 0; i < 4; i += 1) await page.getByRole('button', { name: 'Zoom out' }).click();
    await expect(page.getByRole('slider', { name: 'Zoom' })).toHaveValue('0.5');
    await expect.poll(() => chart.evaluate((table) => table.getBoundingClientRect().width)).toBe(900);

    await page.getByRole('button', { name: 'List', exact: true }).click();
    await page.getByRole('button', { name: 'Edit Roadmap' }).click();
    await page.getByLabel('Step 2 duration').fill('1 week');
    await page.getByRole('button', { name: 'Save Changes' }).click();
    await expect(toast(page, 'Roadmap updated!')).toBeVisible();
    await expect(page.getByLabel('Step 2 duration')).toHaveValue('1 week');
    await expect(page.getByText('3 wk', { exact: true })).toBeVisible();
    const stored = await readDoc(request, owner, `ideas/${ideaId}`);
    expect((stored?.aiReport as { executionRoadmap: { duration: string }[] }).executionRoadmap[1].duration).toBe('1 week');

    await page.getByRole('button', { name: '🤖 Gen Tasks' }).nth(1).click();
    const created = page.getByText(/^Created \d+ tasks successfully!$/);
    await expect(created).toBeVisible({ timeout: 15_000 });
    const count = Number(/Created (\d+)/.exec((await created.textContent()) ?? '')?.[1]);
    expect(count).toBeGreaterThan(0);
    await expect(page.getByTestId('badge-board')).toHaveText(String(count));
  });

  test('a plan shaped in the vision studio is proposed, voted on live and approved by half the executors', async ({ page, request, browser, server }) => {
    const owner = await signUpOverApi(request, 'Pia Planner', 'ic');
    const ideaId = await publish(request, owner, 'Quiet Waiting Rooms');
    const voter = await executorOn(request, 'Vik Voter', ideaId);
    const second = await executorOn(request, 'Sol Second', ideaId);
    const onlooker = await executorOn(request, 'Oda Onlooker', ideaId);
    await call(request, owner, 'updateIdea', { ideaId, fields: { visionStudioVisibleToExecutors: true } });

    // The voter has the workshop open before anything is proposed.
    const voterPage = await windowOf(browser, server, voter);
    await openRoom(voterPage, ideaId, 'workshop', 'Team Workshop');
    await expect(voterPage.getByRole('heading', { name: 'New Execution Plan Proposed' })).toHaveCount(0);

    await signInPage(page, owner);
    await openRoom(page, ideaId, 'vision-studio', 'Vision Studio');
    await page.getByRole('button', { name: /What is the biggest risk/ }).click();
    await page.getByRole('textbox', { name: /What is the biggest risk/ }).fill('Clinics may not share their schedules.');

    await page.getByRole('tab', { name: 'Mind Map' }).click();
    await node(page, 'Quiet Waiting Rooms').dblclick();
    const field = page.getByRole('textbox', { name: 'Node text' });
    await field.press('Tab'); // the root keeps its text and gets a child, edited next
    await field.fill('Patients');
    await field.press('Enter'); // a sibling after it, edited next
    await field.fill('Clinics');
    await page.getByRole('heading', { name: 'Mind Map' }).click();
    await expect(node(page, 'Clinics')).toBeVisible();
    // Dropped onto an unrelated node, a branch moves there as its last child.
    const payload = await page.evaluateHandle(() => new DataTransfer());
    await node(page, 'Clinics').dispatchEvent('dragstart', { dataTransfer: payload });
    await node(page, 'Patients').dispatchEvent('dragover', { dataTransfer: payload });
    await expect(node(page, 'Patients')).toHaveClass(/ring-4/);
    await node(page, 'Patients').dispatchEvent('drop', { dataTransfer: payload });
    await node(page, 'Clinics').dispatchEvent('dragend', { dataTransfer: payload });

    await page.getByRole('tab', { name: 'Notes' }).click();
    await page.getByPlaceholder('Take a note...').click();
    await page.getByPlaceholder('Title').fill('Pilot');
    await page.getByPlaceholder('Take a note...').fill('Start with two clinics in the north.');
    await page.getByRole('button', { name: 'Close' }).click();
    await expect(page.getByRole('list', { name: 'Notes' }).getByText('Start with two clinics in the north.')).toBeVisible();

    await page.getByRole('button', { name: 'Save Draft' }).click();
    await expect(toast(page, 'Draft saved!')).toBeVisible();
    let plan = (await readDoc(request, owner, `ideas/${ideaId}`))?.icPlan as Record<string, unknown>;
    expect(plan.status).toBeUndefined();
    expect(shape(plan.mindMapData as MindNode)).toBe('Quiet Waiting Rooms(Patients(Clinics))');
    expect((plan.notes as { title: string }[]).map((note) => note.title)).toEqual(['Pilot']);
    expect((plan.keyQuestions as Record<string, string>).q4).toBe('Clinics may not share their schedules.');
    // Notes stay in this window for this user and idea without saving.
    expect(await page.evaluate((key) => localStorage.getItem(key), `notes-${owner.uid}-${ideaId}`)).toContain('Pilot');

    // The studio ignores presses for 300 ms after a save ended, so a double press saves once.
    await page.waitForTimeout(350);
    await page.getByRole('button', { name: 'Propose to Team for Voting' }).click();
    await expect(toast(page, 'Plan proposed to the team for voting!')).toBeVisible();

    // Live in the voter's open workshop: three executors, two approvals approve it.
    await expect(voterPage.getByRole('heading', { name: 'New Execution Plan Proposed' })).toBeVisible();
    await expect(voterPage.getByText('Pia Planner has proposed a new plan for review.', { exact: false })).toBeVisible();
    await voterPage.getByRole('button', { name: 'Approve Plan' }).click();
    await expect(voterPage.getByText('Current Votes (1 / 3 Approved)')).toBeVisible();
    await expect(voterPage.getByText('✓ You have voted.')).toBeVisible();
    plan = (await readDoc(request, owner, `ideas/${ideaId}`))?.icPlan as Record<string, unknown>;
    expect(plan.status).toBe('proposed');
    await call(request, second, 'voteOnPlan', { ideaId, userId: second.uid, vote: 'approve' });
    await expect(voterPage.getByRole('heading', { name: 'New Execution Plan Proposed' })).toHaveCount(0);
    plan = (await readDoc(request, owner, `ideas/${ideaId}`))?.icPlan as Record<string, unknown>;
    expect(plan.status).toBe('approved');
    expect(plan.approvals).toEqual([voter.uid, second.uid]);

    // An executor allowed to look sees the plan locked.
    const onlookerPage = await windowOf(browser, server, onlooker);
    await openRoom(onlookerPage, ideaId, 'vision-studio', 'Vision Studio');
    await expect(onlookerPage.getByText('This plan is currently locked. To make changes, a new version must be proposed by an IC or Strategist.')).toBeVisible();
    await expect(onlookerPage.getByRole('button', { name: 'Save Draft' })).toHaveCount(0);
    await onlookerPage.getByRole('tab', { name: 'Mind Map' }).click();
    await expect(node(onlookerPage, 'Patients')).toBeVisible();
    await expect(onlookerPage.getByRole('button', { name: 'Clear' })).toHaveCount(0);
    await expect(onlookerPage.getByRole('button', { name: 'Center' })).toBeVisible();

    // Without the owner's permission the same executor is kept out.
    await call(request, owner, 'updateIdea', { ideaId, fields: { visionStudioVisibleToExecutors: false } });
    await onlookerPage.reload();
    await expect(onlookerPage.getByRole('heading', { name: 'Access Denied' })).toBeVisible();
  });
});
