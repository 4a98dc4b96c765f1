import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { reportError } from '../errorReporting';
import { setRoleOnServer, updateCurrentUserOnServer, updateLastActiveAt } from '../services/profileOperations';
import { getUser } from '../services/userProfiles';
import { Timestamp } from '../store';
import { UserRole, type UserProfile } from '../types/user';
import { AuthProvider, useAuth, type AuthBackend, type AuthContextValue } from './AuthContext';
import { AuthError } from './AuthError';
import type { AuthStateListener, AuthUser } from './authClient';

vi.mock('../errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../services/userProfiles', () => ({ getUser: vi.fn() }));
vi.mock('../services/profileOperations', () => ({
  updateLastActiveAt: vi.fn(),
  updateCurrentUserOnServer: vi.fn(),
  setRoleOnServer: vi.fn(),
}));

const MINUTE = 60_000;
const DAY = 24 * 60 * MINUTE;

const account: AuthUser = { uid: 'u1', email: 'ada@example.org', displayName: 'Ada', isAnonymous: false, providerId: 'password' };

function profile(overrides: Partial<UserProfile> = {}): UserProfile {
  return {
    id: 'u1',
    displayName: 'Ada',
    email: 'ada@example.org',
    level: 1,
    lastActiveAt: Timestamp.fromMillis(Date.now()),
    ...overrides,
  };
}

/** An account client whose state reports the test sends itself. */
function fakeClient() {
  let listener: AuthStateListener | null = null;
  const client = {
    onAuthStateChanged: vi.fn((callback: AuthStateListener) => {
      listener = callback;
      return () => {
        listener = null;
      };
    }),
    signInWithEmailAndPassword: vi.fn(async () => ({ user: account })),
    createUserWithEmailAndPassword: vi.fn(async () => ({ user: account })),
    signInAnonymously: vi.fn(async () => ({ user: account })),
    signInWithGooglePopup: vi.fn(async () => ({ user: account })),
    signOut: vi.fn(async () => listener?.(null)),
    sendPasswordResetEmail: vi.fn(async () => undefined),
  } satisfies AuthBackend;
  const report = async (user: AuthUser | null) => {
    await act(async () => listener?.(user));
  };
  return { client, report };
}

/** Renders the provider and returns a getter for the context's latest value. */
function renderAuth(client: AuthBackend): () => AuthContextValue {
  let latest: AuthContextValue | undefined;
  function Probe() {
    latest = useAuth();
    return null;
  }
  render(
    <AuthProvider client={client}>
      <Probe />
    </AuthProvider>,
  );
  return () => {
    if (latest === undefined) throw new Error('not rendered');
    return latest;
  };
}

/** Signs `account` in with this profile and returns the context getter. */
async function signedInWith(stored: UserProfile) {
  const { client, report } = fakeClient();
  vi.mocked(getUser).mockResolvedValue(stored);
  const auth = renderAuth(client);
  await report(account);
  return { auth, client, report };
}

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(updateLastActiveAt).mockResolvedValue(undefined);
  vi.mocked(updateCurrentUserOnServer).mockImplementation(async (fields) => fields);
});

afterEach(() => vi.useRealTimers());

