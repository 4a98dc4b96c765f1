// The admin panel inside the dashboard: an administrator archives ideas that then leave Explore,
// pins and deletes an announcement, warns a person who sees the warning, bans a person whose open
// window is signed out at once and whose next sign-in is refused, and deletes a person whose idea
// page still opens afterwards.
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { grantAdmin } from '../adminRights';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';

// A domain no other journey filters on: journeys share one server.
const DOMAIN = 'Education & Learning';

async function publish(request: APIRequestContext, owner: SignedIn, title: string): Promise<string> {
  const idea = { title, overview: `${title}: an idea for the admin panel journey.`, skillsRequired: [DOMAIN], joinability: 'open', isConfidential: false };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

async function pageAs(browser: Browser, who: SignedIn): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await signInPage(page, who);
  return page;
}

/** Explore reads its ideas once when opened: a fresh load shows what the server holds now. */
async function openExplore(page: Page) {
  await page.goto('/#/');
  await page.reload();
  await page.getByRole('button', { name: 'Filters', exact: true }).click();
  await page.getByLabel('Domain').selectOption(DOMAIN);
}

/** Scrolls a virtualised list until `target` is drawn (only rows in view are). */
async function scrollTo(page: Page, list: string, target: ReturnType<Page['getByRole']>) {
  const rows = page.getByRole('table', { name: list }).getByTestId('virtual-rows');
  for (let step = 0; step < 200 && (await target.count()) === 0; step += 1) {
    await rows.evaluate((element) => element.scrollBy(0, 400));
  }
  await expect(target).toBeVisible();
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true });

