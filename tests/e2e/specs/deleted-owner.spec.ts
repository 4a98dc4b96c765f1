// An idea whose Idea Contributor an administrator deleted: its public square still opens for a
// visitor, and its workshop and research lab for the team left behind, each naming the owner
// "Former member", with nothing reported to the console.
import type { Page } from '@playwright/test';
import { grantAdmin } from '../adminRights';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi } from '../people';
import { dismissRoomGuide, executorOn, openWorkshop } from '../workshopTeam';

async function openAs(page: Page, path: string) {
  await page.goto(path);
  await expect(page.getByTestId('room-entrance-overlay')).toHaveCount(0);
}

test("a deleted owner's idea keeps its public square, workshop and research lab", async ({ browser, page, request, server }) => {
  const owner = await signUpOverApi(request, 'Gone Owner', 'ic');
  const base = { title: 'Orphaned Orchard', overview: 'Neighbours share the fruit of untended trees through a map and picking days.', skillsRequired: ['Tech'] };
  const aiReport = await call(request, owner, 'generateIdeaReport', { ideaData: base, isRegeneration: false });
  const idea = { ...base, icUserId: owner.uid, joinability: 'open', progressStage: 'Initial Team Building', aiReport };
  const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
  const member = await executorOn(request, 'Stay Member', ideaId);
  await call(request, owner, 'sendTeamMessage', { ideaId, userId: owner.uid, text: 'Picking day is on Saturday' });
  await call(request, owner, 'createTask', { task: { ideaId, description: 'Map the pear trees', status: 'todo', priority: 'Medium', assigneeIds: [owner.uid] } });

  const admin = await signUpOverApi(request, 'Ada Admin', 'ic');
  await grantAdmin(server, request, admin);
  await call(request, admin, 'deleteUser', { userId: owner.uid });

  // A visitor in the public square.
  const visitor = await signUpOverApi(request, 'Vic Visitor', 'executor');
  const visitorPage = await (await browser.newContext()).newPage();
  await signInPage(visitorPage, visitor);
  await openAs(visitorPage, `/#/idea/${ideaId}/public-square`);
  await expect(visitorPage.getByRole('heading', { name: 'Public Square' })).toBeVisible();
  await expect(visitorPage.getByText('Neighbours share the fruit of untended trees')).toBeVisible();
  await expect(visitorPage.getByText('Be the first to leave feedback on this idea!')).toBeVisible();

  // The member in the workshop: the board, the chat with the owner's message, the team.
  await signInPage(page, member);
  await openWorkshop(page, ideaId);
  const card = page.getByRole('button', { name: /^Map the pear trees/ });
  await expect(card.getByRole('img', { name: 'Former member' })).toBeVisible();
  await page.getByRole('tab', { name: /Chat/ }).click();
  const message = page.getByRole('listitem').filter({ hasText: 'Picking day is on Saturday' });
  await expect(message.getByText('Former member', { exact: true })).toBeVisible();

  // And in the research lab, with the report the owner had made.
  await openAs(page, `/#/idea/${ideaId}/research-lab`);
  await expect(page.getByRole('heading', { name: 'Research Lab', exact: true })).toBeVisible();
  await dismissRoomGuide(page, 'Research Guide');
  await expect(page.locator('[data-testid="ring-gauge"][data-label="Total Score"]')).toContainText(String((aiReport as { totalScore: number }).totalScore));
});
