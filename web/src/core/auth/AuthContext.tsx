import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorCode, errorMessage } from '../errorDetail';
import { reportError } from '../errorReporting';
import { setRoleOnServer, updateCurrentUserOnServer, updateLastActiveAt, type ProfileFieldUpdate } from '../services/profileOperations';
import { getUser } from '../services/userProfiles';
import type { UserProfile, UserRole } from '../types/user';
import { authClient, type AuthClient, type UserCredential } from './authClient';
import { googleSignInError } from './googleSignInError';
import { LAST_ACTIVE_REFRESH_MS, isLastActiveStale } from './lastActive';
import { WEEKLY_LIMIT_MESSAGE, nameChangeLimitReached } from './nameChangeLimit';
import { forgetThisBrowser } from '../notifications/systemNotifications';

const COMPONENT = 'AuthContext';

export const NO_USER_FOR_ROLE = 'No current user found to set role for.';

/** What the sign-in context needs of the account client; `currentUser` is the account stored from the last run. */
export type AuthBackend = Pick<
  AuthClient,
  | 'onAuthStateChanged'
  | 'signInWithEmailAndPassword'
  | 'createUserWithEmailAndPassword'
  | 'signInAnonymously'
  | 'signInWithGooglePopup'
  | 'signOut'
  | 'sendPasswordResetEmail'
> &
  Partial<Pick<AuthClient, 'currentUser'>>;

export interface AuthContextValue {
  /** The signed-in user's profile, or null when signed out or the profile is not there yet. */
  currentUser: UserProfile | null;
  /** True until the first authentication state has been handled. */
  loading: boolean;
  login: (email: string, password: string) => Promise<UserCredential>;
  signup: (email: string, password: string, displayName: string, role?: UserRole | null) => Promise<UserCredential>;
  logout: () => Promise<void>;
  setRole: (role: UserRole) => Promise<void>;
  updateCurrentUser: (fields: ProfileFieldUpdate) => Promise<void>;
  sendPasswordReset: (email: string) => Promise<void>;
  signInWithGoogle: () => Promise<void>;
  signInAnonymously: () => Promise<void>;
}

const AuthContext = createContext<AuthContextValue | undefined>(undefined);

/** The stored account's profile, read at start-up before the first render (see `startSessionCheck`). */
let startupProfileRead: { uid: string; read: Promise<UserProfile | null> } | null = null;

/**
 * Starts checking the stored session and reading its profile as the program starts, before React
 * renders and the interface's code is fetched, so both round trips overlap the start-up work.
 */
export function startSessionCheck(): void {
  void authClient.start();
  const uid = authClient.currentUser?.uid;
  if (uid === undefined || startupProfileRead !== null) return;
  const read = getUser(uid);
  read.catch(() => undefined);
  startupProfileRead = { uid, read };
}

/** The start-up read for `uid` when it was made by this client, once; otherwise a new read. */
function takeStartupProfileRead(client: AuthBackend, uid: string): Promise<UserProfile | null> {
  const startup = startupProfileRead;
  startupProfileRead = null;
  return startup !== null && client === authClient && startup.uid === uid ? startup.read : getUser(uid);
}

function refreshLastActive(fn: string): Promise<void> {
  return updateLastActiveAt().catch((error: unknown) => {
    reportError(error, { component: COMPONENT, function: fn, context: { action: 'updateLastActiveAt' } });
  });
}

/** The fields whose value is defined; an explicit empty value stays. */
function definedFields(fields: ProfileFieldUpdate): ProfileFieldUpdate {
  return Object.fromEntries(Object.entries(fields).filter(([, value]) => value !== undefined)) as ProfileFieldUpdate;
}

function isNameChange(fields: ProfileFieldUpdate, user: UserProfile): boolean {
  return (
    (fields.displayName !== undefined && fields.displayName !== user.displayName) ||
    (fields.username !== undefined && fields.username !== user.username)
  );
}

export interface AuthProviderProps {
  children: ReactNode;
  /** The account client; the window's own by default. */
  client?: AuthBackend;
}

/**
 * Follows the signed-in account, keeps its profile in memory and fresh, and offers the sign-in
 * and profile operations to every view through `useAuth`. Profile changes go through the server's
 * operations; the in-memory record is then updated from what the server wrote.
 */