describe('following the authentication state', () => {
  it.each<[string, boolean, () => UserProfile['lastActiveAt']]>([
    ['a timestamp 4 minutes old', false, () => Timestamp.fromMillis(Date.now() - 4 * MINUTE)],
    ['a timestamp 6 minutes old', true, () => Timestamp.fromMillis(Date.now() - 6 * MINUTE)],
    ['a seconds record 6 minutes old', true, () => ({ seconds: Math.floor((Date.now() - 6 * MINUTE) / 1000), nanoseconds: 0 })],
    ['a text date 4 minutes old', false, () => new Date(Date.now() - 4 * MINUTE).toISOString()],
    ['a text date 6 minutes old', true, () => new Date(Date.now() - 6 * MINUTE).toISOString()],
    ['no lastActiveAt', true, () => undefined],
  ])('with %s, refreshes lastActiveAt: %s', async (_, refreshed, lastActiveAt) => {
    const { auth } = await signedInWith(profile({ lastActiveAt: lastActiveAt() }));
    expect(getUser).toHaveBeenCalledWith('u1');
    expect(auth().currentUser).toMatchObject({ id: 'u1', displayName: 'Ada' });
    expect(auth().loading).toBe(false);
    expect(updateLastActiveAt).toHaveBeenCalledTimes(refreshed ? 1 : 0);
  });

  it('stays loading until the first state is handled, and signed out for a null state', async () => {
    const { client, report } = fakeClient();
    const auth = renderAuth(client);
    expect(auth().loading).toBe(true);
    await report(null);
    expect(auth()).toMatchObject({ loading: false, currentUser: null });
  });

  it('leaves the user unset while the account has no profile yet', async () => {
    const { auth } = await signedInWith(null as unknown as UserProfile);
    expect(auth()).toMatchObject({ loading: false, currentUser: null });
  });

  it('reports a failed refresh of lastActiveAt and keeps the user', async () => {
    const failure = new Error('offline');
    vi.mocked(updateLastActiveAt).mockRejectedValue(failure);
    const { auth } = await signedInWith(profile({ lastActiveAt: undefined }));
    expect(reportError).toHaveBeenCalledWith(failure, {
      component: 'AuthContext',
      function: 'onAuthStateChanged',
      context: { action: 'updateLastActiveAt' },
    });
    expect(auth().currentUser?.id).toBe('u1');
  });

  it('signs out and reports when the profile cannot be read', async () => {
    const { client, report } = fakeClient();
    const failure = new Error('permission-denied');
    vi.mocked(getUser).mockRejectedValue(failure);
    const auth = renderAuth(client);
    await report(account);
    expect(reportError).toHaveBeenCalledWith(failure, { component: 'AuthContext', function: 'onAuthStateChanged' });
    expect(client.signOut).toHaveBeenCalledTimes(1);
    expect(auth()).toMatchObject({ loading: false, currentUser: null });
  });
});

describe("reading the stored account's profile while the session is checked", () => {
  const other: AuthUser = { ...account, uid: 'u2' };

  it.each<[string, AuthUser | null, string[]]>([
    ['the check confirms the stored account: the early read is used', account, ['u1']],
    ['the check reports another account: that one is read', other, ['u1', 'u2']],
    ['the check signs out: the early read is dropped', null, ['u1']],
  ])('%s', async (_, confirmed, reads) => {
    const { client, report } = fakeClient();
    vi.mocked(getUser).mockImplementation(async (uid) => profile({ id: uid }));
    const auth = renderAuth({ ...client, currentUser: account });
    expect(getUser).toHaveBeenCalledWith('u1');
    await report(confirmed);
    expect(vi.mocked(getUser).mock.calls.map(([uid]) => uid)).toEqual(reads);
    expect(auth()).toMatchObject({ loading: false, currentUser: confirmed === null ? null : { id: confirmed.uid } });
  });

  it('reads again when the early read failed, and uses it only once', async () => {
    const { client, report } = fakeClient();
    vi.mocked(getUser)
      .mockRejectedValueOnce(new Error('session renewed'))
      .mockResolvedValueOnce(profile({ displayName: 'Ada again' }))
      .mockResolvedValueOnce(profile({ displayName: 'Ada later' }));
    const auth = renderAuth({ ...client, currentUser: account });
    await report(account);
    expect(auth().currentUser?.displayName).toBe('Ada again');
    expect(client.signOut).not.toHaveBeenCalled();
    await report(account);
    expect(auth().currentUser?.displayName).toBe('Ada later');
    expect(getUser).toHaveBeenCalledTimes(3);
  });
});

describe('periodic activity refresh', () => {
  it('runs every 10 minutes, restarts when the record is replaced, survives a failure and stops at sign-out', async () => {
    vi.useFakeTimers();
    const { auth } = await signedInWith(profile());
    expect(updateLastActiveAt).not.toHaveBeenCalled();

    await act(() => vi.advanceTimersByTimeAsync(5 * MINUTE));
    await act(() => auth().updateCurrentUser({ bio: 'Builder' }));
    await act(() => vi.advanceTimersByTimeAsync(5 * MINUTE));
    expect(updateLastActiveAt).not.toHaveBeenCalled();

    const failure = new Error('offline');
    vi.mocked(updateLastActiveAt).mockRejectedValueOnce(failure);
    await act(() => vi.advanceTimersByTimeAsync(5 * MINUTE));
    expect(updateLastActiveAt).toHaveBeenCalledTimes(1);
    expect(reportError).toHaveBeenCalledWith(failure, { component: 'AuthContext', function: 'periodicLastActiveUpdate' });

    await act(() => vi.advanceTimersByTimeAsync(10 * MINUTE));
    expect(updateLastActiveAt).toHaveBeenCalledTimes(2);

    await act(() => auth().logout());
    await act(() => vi.advanceTimersByTimeAsync(30 * MINUTE));
    expect(updateLastActiveAt).toHaveBeenCalledTimes(2);
  });
});

