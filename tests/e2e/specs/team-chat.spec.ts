// The team chat with two members of one idea in their own windows: "is typing" shown and
// cleared, a mention that rings the other member's bell, a reply, a pin both see, and an image
// and a PDF attached through the file store and opened by the other member.
import { readFile } from 'node:fs/promises';
import { expect, test } from '../fixtures';
import { signUpOverApi } from '../people';
import { executorOn, openWorkshop, publish, windowOf } from '../workshopTeam';

// A 1x1 PNG.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');
const PDF = Buffer.from('%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n');

test('two members talk: typing, a mention on the bell, a reply, a pin and two files', async ({ browser, request, server }) => {
  const owner = await signUpOverApi(request, 'Orin Owner', 'ic');
  const ideaId = await publish(request, owner, 'Harbour Chat Line');
  const member = await executorOn(request, 'Cleo Chatter', ideaId);
  const ownerWindow = await windowOf(browser, server, owner);
  const memberWindow = await windowOf(browser, server, member);
  try {
    const [ownerPage, memberPage] = [ownerWindow.page, memberWindow.page];
    for (const page of [ownerPage, memberPage]) {
      await openWorkshop(page, ideaId);
      await page.getByRole('tab', { name: /Chat/ }).click();
      await expect(page.getByText('The city is quiet. Start the first useful thread.')).toBeVisible();
    }
    // The member's joining already rang once.
    const bell = ownerPage.getByTestId('unread-badge');
    await expect(bell).toHaveText('1');

    // Typing shows on the other side and clears three seconds after the last key.
    await memberPage.getByLabel('Message', { exact: true }).pressSequentially('Ready for review @Orin');
    await expect(ownerPage.getByText('Cleo Chatter is typing...')).toBeVisible();
    await memberPage.getByRole('button', { name: 'Send' }).click();
    await expect(ownerPage.getByText('Ready for review')).toBeVisible();
    await expect(ownerPage.getByRole('link', { name: '@Orin Owner' })).toBeVisible();
    await expect(bell).toHaveText('2');
    await ownerPage.getByLabel('Message', { exact: true }).fill('x');
    await ownerPage.getByLabel('Message', { exact: true }).fill('');
    await expect(memberPage.getByText('Orin Owner is typing...')).toBeVisible();
    await expect(memberPage.getByText('Orin Owner is typing...')).toHaveCount(0, { timeout: 10_000 });

    // A reply quotes the message it answers.
    await ownerPage.getByRole('button', { name: 'Reply to this message' }).first().click();
    await expect(ownerPage.getByText(/^Replying to Cleo Chatter:/)).toBeVisible();
    await ownerPage.getByLabel('Message', { exact: true }).fill('Looking at it now');
    await ownerPage.getByLabel('Message', { exact: true }).press('Enter');
    await expect(memberPage.getByText('Looking at it now')).toBeVisible();
    await expect(memberPage.locator('blockquote', { hasText: 'Replying to Cleo Chatter' })).toBeVisible();

    // An emoji goes in at the caret; a Markdown link and a bare address become links.
    const composer = memberPage.getByLabel('Message', { exact: true });
    await composer.fill('Shipped the [roadmap](www.roadmap.example) draft, notes at https://notes.example/1');
    await composer.press('Home');
    await memberPage.getByRole('button', { name: 'Add emoji' }).click();
    await memberPage.getByRole('button', { name: '🚀' }).click();
    await expect(memberPage.getByText('Tip: You can also type emojis directly')).toHaveCount(0);
    await expect(composer).toHaveValue(/^🚀Shipped the/);
    await composer.press('Enter');
    await expect(ownerPage.getByRole('link', { name: 'roadmap', exact: true })).toHaveAttribute('href', 'https://www.roadmap.example');
    await expect(ownerPage.getByRole('link', { name: 'https://notes.example/1' })).toHaveAttribute('target', '_blank');

    // The owner pins; both see the banner.
    await ownerPage.getByRole('button', { name: 'Pin this message' }).first().click();
    for (const page of [ownerPage, memberPage]) await expect(page.getByText('PINNED:')).toBeVisible();
    await expect(memberPage.getByRole('button', { name: /PINNED: Ready for review/ })).toBeVisible();

    // An image and a PDF go through the file store; the owner sees the one and downloads the other.
    for (const file of [
      { name: 'floor-plan.png', mimeType: 'image/png', buffer: PNG },
      { name: 'budget.pdf', mimeType: 'application/pdf', buffer: PDF },
    ]) {
      await memberPage.getByLabel('Attach file').setInputFiles(file);
      await expect(memberPage.getByRole('button', { name: 'Remove attachment' })).toBeVisible();
      await memberPage.getByRole('button', { name: 'Send' }).click();
      await expect(memberPage.getByRole('button', { name: 'Remove attachment' })).toHaveCount(0);
    }
    const image = ownerPage.getByRole('img', { name: 'floor-plan.png' });
    await expect(image).toBeVisible();
    await expect(image).toHaveAttribute('src', /^blob:/);
    expect(await image.evaluate((element: HTMLImageElement) => element.naturalWidth)).toBe(1);
    const download = ownerPage.waitForEvent('download');
    await ownerPage.getByRole('button', { name: 'Download' }).click();
    const saved = await download;
    expect(saved.suggestedFilename()).toBe('budget.pdf');
    expect(await readFile(await saved.path())).toEqual(PDF);
  } finally {
    await ownerWindow.context.close();
    await memberWindow.context.close();
  }
});
