import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { currentAuthToken } from '../store/authToken';
import { setAuthTokenProvider } from '../store';
import { AuthError } from './AuthError';
import { AuthClient, type AuthUser } from './authClient';
import { GOOGLE_SIGN_IN_MESSAGE, POPUP_POLL_MS } from './googlePopup';
import { SESSION_STORAGE_KEY } from './session';

const ORIGIN = 'http://backend.test';
const HOUR = 60 * 60 * 1000;

const ada: AuthUser = { uid: 'u-ada', email: 'ada@example.org', displayName: 'Ada', isAnonymous: false, providerId: 'password' };

function signedIn(token: string, user: AuthUser = ada, life = HOUR) {
  return { session: { token, expiresAt: Date.now() + life }, user };
}

function json(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
}

function failure(code: string, message: string, status: number): Response {
  return json({ error: { code, message } }, status);
}

type Route = (body: unknown, init: RequestInit) => Response | Promise<Response>;
type FetchMock = Mock<typeof fetch>;

/** Answers /v1/auth/<path> from the table; every call is recorded. */
function serve(routes: Record<string, Route>): FetchMock {
  const mock = vi.fn<typeof fetch>(async (input, init = {}) => {
    const path = String(input).replace(`${ORIGIN}/v1/auth/`, '');
    const route = routes[path];
    if (route === undefined) throw new Error(`unexpected request to ${String(input)}`);
    return route(JSON.parse(String(init.body)), init);
  });
  vi.stubGlobal('fetch', mock);
  return mock;
}

function callsTo(mock: FetchMock, path: string) {
  return mock.mock.calls
    .filter(([url]) => String(url) === `${ORIGIN}/v1/auth/${path}`)
    .map(([, init = {}]) => ({ body: JSON.parse(String(init.body)) as unknown, auth: new Headers(init.headers).get('Authorization') }));
}

function newClient(): AuthClient {
  return new AuthClient({ origin: () => ORIGIN, storage: localStorage });
}

/** The first state report of a client, after it has checked its stored session. */
function firstReport(client: AuthClient): Promise<AuthUser | null> {
  return new Promise((resolve) => {
    const stop = client.onAuthStateChanged((user) => {
      stop();
      resolve(user);
    });
  });
}

function storedToken(): string | undefined {
  const text = localStorage.getItem(SESSION_STORAGE_KEY);
  return text === null ? undefined : (JSON.parse(text) as { session: { token: string } }).session.token;
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.useRealTimers();
  setAuthTokenProvider(null);
});

