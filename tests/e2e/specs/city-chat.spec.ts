// The city chat: the 21st message of a minute is refused (counted across the account's windows
// and devices), a guest only watches, and an administrator's urgent announcement reaches the
// bell of every account and the chat as a card.
import { expect, test } from '../fixtures';
import { grantAdmin } from '../adminRights';
import { call, signInPage, signUpOverApi } from '../people';

test('twenty messages a minute, guests watch, an urgent announcement rings every bell', async ({ page, browser, request, server, consoleErrors }) => {
  // The refused 21st message is answered 429, which the browser logs.
  consoleErrors.allow(/status of 429/);
  const talker = await signUpOverApi(request, 'Tia Talker', 'executor');
  const admin = await signUpOverApi(request, 'Ada Announcer', 'ic');
  await grantAdmin(server, request, admin);

  await signInPage(page, talker);
  await page.goto('/#/?tab=city-chat');
  await expect(page.getByRole('heading', { name: 'City Chat' })).toBeVisible();
  const box = page.getByLabel('City chat message');
  await box.fill('Hello <b>city</b> & friends');
  await page.getByRole('button', { name: 'Send' }).click();
  await expect(page.getByText('Hello city & friends')).toBeVisible();

  // Nineteen more from another device of the same account use up the minute.
  for (let i = 2; i <= 20; i += 1) await call(request, talker, 'sendCityMessage', { userId: talker.uid, text: `Message ${i}` });
  await expect(page.getByText('Message 20')).toBeVisible();
  await box.fill('One too many');
  await page.getByRole('button', { name: 'Send' }).click();
  await expect(page.getByText('Too many messages sent. Please wait a moment.')).toBeVisible();
  await expect(box).toHaveValue('One too many');

  // A guest sees the room and the invitation, never an input.
  const guestContext = await browser.newContext({ baseURL: server.origin });
  try {
    const guest = await guestContext.newPage();
    await guest.goto('/#/login');
    await guest.getByRole('button', { name: 'Continue as Guest' }).click();
    await expect(guest).toHaveURL(/#\/$/);
    await guest.getByRole('tab', { name: 'City Chat' }).click();
    await expect(guest.getByText('to join the conversation. Guests can only watch.')).toBeVisible();
    await expect(guest.getByText('Message 20')).toBeVisible();
    await expect(guest.getByLabel('City chat message')).toHaveCount(0);
  } finally {
    await guestContext.close();
  }

  // The administrator announces from the chat; the talker's bell rings and the card appears.
  const bell = page.getByTestId('unread-badge');
  const adminContext = await browser.newContext({ baseURL: server.origin });
  try {
    const adminPage = await adminContext.newPage();
    await signInPage(adminPage, admin);
    await adminPage.goto('/#/?tab=city-chat');
    await adminPage.getByLabel('📢 Post as Announcement (notifies everyone)').check();
    await adminPage.getByLabel('Priority:').selectOption('urgent');
    await adminPage.getByLabel('City chat message').fill('The east district is dry until noon.');
    await adminPage.getByRole('button', { name: '📢 Announce' }).click();
    await expect(adminPage.getByText('Announcement posted successfully!')).toBeVisible();
  } finally {
    await adminContext.close();
  }
  const card = page.getByTestId('announcement-card');
  await expect(card).toContainText('URGENT');
  await expect(card).toContainText('The east district is dry until noon.');
  await expect(card).not.toContainText('**');
  await expect(bell).toHaveText('1');
  await page.getByRole('button', { name: 'Notifications' }).click();
  // A one-line announcement is its own title and body.
  await expect(page.getByRole('region', { name: 'Notifications panel' })).toContainText('The east district is dry until noon.: The east district is dry until noon.');
});