test('an administrator manages ideas, announcements and people from the admin panel', async ({ page, browser, request, server, consoleErrors }) => {
  // The banned person's window: its listeners are refused and its session answers 401 once the
  // ban ends it; its sign-in is refused with 403.
  test.setTimeout(120_000);
  consoleErrors.allow(/Missing or insufficient permissions|permission-denied|status of 401|status of 403|suspended/);
  const tag = `Walrus${Date.now()}`;
  const admin = await signUpOverApi(request, 'Ada Admin', 'ic');
  const olive = await signUpOverApi(request, `Olive ${tag}`, 'ic');
  const bo = await signUpOverApi(request, `Bo ${tag}`, 'executor');
  const zed = await signUpOverApi(request, `Zed ${tag}`, 'ic');
  await publish(request, olive, `${tag} Abacus`);
  await publish(request, olive, `${tag} Blackboard`);
  const zedsIdea = await publish(request, zed, `${tag} Chalk`);
  await grantAdmin(server, request, admin);

  const watcher = await pageAs(browser, olive);
  await openExplore(watcher);
  await expect(watcher.getByRole('article').filter({ hasText: tag })).toHaveCount(3);

  // Idea management: select two, archive them at once.
  await signInPage(page, admin);
  await page.goto('/#/?tab=admin');
  await expect(page.getByRole('heading', { name: 'Admin Panel' })).toBeVisible();
  for (const title of ['Abacus', 'Blackboard']) {
    const box = page.getByRole('checkbox', { name: `Select ${tag} ${title}` });
    await scrollTo(page, 'Ideas', box);
    await box.check();
  }
  await expect(page.getByTestId('selection-bar')).toContainText('2 selected');
  await page.getByRole('button', { name: '📦 Archive Selected' }).click();
  await expect(toast(page, 'Archived 2 idea(s).')).toBeVisible();
  await expect(page.getByRole('checkbox', { name: `Select ${tag} Abacus` })).toHaveCount(0);
  await page.getByRole('button', { name: 'Archived', exact: true }).click();
  await scrollTo(page, 'Ideas', page.getByRole('checkbox', { name: `Select ${tag} Blackboard` }));
  await openExplore(watcher);
  await expect(watcher.getByRole('article').filter({ hasText: tag })).toHaveCount(1);
  await expect(watcher.getByRole('article').filter({ hasText: `${tag} Chalk` })).toBeVisible();

  // Announcements: pin, then delete.
  await call(request, admin, 'createAnnouncement', {
    title: `${tag} Maintenance`,
    message: 'The city closes at noon.\nBack by one.',
    priority: 'important',
    createdBy: admin.uid,
    isPinned: false,
    targetAudience: 'all',
    link: '/?tab=city-chat',
  });
  await page.getByRole('tab', { name: '📢 Announcements' }).click();
  const card = page.getByTestId('admin-announcement').filter({ hasText: `${tag} Maintenance` });
  await expect(card).toContainText('IMPORTANT');
  await expect(card).toContainText('All Users');
  await card.getByRole('button', { name: 'Pin', exact: true }).click();
  await expect(card).toContainText('📌 PINNED');
  await card.getByRole('button', { name: 'Delete' }).click();
  await expect(toast(page, 'Announcement deleted.')).toBeVisible();
  await expect(card).toHaveCount(0);

  // Idea health lists every idea with its class.
  await page.getByRole('tab', { name: '💚 Idea Health' }).click();
  await expect(page.getByRole('button', { name: /^All \(\d+\)$/ })).toBeVisible();

  // People: warn Bo, who sees the warning.
  // Bo's own profile: a page only a signed-in person sees.
  const boPage = await pageAs(browser, bo);
  await boPage.goto('/#/profile');
  await page.getByRole('tab', { name: '👥 User Management' }).click();
  await page.getByPlaceholder('Search by name or email...').fill(tag);
  const boRow = page.getByTestId('user-row').filter({ hasText: `Bo ${tag}` });
  await boRow.getByRole('button', { name: 'Warn' }).click();
  await page.getByLabel(`Enter warning message for Bo ${tag}:`).fill('Please keep the city chat friendly.');
  await page.getByRole('button', { name: 'OK' }).click();
  await expect(toast(page, `Warning sent to Bo ${tag}.`)).toBeVisible();
  await expect(boRow).toContainText('warned');
  await boPage.getByRole('button', { name: 'Notifications' }).click();
  await expect(boPage.getByRole('region', { name: 'Notifications panel' })).toContainText('Please keep the city chat friendly.');

  // Ban Bo: the open window is signed out at once, and signing in again is refused.
  await boRow.getByRole('button', { name: 'Ban' }).click();
  await expect(page.getByText(`Ban Bo ${tag}?`)).toBeVisible();
  await page.getByRole('button', { name: 'OK' }).click();
  await expect(toast(page, `User Bo ${tag} has been banned.`)).toBeVisible();
  await expect(boRow).toContainText('banned');
  await expect(boPage).toHaveURL(/#\/login/);
  await boPage.getByPlaceholder('Email address').fill(bo.email);
  await boPage.getByPlaceholder('Password').fill('correct horse');
  await boPage.getByRole('button', { name: 'Sign In', exact: true }).click();
  await expect(boPage.getByRole('alert')).toHaveText('This account has been suspended. Please contact an administrator.');

  // Delete Zed after two questions; Zed's idea still opens and shows.
  const zedRow = page.getByTestId('user-row').filter({ hasText: `Zed ${tag}` });
  await zedRow.getByRole('button', { name: 'Delete' }).click();
  await expect(page.getByText(`Permanently delete user Zed ${tag}? This action cannot be undone.`)).toBeVisible();
  await page.getByRole('button', { name: 'OK' }).click();
  await expect(page.getByText('Are you absolutely sure? This will permanently delete the user account.')).toBeVisible();
  await page.getByRole('button', { name: 'OK' }).click();
  await expect(toast(page, `User Zed ${tag} has been deleted.`)).toBeVisible();
  await expect(zedRow).toHaveCount(0);

  await watcher.goto(`/#/idea/${zedsIdea}`);
  await expect(watcher.getByRole('heading', { name: `${tag} Chalk` })).toBeVisible();
  await openExplore(watcher);
  await expect(watcher.getByRole('article').filter({ hasText: `${tag} Chalk` })).toBeVisible();
  await page.getByRole('tab', { name: 'Idea Management' }).click();
  await page.getByRole('button', { name: 'Active', exact: true }).click();
  await scrollTo(page, 'Ideas', page.getByRole('checkbox', { name: `Select ${tag} Chalk` }));
});
