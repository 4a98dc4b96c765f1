// The workshop's AI guide with the offline analyst: a question answered with suggested tasks, which
// the owner adds to the board; the conversation survives a reload with the suggestions handled.
import { expect, test } from '../fixtures';
import { signInPage, signUpOverApi } from '../people';
import { openWorkshop, publish } from '../workshopTeam';

test('the owner asks Ruvi and adds the suggested tasks to the board', async ({ page, request }) => {
  const owner = await signUpOverApi(request, 'Gia Guide', 'ic');
  const ideaId = await publish(request, owner, 'Garden Sensors');
  await signInPage(page, owner);
  await openWorkshop(page, ideaId);

  await page.getByRole('tab', { name: /AI Guide/ }).click();
  const guide = page.getByRole('region', { name: 'AI Guide' });
  await expect(guide.getByText('Hello! I\'m Ruvi, your AI guide for "Garden Sensors". How can I assist you today?')).toBeVisible();
  await guide.getByRole('button', { name: 'What should we do next this week?' }).click();
  await guide.getByRole('button', { name: 'Send' }).click();

  await expect(guide.getByRole('heading', { name: 'Current Status' })).toBeVisible();
  await expect(guide.getByText("Ruvi's Suggestions:")).toBeVisible();
  await guide.getByRole('button', { name: 'Approve & Add' }).click();
  await expect(page.getByText(/^\d+ task\(s\) added to the 'To Do' column!$/)).toBeVisible();
  await expect(guide.getByText('Suggestions handled.')).toBeVisible();

  await page.getByRole('tab', { name: /Tasks/ }).click();
  await expect(page.getByTestId('column-todo').getByTestId('task-card').filter({ hasText: 'Review the open tasks and assign an owner to each.' })).toBeVisible();

  await page.reload();
  await page.getByRole('tab', { name: /AI Guide/ }).click();
  await expect(page.getByRole('region', { name: 'AI Guide' }).getByText('Suggestions handled.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Approve & Add' })).toHaveCount(0);
});