export function AuthProvider({ children, client = authClient }: AuthProviderProps) {
  const [currentUser, setCurrentUserState] = useState<UserProfile | null>(null);
  const [loading, setLoading] = useState(true);
  // The latest record, for operations that run after a render has already captured an older one.
  const userRef = useRef<UserProfile | null>(null);

  const setCurrentUser = useCallback((user: UserProfile | null) => {
    userRef.current = user;
    setCurrentUserState(user);
  }, []);

  useEffect(() => {
    let active = true;
    // Each report supersedes the earlier ones, so a slow profile read cannot undo a later sign-out.
    let latestReport = 0;
    // The stored account's profile is read while the server checks the stored session, so the
    // first screen waits for one round trip instead of two. It counts only if the check confirms
    // that account; a failed early read (a session the check renewed) is simply read again.
    const storedUid = client.currentUser?.uid;
    let earlyRead = storedUid === undefined ? null : takeStartupProfileRead(client, storedUid);
    earlyRead?.catch(() => undefined);
    const readProfile = (uid: string): Promise<UserProfile | null> => {
      const early = uid === storedUid ? earlyRead : null;
      earlyRead = null;
      return early === null ? getUser(uid) : early.catch(() => getUser(uid));
    };
    const unsubscribe = client.onAuthStateChanged((user) => {
      const report = ++latestReport;
      const current = () => active && report === latestReport;
      void (async () => {
        try {
          if (user === null) {
            setCurrentUser(null);
            return;
          }
          const profile = await readProfile(user.uid);
          if (!current()) return;
          // No profile yet: the sign-up that is creating it sets the user itself.
          if (profile === null) return;
          setCurrentUser(profile);
          if (isLastActiveStale(profile.lastActiveAt)) void refreshLastActive('onAuthStateChanged');
        } catch (error) {
          reportError(error, { component: COMPONENT, function: 'onAuthStateChanged' });
          if (!current()) return;
          await client.signOut().catch(() => undefined);
          if (current()) setCurrentUser(null);
        } finally {
          if (active) setLoading(false);
        }
      })();
    });
    return () => {
      active = false;
      unsubscribe();
    };
  }, [client, setCurrentUser]);

  // A fresh 10-minute period whenever the record is replaced; none while signed out.
  useEffect(() => {
    if (currentUser === null) return;
    const timer = setInterval(() => {
      updateLastActiveAt().catch((error: unknown) => {
        reportError(error, { component: COMPONENT, function: 'periodicLastActiveUpdate' });
      });
    }, LAST_ACTIVE_REFRESH_MS);
    return () => clearInterval(timer);
  }, [currentUser]);

  /** After a Google or guest sign-in: the server has written the profile; read it back and mark the user active. */
  const loadSignedInProfile = useCallback(
    async (uid: string, fn: string) => {
      const profile = await getUser(uid);
      if (profile === null) return;
      setCurrentUser(profile);
      await refreshLastActive(fn);
    },
    [setCurrentUser],
  );

  const login = useCallback(
    async (email: string, password: string) => {
      const result = await client.signInWithEmailAndPassword(email, password);
      await refreshLastActive('login');
      return result;
    },
    [client],
  );

  const signup = useCallback(
    async (email: string, password: string, displayName: string, role: UserRole | null = null) => {
      const result = await client.createUserWithEmailAndPassword(email, password, displayName, role);
      const profile = await getUser(result.user.uid);
      if (profile !== null) setCurrentUser(profile);
      return result;
    },
    [client, setCurrentUser],
  );

  const logout = useCallback(async () => {
    // While the session still lets the server hear it: this browser stops receiving pushes.
    const uid = userRef.current?.id;
    if (uid !== undefined) await forgetThisBrowser(uid);
    await client.signOut();
    setCurrentUser(null);
  }, [client, setCurrentUser]);

  const updateCurrentUser = useCallback(
    async (fields: ProfileFieldUpdate) => {
      const user = userRef.current;
      if (user === null) return;
      const kept = definedFields(fields);
      if (Object.keys(kept).length === 0) return;
      const now = new Date().toISOString();
      const local: ProfileFieldUpdate = { ...kept, lastProfileUpdate: now };
      if (isNameChange(kept, user)) {
        // The server enforces the same limit; checking here first means nothing is sent.
        if (nameChangeLimitReached(user.profileUpdateTimestamps)) throw new Error(WEEKLY_LIMIT_MESSAGE);
        local.profileUpdateTimestamps = [...(user.profileUpdateTimestamps ?? []), now];
      }
      const written = await updateCurrentUserOnServer(kept);
      const latest = userRef.current;
      if (latest === null || latest.id !== user.id) return;
      setCurrentUser({ ...latest, ...local, ...written, id: latest.id });
    },
    [setCurrentUser],
  );

  const setRole = useCallback(
    (role: UserRole): Promise<void> => {
      const user = userRef.current;
      // A rejection with the text itself, which the role view shows as is.
      if (user === null) return Promise.reject(NO_USER_FOR_ROLE);
      return (async () => {
        const written = await setRoleOnServer(role);
        const latest = userRef.current;
        if (latest === null || latest.id !== user.id) return;
        setCurrentUser({ ...latest, role: written.role ?? role, avatarUrl: written.avatarUrl ?? latest.avatarUrl });
      })();
    },
    [setCurrentUser],
  );

  const sendPasswordReset = useCallback((email: string) => client.sendPasswordResetEmail(email), [client]);

  const signInWithGoogle = useCallback(async () => {
    try {
      const result = await client.signInWithGooglePopup();
      await loadSignedInProfile(result.user.uid, 'signInWithGoogle');
    } catch (error) {
      reportError(error, {
        component: COMPONENT,
        function: 'signInWithGoogle',
        context: { errorCode: errorCode(error), errorMessage: errorMessage(error) },
      });
      throw googleSignInError(error);
    }
  }, [client, loadSignedInProfile]);

  const signInAnonymously = useCallback(async () => {
    try {
      const result = await client.signInAnonymously();
      await loadSignedInProfile(result.user.uid, 'signInAnonymously');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'signInAnonymously' });
      await client.signOut().catch(() => undefined);
      setCurrentUser(null);
      throw error;
    }
  }, [client, loadSignedInProfile, setCurrentUser]);

  const value = useMemo<AuthContextValue>(
    () => ({
      currentUser,
      loading,
      login,
      signup,
      logout,
      setRole,
      updateCurrentUser,
      sendPasswordReset,
      signInWithGoogle,
      signInAnonymously,
    }),
    [currentUser, loading, login, signup, logout, setRole, updateCurrentUser, sendPasswordReset, signInWithGoogle, signInAnonymously],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

/** The sign-in context; only inside `AuthProvider`. */
export function useAuth(): AuthContextValue {
  const context = useContext(AuthContext);
  if (context === undefined) throw new Error('useAuth must be used within an AuthProvider');
  return context;
}