describe('sign-in operations', () => {
  it('login returns the sign-in result and reports a failed activity refresh without failing', async () => {
    const { client } = fakeClient();
    const failure = new Error('offline');
    vi.mocked(updateLastActiveAt).mockRejectedValue(failure);
    const auth = renderAuth(client);
    await expect(auth().login('ada@example.org', 'secret1')).resolves.toEqual({ user: account });
    expect(client.signInWithEmailAndPassword).toHaveBeenCalledWith('ada@example.org', 'secret1');
    expect(reportError).toHaveBeenCalledWith(failure, {
      component: 'AuthContext',
      function: 'login',
      context: { action: 'updateLastActiveAt' },
    });
  });

  it('login raises the backend error unchanged', async () => {
    const { client } = fakeClient();
    const refused = new AuthError('auth/invalid-credential', 'Wrong e-mail or password', 401);
    client.signInWithEmailAndPassword.mockRejectedValue(refused);
    const auth = renderAuth(client);
    await expect(auth().login('ada@example.org', 'nope')).rejects.toBe(refused);
  });

  it('signup reads back the profile the server wrote', async () => {
    const { client } = fakeClient();
    vi.mocked(getUser).mockResolvedValue(profile({ role: UserRole.Executor }));
    const auth = renderAuth(client);
    await act(() => auth().signup('ada@example.org', 'secret1', 'Ada', UserRole.Executor));
    expect(client.createUserWithEmailAndPassword).toHaveBeenCalledWith('ada@example.org', 'secret1', 'Ada', 'executor');
    expect(auth().currentUser).toMatchObject({ id: 'u1', role: 'executor' });
  });

  it('a guest sign-in loads the guest profile and marks it active', async () => {
    const { client } = fakeClient();
    vi.mocked(getUser).mockResolvedValue(profile({ displayName: 'Guest-u1', isAnonymous: true }));
    const auth = renderAuth(client);
    await act(() => auth().signInAnonymously());
    expect(auth().currentUser).toMatchObject({ displayName: 'Guest-u1', isAnonymous: true });
    expect(updateLastActiveAt).toHaveBeenCalledTimes(1);
  });

  it('a failed guest sign-in is reported, signs out and raises the backend error', async () => {
    const { client } = fakeClient();
    const refused = new AuthError('auth/too-many-requests', 'Slow down', 429);
    client.signInAnonymously.mockRejectedValue(refused);
    const auth = renderAuth(client);
    await act(() => expect(auth().signInAnonymously()).rejects.toBe(refused));
    expect(reportError).toHaveBeenCalledWith(refused, { component: 'AuthContext', function: 'signInAnonymously' });
    expect(client.signOut).toHaveBeenCalled();
    expect(auth().currentUser).toBeNull();
  });

  it.each([
    ['auth/unauthorized-domain', 'This domain is not authorized for Google Sign-In. Please contact support.'],
    ['auth/popup-blocked', 'Popup was blocked by your browser. Please allow popups for this site and try again.'],
    ['auth/popup-closed-by-user', 'Sign-in popup was closed. Please try again.'],
    ['auth/operation-not-allowed', 'Google Sign-In is not enabled. Please contact support.'],
  ])('a Google sign-in failing with %s raises "%s"', async (code, message) => {
    const { client } = fakeClient();
    const failure = new AuthError(code, `server text for ${code}`);
    client.signInWithGooglePopup.mockRejectedValue(failure);
    const auth = renderAuth(client);
    const raised = await auth().signInWithGoogle().catch((caught: unknown) => caught);
    expect(raised).toBeInstanceOf(Error);
    expect((raised as Error).message).toBe(message);
    expect(reportError).toHaveBeenCalledWith(failure, {
      component: 'AuthContext',
      function: 'signInWithGoogle',
      context: { errorCode: code, errorMessage: `server text for ${code}` },
    });
  });

  it('a Google sign-in failing with another code raises the backend error unchanged', async () => {
    const { client } = fakeClient();
    const failure = new AuthError('auth/too-many-requests', 'Slow down');
    client.signInWithGooglePopup.mockRejectedValue(failure);
    const auth = renderAuth(client);
    await expect(auth().signInWithGoogle()).rejects.toBe(failure);
  });

  it('a Google sign-in loads the profile', async () => {
    const { client } = fakeClient();
    vi.mocked(getUser).mockResolvedValue(profile({ avatarUrl: 'https://photos.example/ada.png' }));
    const auth = renderAuth(client);
    await act(() => auth().signInWithGoogle());
    expect(auth().currentUser?.avatarUrl).toBe('https://photos.example/ada.png');
  });
});

