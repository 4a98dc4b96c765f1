import { expect, test } from '../fixtures';
import { call, signUpInBrowser, signUpOverApi, uniqueEmail } from '../people';

test.describe('accounts in the browser', () => {
  test('sign up, choose a role, keep the session across a reload, sign out and back in', async ({ page, consoleErrors }) => {
    // The wrong password below is refused on purpose.
    consoleErrors.allow(/status of 401 \(Unauthorized\)|The e-mail address or password is incorrect/);
    const email = uniqueEmail('ada');
    await signUpInBrowser(page, 'Ada Builder', email, 'secret-pass');

    await expect(page).toHaveURL(/#\/$/);
    // A new account has no role yet, so a guarded page sends it to the role choice.
    await page.goto('/#/profile');
    await expect(page).toHaveURL(/#\/select-role$/);
    await page.getByRole('button', { name: /Join as an Idea Contributor/ }).click();
    await expect(page).toHaveURL(/#\/$/);

    await page.goto('/#/profile');
    await expect(page.getByLabel('Display Name')).toHaveValue('Ada Builder');

    await page.reload();
    await expect(page.getByLabel('Display Name')).toHaveValue('Ada Builder');

    await page.getByRole('button', { name: 'Logout' }).click();
    // Signing out ends the session on the server first, then shows the sign-in view.
    await expect(page).toHaveURL(/#\/login/);
    await page.goto('/#/profile');
    await expect(page).toHaveURL(/#\/login/);

    await page.getByPlaceholder('Email address').fill(email);
    await page.getByPlaceholder('Password').fill('wrong-pass');
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    await expect(page.getByText('Invalid email or password. Please double-check and try again.')).toBeVisible();

    await page.getByPlaceholder('Password').fill('secret-pass');
    await page.getByRole('button', { name: 'Sign In', exact: true }).click();
    // Signed in once the header offers the signed-in controls.
    await expect(page.getByRole('button', { name: 'Notifications' })).toBeVisible();
    await page.goto('/#/profile');
    await expect(page.getByLabel('Display Name')).toHaveValue('Ada Builder');
  });

  test('an executor is sent to onboarding until it is done; a signed-in user never sees the sign-in page', async ({ page }) => {
    await signUpInBrowser(page, 'Eve Executor', uniqueEmail('eve'), 'secret-pass');
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/select-role');
    await page.getByRole('button', { name: /Join as an Executor/ }).click();
    await expect(page).toHaveURL(/#\/executor-onboarding$/);
    // Profiles stay open to an executor still onboarding; other guarded rooms do not.
    await page.goto('/#/calm-room');
    await expect(page).toHaveURL(/#\/executor-onboarding$/);
    await page.goto('/#/profile');
    await expect(page.getByLabel('Display Name')).toHaveValue('Eve Executor');
    await page.goto('/#/login');
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/no/such/page');
    await expect(page).toHaveURL(/#\/$/);
  });

  test('a guest is never asked for a role; the theme survives a reload', async ({ page }) => {
    await page.goto('/#/login');
    await page.getByRole('button', { name: 'Continue as Guest' }).click();
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/profile');
    await expect(page.getByLabel('Display Name')).toHaveValue(/^Guest-/);
    await expect(page).not.toHaveURL(/select-role/);

    const dark = () => page.evaluate(() => document.documentElement.classList.contains('dark'));
    const before = await dark();
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await expect.poll(dark).toBe(!before);
    await page.reload();
    await expect(page.getByRole('button', { name: 'Toggle theme' })).toBeVisible();
    expect(await dark()).toBe(!before);
  });

  test('a guest reaches sign-in and sign-up and turns into an account', async ({ page, consoleErrors }) => {
    // Known gap: the guest's own listeners are listened again as the new account for the moment
    // before the views let them go, and the server refuses them.
    consoleErrors.allow(/in store -> onSnapshot\(\): Missing or insufficient permissions|StoreError: Missing or insufficient permissions/);
    await page.goto('/#/login');
    await page.getByRole('button', { name: 'Continue as Guest' }).click();
    await expect(page).toHaveURL(/#\/$/);

    // Signed in as a guest, the sign-in and sign-up views still open.
    await page.goto('/#/login');
    await expect(page.getByRole('button', { name: 'Sign In', exact: true })).toBeVisible();
    await page.getByRole('link', { name: 'Sign up' }).click();
    await expect(page).toHaveURL(/#\/signup$/);
    await page.getByPlaceholder('Your Name').fill('Gwen Guest');
    await page.getByPlaceholder('Email address').fill(uniqueEmail('gwen'));
    await page.getByPlaceholder('Password (min. 6 characters)').fill('secret-pass');
    await page.getByPlaceholder('Confirm Password').fill('secret-pass');
    await page.getByRole('button', { name: 'Sign Up' }).click();
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/select-role');
    await page.getByRole('button', { name: /Join as an Idea Contributor/ }).click();
    // The role is saved before the view moves on; a profile opened earlier still sends to the role choice.
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/profile');
    await expect(page.getByLabel('Display Name')).toHaveValue('Gwen Guest');
  });

  test('guesses at an account hold back every browser but the one that signed in to it before', async ({ page, browser, request, server, consoleErrors }) => {
    consoleErrors.allow(/status of 429 \(Too Many Requests\)|temporarily disabled/);
    const email = uniqueEmail('olive');
    await signUpInBrowser(page, 'Olive Owner', email, 'secret-pass');
    await expect(page).toHaveURL(/#\/$/);
    for (let i = 0; i < 5; i += 1) {
      const guess = await request.post('/v1/auth/signIn', { data: { email, password: `guess-${i}` } });
      expect(guess.status()).toBe(401);
    }
    const signIn = async (where: typeof page) => {
      await where.goto('/#/login');
      await where.getByPlaceholder('Email address').fill(email);
      await where.getByPlaceholder('Password').fill('secret-pass');
      await where.getByRole('button', { name: 'Sign In', exact: true }).click();
    };

    const otherContext = await browser.newContext({ baseURL: server.origin });
    try {
      const other = await otherContext.newPage();
      await signIn(other);
      await expect(other.getByText(/temporarily disabled due to many failed login attempts/)).toBeVisible();
    } finally {
      await otherContext.close();
    }

    await page.goto('/#/profile');
    await page.getByRole('button', { name: /Join as an Idea Contributor/ }).click();
    // The role choice moves to the dashboard once the role is saved; going on sooner lands there.
    await expect(page).toHaveURL(/#\/$/);
    await page.goto('/#/profile');
    await page.getByRole('button', { name: 'Logout' }).click();
    await expect(page).toHaveURL(/#\/login/);
    await signIn(page);
    await expect(page.getByRole('button', { name: 'Notifications' })).toBeVisible();
  });

  test('a reset for an unknown address says so; a known one writes the e-mail to the outbox', async ({ page, request, server, consoleErrors }) => {
    consoleErrors.allow(/status of 400 \(Bad Request\)|There is no account with this e-mail address/);
    await page.goto('/#/login');
    await page.getByRole('button', { name: 'Forgot your password?' }).click();
    await page.getByPlaceholder('Your email address').fill(uniqueEmail('nobody'));
    await page.getByRole('button', { name: 'Send Reset Link' }).click();
    await expect(page.getByText('No account found with this email address.')).toBeVisible();

    const known = uniqueEmail('known');
    const answer = await request.post('/v1/auth/signUp', {
      data: { email: known, password: 'secret-pass', displayName: 'Known Person' },
    });
    expect(answer.ok()).toBe(true);
    await page.getByPlaceholder('Your email address').fill(known);
    await page.getByRole('button', { name: 'Send Reset Link' }).click();
    await expect(
      page.getByText('Password reset link sent! Please check your email inbox (and spam folder).'),
    ).toBeVisible();
    expect(server.log()).toContain('outbox');
  });

  test("another person's server-side write reaches the bell without a reload", async ({ page, request }) => {
    await signUpInBrowser(page, 'Grace Invitee', uniqueEmail('grace'), 'secret-pass');
    await expect(page).toHaveURL(/#\/$/);
    const uid = await page.evaluate(() => {
      const stored = localStorage.getItem('quillmere_session');
      return stored === null ? '' : (JSON.parse(stored) as { user: { uid: string } }).user.uid;
    });
    expect(uid).not.toBe('');
    await page.goto('/#/');
    await expect(page.getByRole('button', { name: 'Notifications' })).toBeVisible();
    await expect(page.getByTestId('unread-badge')).toHaveCount(0);

    const owner = await signUpOverApi(request, 'Olive Owner');
    const published = (await call(request, owner, 'publishIdea', {
      idea: {
        title: 'Solar Kiosk',
        overview: 'Kiosks that charge phones from the sun.',
        icUserId: owner.uid,
        skillsRequired: ['Energy & Sustainability'],
        progressStage: 'Initial Team Building',
        progressPercentage: 5,
      },
      idempotencyKey: `e2e-${Date.now()}`,
    })) as { id: string };
    const sentAt = Date.now();
    await call(request, owner, 'inviteToIdea', {
      ideaId: published.id,
      inviteeId: uid,
      inviterId: owner.uid,
      message: 'Come build',
    });

    await expect(page.getByTestId('unread-badge')).toHaveText('1');
    test.info().annotations.push({ type: 'live latency', description: `${Date.now() - sentAt} ms` });
    await page.getByRole('button', { name: 'Notifications' }).click();
    await expect(page.getByText('Olive Owner invited you to join "Solar Kiosk": "Come build"')).toBeVisible();
    await page.getByRole('button', { name: 'Mark all as read' }).click();
    await expect(page.getByTestId('unread-badge')).toHaveCount(0);
  });
});
