// System notifications in a browser: turning them on in the notifications panel subscribes this
// browser with the server's key and stores the subscription on the person's profile; a push
// message reaching the background worker shows the notification, whose click opens the idea;
// signing out removes the subscription. Headless Chromium has no route to a real push service, so
// the page's push manager hands out a subscription made here (a real P-256 key and auth secret),
// and the push message is delivered to the worker through the browser's debugging protocol.
import type { APIRequestContext, BrowserContext, CDPSession, Page } from '@playwright/test';
import { createECDH, randomBytes } from 'node:crypto';
import { expect, test } from '../fixtures';
import { call, signInPage, signUpOverApi, type SignedIn } from '../people';

interface FakeSubscription {
  endpoint: string;
  p256dh: string;
  auth: string;
}

function deviceSubscription(name: string): FakeSubscription {
  const device = createECDH('prime256v1');
  device.generateKeys();
  return {
    endpoint: `https://push.example.org/send/${name}-${Date.now()}`,
    p256dh: device.getPublicKey().toString('base64url'),
    auth: randomBytes(16).toString('base64url'),
  };
}

/** Runs in the page before its scripts: a push manager that subscribes without a push service. */
function installFakePushManager(fake: FakeSubscription): void {
  const KEY = 'e2e-push-subscribed';
  const subscription = () => ({
    endpoint: fake.endpoint,
    expirationTime: null,
    options: { userVisibleOnly: true, applicationServerKey: null },
    toJSON: () => ({ endpoint: fake.endpoint, expirationTime: null, keys: { p256dh: fake.p256dh, auth: fake.auth } }),
    unsubscribe: () => {
      localStorage.removeItem(KEY);
      return Promise.resolve(true);
    },
  });
  PushManager.prototype.subscribe = function () {
    localStorage.setItem(KEY, '1');
    return Promise.resolve(subscription() as unknown as PushSubscription);
  };
  PushManager.prototype.getSubscription = function () {
    return Promise.resolve((localStorage.getItem(KEY) ? subscription() : null) as unknown as PushSubscription | null);
  };
}

async function publishIdea(request: APIRequestContext, owner: SignedIn, title: string): Promise<string> {
  const idea = {
    title,
    overview: `${title}: an idea published for a browser journey.`,
    icUserId: owner.uid,
    skillsRequired: ['Tech'],
    joinability: 'open',
    progressStage: 'Initial Team Building',
  };
  return ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
}

/** A debugging session that sees the page's worker registration, and that registration's id. */
async function workerRegistration(context: BrowserContext, page: Page): Promise<{ cdp: CDPSession; registrationId: string }> {
  const cdp = await context.newCDPSession(page);
  const found = new Promise<string>((resolve) => {
    cdp.on('ServiceWorker.workerRegistrationUpdated', ({ registrations }) => {
      const ours = registrations.find((registration) => !registration.isDeleted);
      if (ours) resolve(ours.registrationId);
    });
  });
  await cdp.send('ServiceWorker.enable');
  return { cdp, registrationId: await found };
}

test('turning system notifications on stores the subscription, a push opens the idea, signing out removes it', async ({
  page,
  context,
  request,
  server,
}) => {
  await context.grantPermissions(['notifications'], { origin: server.origin });
  const ann = await signUpOverApi(request, 'Ann Pusher');
  const title = 'Rooftop Rain Gardens';
  const ideaId = await publishIdea(request, ann, title);
  const device = deviceSubscription('ann');
  await signInPage(page, ann);
  await page.addInitScript(installFakePushManager, device);
  await page.goto('/');
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));

  // Asked only when the person turns them on in the notifications panel.
  await page.getByRole('button', { name: 'Notifications' }).click();
  const toggle = page.getByRole('switch', { name: 'System notifications' });
  await expect(toggle).toHaveAttribute('aria-checked', 'false');
  await toggle.click();
  await expect(toggle).toHaveAttribute('aria-checked', 'true');
  expect(await call(request, ann, 'getPushSettings', { userId: ann.uid })).toMatchObject({ subscribed: true, enabled: true });
  // The stored subscription is this browser's: removing another endpoint leaves it.
  await call(request, ann, 'removePushSubscription', { userId: ann.uid, endpoint: 'https://push.example.org/other' });
  expect(await call(request, ann, 'getPushSettings', { userId: ann.uid })).toMatchObject({ subscribed: true });

  // A mention's push message, as the server sends it, reaches the worker.
  const message = {
    notification: { title: '💬 You Were Mentioned', body: 'Someone mentioned you', tag: 'mention' },
    data: { notificationId: ann.uid, type: 'mention', link: `/idea/${ideaId}`, ideaId },
  };
  const { cdp, registrationId } = await workerRegistration(context, page);
  await cdp.send('ServiceWorker.deliverPushMessage', {
    origin: server.origin,
    registrationId,
    data: JSON.stringify(message),
  });
  const shown = () =>
    page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const notifications = await registration.getNotifications();
      return notifications.map(({ title, body, tag, data }) => ({ title, body, tag, url: (data as { url: string }).url }));
    });
  await expect
    .poll(shown)
    .toEqual([{ title: '💬 You Were Mentioned', body: 'Someone mentioned you', tag: 'mention', url: `/idea/${ideaId}` }]);

  // The click opens the idea in a new window (no window shows it yet). Headless Chromium cannot
  // click a system notification, and a worker may open windows only in answer to such a click, so
  // the worker's click handling runs here with its window opening recorded, and the recorded
  // address is then opened as the browser would.
  const [worker] = context.serviceWorkers();
  const target = await worker.evaluate(async () => {
    const scope = self as unknown as {
      registration: ServiceWorkerRegistration;
      clients: { openWindow: (url: string) => Promise<unknown> };
      openNotificationLink: (link: string) => Promise<unknown>;
    };
    let opened = '';
    scope.clients.openWindow = (url: string) => {
      opened = url;
      return Promise.resolve(null);
    };
    const [notification] = await scope.registration.getNotifications();
    notification.close();
    await scope.openNotificationLink((notification.data as { url: string }).url);
    return opened;
  });
  expect(target).toBe(`${server.origin}/#/idea/${ideaId}`);
  const ideaPage = await context.newPage();
  await ideaPage.goto(target);
  await expect(ideaPage.getByRole('heading', { name: title })).toBeVisible();
  await ideaPage.close();

  // Signing out forgets this browser (checked from another session: the page's one ends).
  const signedIn = await request.post('/v1/auth/signIn', { data: { email: ann.email, password: 'correct horse' } });
  const elsewhere = { ...ann, token: ((await signedIn.json()) as SignedIn['answer']).session.token };
  await page.getByRole('button', { name: 'Open user menu' }).click();
  await page.getByRole('menuitem', { name: 'Logout' }).click();
  await expect
    .poll(async () => (await call(request, elsewhere, 'getPushSettings', { userId: ann.uid })) as object)
    .toMatchObject({ subscribed: false });
});
