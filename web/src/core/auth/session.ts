/** An account as the server describes it in a signed-in answer. */
export interface AuthUser {
  uid: string;
  email: string;
  displayName: string;
  isAnonymous: boolean;
  providerId: 'password' | 'google' | 'anonymous';
}

/** The bearer token and when the server stops accepting it (ms since epoch). */
export interface AuthSession {
  token: string;
  expiresAt: number;
}

/** What is kept between runs of the window: the session, the account and when the session was issued. */
export interface StoredSession {
  session: AuthSession;
  user: AuthUser;
  /** Client clock when the session was received; with `expiresAt` it gives the session's life. */
  issuedAt: number;
}

export const SESSION_STORAGE_KEY = 'quillmere_session';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const PROVIDERS: readonly string[] = ['password', 'google', 'anonymous'];

export function parseUser(value: unknown): AuthUser | null {
  if (!isRecord(value) || typeof value.uid !== 'string' || value.uid === '') return null;
  const providerId = typeof value.providerId === 'string' && PROVIDERS.includes(value.providerId) ? value.providerId : 'password';
  return {
    uid: value.uid,
    email: typeof value.email === 'string' ? value.email : '',
    displayName: typeof value.displayName === 'string' ? value.displayName : '',
    isAnonymous: value.isAnonymous === true,
    providerId: providerId as AuthUser['providerId'],
  };
}

export function parseSession(value: unknown): AuthSession | null {
  if (!isRecord(value) || typeof value.token !== 'string' || value.token === '') return null;
  if (typeof value.expiresAt !== 'number' || !Number.isFinite(value.expiresAt)) return null;
  return { token: value.token, expiresAt: value.expiresAt };
}

/** The stored session, or null when there is none or it cannot be read (storage refused, bad content). */
export function loadStoredSession(storage: Storage | null): StoredSession | null {
  try {
    const text = storage?.getItem(SESSION_STORAGE_KEY);
    if (text === null || text === undefined) return null;
    const value: unknown = JSON.parse(text);
    if (!isRecord(value)) return null;
    const session = parseSession(value.session);
    const user = parseUser(value.user);
    if (session === null || user === null) return null;
    const issuedAt = typeof value.issuedAt === 'number' && Number.isFinite(value.issuedAt) ? value.issuedAt : Date.now();
    return { session, user, issuedAt };
  } catch {
    return null;
  }
}

/** Keeps the session for the next run; a refused storage only costs that, so it is not an error. */
export function saveStoredSession(storage: Storage | null, stored: StoredSession | null): void {
  try {
    if (stored === null) storage?.removeItem(SESSION_STORAGE_KEY);
    else storage?.setItem(SESSION_STORAGE_KEY, JSON.stringify(stored));
  } catch {
    // e.g. storage disabled or full: the session still holds for this run
  }
}