describe('profile updates', () => {
  it('setRole without a signed-in user rejects with the text itself', async () => {
    const { client } = fakeClient();
    const auth = renderAuth(client);
    await expect(auth().setRole(UserRole.IC)).rejects.toBe('No current user found to set role for.');
    expect(setRoleOnServer).not.toHaveBeenCalled();
  });

  it('setRole stores the role and the avatar the server generated', async () => {
    vi.mocked(setRoleOnServer).mockResolvedValue({ role: UserRole.IC, avatarUrl: '/api/?name=x&background=264653' });
    const { auth } = await signedInWith(profile({ avatarUrl: 'https://photos.example/ada.png' }));
    await act(() => auth().setRole(UserRole.IC));
    expect(setRoleOnServer).toHaveBeenCalledWith('ic');
    expect(auth().currentUser).toMatchObject({ role: 'ic', avatarUrl: '/api/?name=x&background=264653' });
  });

  it('updateCurrentUser with only undefined values sends nothing', async () => {
    const { auth } = await signedInWith(profile());
    await act(() => auth().updateCurrentUser({ displayName: undefined, bio: undefined }));
    expect(updateCurrentUserOnServer).not.toHaveBeenCalled();
  });

  it('updateCurrentUser sends the defined fields, empty ones included, and merges what was written', async () => {
    const { auth } = await signedInWith(profile({ bio: 'Old' }));
    await act(() => auth().updateCurrentUser({ bio: '', portfolioUrl: undefined }));
    expect(updateCurrentUserOnServer).toHaveBeenCalledWith({ bio: '' });
    expect(auth().currentUser).toMatchObject({ bio: '', displayName: 'Ada' });
    expect(auth().currentUser?.lastProfileUpdate).toEqual(expect.any(String));
  });

  const daysAgo = (days: number) => new Date(Date.now() - days * DAY).toISOString();
  const fiveThisWeek = [1, 2, 3, 4, 5].map(daysAgo);

  it.each<[string, boolean, string[], Partial<UserProfile>]>([
    ['a sixth name change within 7 days', false, fiveThisWeek, { displayName: 'Ada L.' }],
    ['a sixth username change within 7 days', false, fiveThisWeek, { username: 'ada_l' }],
    ['a fifth name change within 7 days', true, fiveThisWeek.slice(1), { displayName: 'Ada L.' }],
    ['a name change when one of five is 8 days old', true, [...fiveThisWeek.slice(1), daysAgo(8)], { displayName: 'Ada L.' }],
    ['the current display name again', true, fiveThisWeek, { displayName: 'Ada' }],
    ['a change of other fields', true, fiveThisWeek, { bio: 'Builder' }],
  ])('%s is accepted: %s', async (_, accepted, history, change) => {
    const { auth } = await signedInWith(profile({ profileUpdateTimestamps: history }));
    const outcome = act(() => auth().updateCurrentUser(change));
    if (accepted) {
      await outcome;
      expect(updateCurrentUserOnServer).toHaveBeenCalledWith(change);
    } else {
      await expect(outcome).rejects.toThrow('You have reached the limit of 5 display name/username updates per week.');
      expect(updateCurrentUserOnServer).not.toHaveBeenCalled();
    }
  });

  it('a name change appends to the in-memory history', async () => {
    const { auth } = await signedInWith(profile({ profileUpdateTimestamps: [daysAgo(1)] }));
    await act(() => auth().updateCurrentUser({ displayName: 'Ada L.' }));
    expect(auth().currentUser?.profileUpdateTimestamps).toHaveLength(2);
    expect(auth().currentUser?.displayName).toBe('Ada L.');
  });

  it('updateCurrentUser without a signed-in user does nothing', async () => {
    const { client } = fakeClient();
    const auth = renderAuth(client);
    await auth().updateCurrentUser({ bio: 'x' });
    expect(updateCurrentUserOnServer).not.toHaveBeenCalled();
  });
});

describe('useAuth', () => {
  it('fails outside an AuthProvider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    function Orphan() {
      useAuth();
      return null;
    }
    expect(() => render(<Orphan />)).toThrow('useAuth must be used within an AuthProvider');
  });
});
