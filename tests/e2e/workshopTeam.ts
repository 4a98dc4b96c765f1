// Helpers for journeys around one idea's team: publish an idea, add executors, open a signed-in
// window on the workshop.
import type { APIRequestContext, Browser, BrowserContext, Page } from '@playwright/test';
import { expect, type RunningServer } from './fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from './people';

export const ROADMAP = [
  { action: 'Interview ten clinic managers', tools: 'Video calls', deliverable: 'Interview notes with the top three pains', duration: '2 weeks' },
  { action: 'Build the booking prototype', tools: 'React', deliverable: 'A clickable prototype', duration: '3 weeks' },
];

export async function publish(request: APIRequestContext, owner: SignedIn, title: string, joinability: 'open' | 'knock' = 'open'): Promise<string> {
  const idea = {
    title,
    overview: `${title}: an idea published for a workshop journey.`,
    icUserId: owner.uid,
    skillsRequired: ['Tech'],
    joinability,
    progressStage: 'Initial Team Building',
    aiReport: { summary: `${title} summary`, executionRoadmap: ROADMAP },
  };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

export async function executorOn(request: APIRequestContext, name: string, ideaId: string): Promise<SignedIn> {
  const who = await signUpOverApi(request, name, 'executor');
  await call(request, who, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
  await call(request, who, 'joinIdea', { ideaId, userId: who.uid });
  return who;
}

export async function windowOf(browser: Browser, server: RunningServer, who: SignedIn): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ baseURL: server.origin });
  const page = await context.newPage();
  await signInPage(page, who);
  return { context, page };
}

export async function openWorkshop(page: Page, ideaId: string) {
  await page.goto(`/#/idea/${ideaId}/workshop`);
  await expect(page.getByRole('heading', { name: 'Team Workshop' })).toBeVisible();
  await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
  await dismissRoomGuide(page, 'Workshop Guide');
}

/** Waits for the room guide to settle: on a first visit it covers the room and is sent away. */
export async function dismissRoomGuide(page: Page, name: string) {
  const guide = page.getByRole('dialog', { name });
  await expect(guide.or(page.getByRole('button', { name: 'Show Room Guide' })).first()).toBeVisible();
  if (await guide.isVisible()) await guide.getByRole('button', { name: 'Got it' }).click();
}