describe('AuthClient sessions', () => {
  it('keeps the session across a restart and confirms it with the server before the first report', async () => {
    const fetchMock = serve({ signIn: () => json(signedIn('tok-1')), session: () => json(signedIn('tok-2')) });
    const first = newClient();
    expect(await first.signInWithEmailAndPassword('ada@example.org', 'secret1')).toEqual({ user: ada });
    expect(callsTo(fetchMock, 'signIn')[0].body).toEqual({ email: 'ada@example.org', password: 'secret1' });
    expect(storedToken()).toBe('tok-1');

    const restarted = newClient();
    expect(await firstReport(restarted)).toEqual(ada);
    expect(callsTo(fetchMock, 'session')).toEqual([{ body: {}, auth: 'Bearer tok-1' }]);
    expect(storedToken()).toBe('tok-2');
  });

  it('sends back the device token of the last sign-in to the same address, and only to it', async () => {
    const fetchMock = serve({
      signUp: () => json({ ...signedIn('tok-1'), device: 'dev-ada' }),
      signIn: () => json(signedIn('tok-2')),
    });
    const client = newClient();
    await client.createUserWithEmailAndPassword('Ada@Example.org', 'secret1', 'Ada');
    await client.signInWithEmailAndPassword(' ada@example.org', 'secret1');
    await client.signInWithEmailAndPassword('bob@example.org', 'secret1');
    expect(callsTo(fetchMock, 'signIn').map((call) => call.body)).toEqual([
      { email: ' ada@example.org', password: 'secret1', device: 'dev-ada' },
      { email: 'bob@example.org', password: 'secret1' },
    ]);
  });

  it('signs out at start-up when the server refuses the stored session', async () => {
    localStorage.setItem(SESSION_STORAGE_KEY, JSON.stringify({ ...signedIn('old'), issuedAt: Date.now() }));
    serve({ session: () => failure('auth/user-token-expired', 'Session expired', 401) });
    const client = newClient();
    expect(await firstReport(client)).toBeNull();
    expect(localStorage.getItem(SESSION_STORAGE_KEY)).toBeNull();
  });

  it.each<[string, Route]>([
    ['the server cannot be reached', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['the server fails', () => failure('internal', 'boom', 500)],
  ])('keeps the stored user when %s at start-up', async (_, route) => {
    localStorage.setItem(SESSION_STORAGE_KEY, JSON.stringify({ ...signedIn('tok-1'), issuedAt: Date.now() }));
    serve({ session: route });
    expect(await firstReport(newClient())).toEqual(ada);
    expect(storedToken()).toBe('tok-1');
  });

  it('reports null at once without a stored session, then every sign-in and sign-out', async () => {
    const fetchMock = serve({ signInAnonymously: () => json(signedIn('guest-tok')), signOut: () => json({}) });
    const client = newClient();
    const reports: (string | null)[] = [];
    client.onAuthStateChanged((user) => reports.push(user?.uid ?? null));
    await client.start();
    await Promise.resolve();
    await client.signInAnonymously();
    await client.signOut();
    expect(reports).toEqual([null, 'u-ada', null]);
    expect(callsTo(fetchMock, 'signOut')).toEqual([{ body: {}, auth: 'Bearer guest-tok' }]);
    expect(localStorage.getItem(SESSION_STORAGE_KEY)).toBeNull();
  });

  it('signs out locally even when the server cannot be reached', async () => {
    serve({ signIn: () => json(signedIn('tok-1')), signOut: () => Promise.reject(new TypeError('offline')) });
    const client = newClient();
    await client.signInWithEmailAndPassword('ada@example.org', 'secret1');
    await client.signOut();
    expect(client.currentUser).toBeNull();
    expect(localStorage.getItem(SESSION_STORAGE_KEY)).toBeNull();
  });

  it('follows a sign-in or sign-out made in another window', async () => {
    serve({});
    const client = newClient();
    const reports: (string | null)[] = [];
    client.onAuthStateChanged((user) => reports.push(user?.uid ?? null));
    await client.start();
    await Promise.resolve();
    const fromOtherWindow = (value: string | null) => {
      if (value === null) localStorage.removeItem(SESSION_STORAGE_KEY);
      else localStorage.setItem(SESSION_STORAGE_KEY, value);
      window.dispatchEvent(new StorageEvent('storage', { key: SESSION_STORAGE_KEY, storageArea: localStorage }));
    };
    fromOtherWindow(JSON.stringify({ ...signedIn('tok-w2'), issuedAt: Date.now() }));
    expect(client.token()).toBe('tok-w2');
    fromOtherWindow(null);
    expect(reports).toEqual([null, 'u-ada', null]);
  });

  it('gives the store its bearer token once installed', async () => {
    serve({ signIn: () => json(signedIn('tok-1')) });
    const client = newClient();
    client.installTokenProvider();
    expect(await currentAuthToken()).toBeNull();
    await client.signInWithEmailAndPassword('ada@example.org', 'secret1');
    expect(await currentAuthToken()).toBe('tok-1');
  });

  it('renews the session once past half its life, and signs out when the renewal is refused', async () => {
    vi.useFakeTimers();
    let renewals = 0;
    const fetchMock = serve({
      signIn: () => json(signedIn('tok-1', ada, 2 * HOUR)),
      session: () => (++renewals === 1 ? json(signedIn('tok-2', ada, 2 * HOUR)) : failure('auth/user-token-expired', 'expired', 401)),
    });
    const client = newClient();
    const reports: (string | null)[] = [];
    client.onAuthStateChanged((user) => reports.push(user?.uid ?? null));
    await client.signInWithEmailAndPassword('ada@example.org', 'secret1');

    await vi.advanceTimersByTimeAsync(HOUR - 1000);
    expect(callsTo(fetchMock, 'session')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(callsTo(fetchMock, 'session')).toEqual([{ body: {}, auth: 'Bearer tok-1' }]);
    expect(client.token()).toBe('tok-2');

    await vi.advanceTimersByTimeAsync(HOUR);
    expect(callsTo(fetchMock, 'session')[1].auth).toBe('Bearer tok-2');
    expect(client.currentUser).toBeNull();
    expect(reports.at(-1)).toBeNull();
  });
});

describe('AuthClient errors', () => {
  it.each([
    ['signIn', 'auth/invalid-credential', 401, (c: AuthClient) => c.signInWithEmailAndPassword('a@b.c', 'wrong1')],
    ['signUp', 'auth/email-already-in-use', 400, (c: AuthClient) => c.createUserWithEmailAndPassword('a@b.c', 'secret1', 'A')],
    ['signUp', 'auth/weak-password', 400, (c: AuthClient) => c.createUserWithEmailAndPassword('a@b.c', '123', 'A')],
    ['sendPasswordReset', 'auth/user-not-found', 400, (c: AuthClient) => c.sendPasswordResetEmail('x@b.c')],
    ['signInAnonymously', 'auth/too-many-requests', 429, (c: AuthClient) => c.signInAnonymously()],
  ])('%s raises the server code %s as an AuthError', async (path, code, status, call) => {
    serve({ [path]: () => failure(code, `server says ${code}`, status) });
    const client = newClient();
    const error = await call(client).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(AuthError);
    expect(error).toMatchObject({ code, message: `server says ${code}` });
    expect(client.currentUser).toBeNull();
  });

  it('sends the role with a sign-up only when one is given', async () => {
    const fetchMock = serve({ signUp: () => json(signedIn('tok')) });
    await newClient().createUserWithEmailAndPassword('a@b.c', 'secret1', 'Ann');
    await newClient().createUserWithEmailAndPassword('a@b.c', 'secret1', 'Ann', 'executor');
    expect(callsTo(fetchMock, 'signUp').map((call) => call.body)).toEqual([
      { email: 'a@b.c', password: 'secret1', displayName: 'Ann' },
      { email: 'a@b.c', password: 'secret1', displayName: 'Ann', role: 'executor' },
    ]);
  });

  it('reports an unreachable server as auth/network-request-failed', async () => {
    serve({ signIn: () => Promise.reject(new TypeError('Failed to fetch')) });
    await expect(newClient().signInWithEmailAndPassword('a@b.c', 'secret1')).rejects.toMatchObject({
      code: 'auth/network-request-failed',
    });
  });
});

describe('AuthClient Google pop-up', () => {
  const begin = { authorizeUrl: 'https://accounts.example/authorize?x=1', state: 'st-1', claim: 'cl-1' };
  const google: AuthUser = { ...ada, providerId: 'google' };

  function popupStub() {
    return { closed: false, close: vi.fn() } as unknown as Window & { closed: boolean };
  }

  function post(data: unknown) {
    window.dispatchEvent(new MessageEvent('message', { data }));
  }

  it('rejects with auth/operation-not-allowed when the server has no Google client, opening nothing', async () => {
    serve({ 'google/begin': () => failure('auth/operation-not-allowed', 'Google sign-in is not configured', 403) });
    const open = vi.spyOn(window, 'open');
    await expect(newClient().signInWithGooglePopup()).rejects.toMatchObject({ code: 'auth/operation-not-allowed' });
    expect(open).not.toHaveBeenCalled();
  });

  it('rejects with auth/popup-blocked when the pop-up cannot open', async () => {
    serve({ 'google/begin': () => json(begin) });
    vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(newClient().signInWithGooglePopup()).rejects.toMatchObject({ code: 'auth/popup-blocked' });
  });

  it('redeems the sign-in with its claim once the callback page reports this state', async () => {
    const fetchMock = serve({ 'google/begin': () => json(begin), 'google/finish': () => json(signedIn('g-tok', google)) });
    const open = vi.spyOn(window, 'open').mockReturnValue(popupStub());
    const signingIn = newClient().signInWithGooglePopup();
    await vi.waitFor(() => expect(open).toHaveBeenCalled());
    expect(open.mock.calls[0][0]).toBe(begin.authorizeUrl);

    post({ type: GOOGLE_SIGN_IN_MESSAGE, state: 'another-sign-in' });
    post({ type: 'something-else', state: 'st-1' });
    await Promise.resolve();
    expect(callsTo(fetchMock, 'google/finish')).toEqual([]);

    post({ type: GOOGLE_SIGN_IN_MESSAGE, state: 'st-1' });
    expect(await signingIn).toEqual({ user: google });
    expect(callsTo(fetchMock, 'google/finish')).toEqual([{ body: { state: 'st-1', claim: 'cl-1' }, auth: null }]);
    expect(storedToken()).toBe('g-tok');
  });

  it('rejects with auth/popup-closed-by-user when the pop-up closes without completing', async () => {
    vi.useFakeTimers();
    serve({
      'google/begin': () => json(begin),
      'google/finish': () => failure('auth/popup-closed-by-user', 'not completed', 400),
    });
    const popup = popupStub();
    const open = vi.spyOn(window, 'open').mockReturnValue(popup);
    const signingIn = newClient().signInWithGooglePopup();
    const outcome = signingIn.catch((caught: unknown) => caught);
    await vi.waitFor(() => expect(open).toHaveBeenCalled());
    popup.closed = true;
    await vi.advanceTimersByTimeAsync(POPUP_POLL_MS);
    const error = await outcome;
    expect(error).toBeInstanceOf(AuthError);
    expect(error).toMatchObject({ code: 'auth/popup-closed-by-user' });
  });

  it('still completes when the pop-up closed just after the callback page finished', async () => {
    vi.useFakeTimers();
    serve({ 'google/begin': () => json(begin), 'google/finish': () => json(signedIn('g-tok', google)) });
    const popup = popupStub();
    const open = vi.spyOn(window, 'open').mockReturnValue(popup);
    const signingIn = newClient().signInWithGooglePopup();
    await vi.waitFor(() => expect(open).toHaveBeenCalled());
    popup.closed = true;
    await vi.advanceTimersByTimeAsync(POPUP_POLL_MS);
    expect(await signingIn).toEqual({ user: google });
  });
});
