import { resolvedBackendOrigin } from '../backend';
import { authAccountChanged, onSessionEndedByServer, setAuthTokenProvider } from '../store';
import { AuthError, CLIENT_AUTH_CODES } from './AuthError';
import { postAuth } from './authRequest';
import { deviceTokenFor, rememberDeviceToken } from './deviceTokens';
import { waitForGooglePopup } from './googlePopup';
import {
  SESSION_STORAGE_KEY,
  loadStoredSession,
  parseSession,
  parseUser,
  saveStoredSession,
  type AuthUser,
  type StoredSession,
} from './session';

export type { AuthUser, AuthSession } from './session';

/** The result of every sign-in: the signed-in account. */
export interface UserCredential {
  user: AuthUser;
}

export type AuthStateListener = (user: AuthUser | null) => void;

export interface AuthClientOptions {
  /** The backend's origin; by default the one resolved at start-up. */
  origin?: () => string;
  /** Where the session is kept between runs; null keeps it for this run only. */
  storage?: Storage | null;
}

/** After a failed renewal, the next attempt waits this long, so an offline window does not hammer. */
export const RENEWAL_RETRY_MS = 60_000;
/** setTimeout fires at once for longer delays; a long session's renewal is rescheduled in steps. */
const MAX_TIMER_MS = 2_147_483_647;

const GOOGLE_POPUP_NAME = 'quillmere-google-sign-in';
const GOOGLE_POPUP_FEATURES = 'popup,width=500,height=650';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function defaultStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

interface ListenerEntry {
  callback: AuthStateListener;
  /** Set once the listener has had its first report; only then does it hear changes. */
  reported: boolean;
}

/**
 * The account side of the server (`/v1/auth/*`): signs in and out, keeps the session across runs
 * of the window, renews it past half its life and reports every change of the signed-in account.
 * Runs on the interface thread only.
 */
export class AuthClient {
  private readonly origin: () => string;
  private readonly storage: Storage | null;
  private stored: StoredSession | null;
  private readonly listeners = new Set<ListenerEntry>();
  private started: Promise<void> | null = null;
  private renewal: Promise<void> | null = null;
  private renewTimer: ReturnType<typeof setTimeout> | undefined;
  private nextRenewalAttempt = 0;
  private stopSessionEndWatch: (() => void) | undefined;

  constructor(options: AuthClientOptions = {}) {
    this.origin = options.origin ?? resolvedBackendOrigin;
    this.storage = options.storage === undefined ? defaultStorage() : options.storage;
    this.stored = loadStoredSession(this.storage);
  }

  /** The signed-in account as far as this client knows now (before start-up: the stored one). */
  get currentUser(): AuthUser | null {
    return this.stored?.user ?? null;
  }

  /** Makes reads, operation calls and the live socket carry this client's session. */
  installTokenProvider(): void {
    setAuthTokenProvider(() => this.token());
    // The server says the session ended: asking it again signs out here when it is really gone.
    this.stopSessionEndWatch?.();
    this.stopSessionEndWatch = onSessionEndedByServer(() => void this.renew());
  }

  /** The bearer token to send now; starts a renewal in the background once past half the session's life. */
  token(): string | null {
    if (this.stored === null) return null;
    if (this.pastHalfLife(this.stored) && Date.now() >= this.nextRenewalAttempt) void this.renew();
    return this.stored.session.token;
  }

  /**
   * Reports the signed-in account (or null) once the stored session has been checked with the
   * server, then on every change. Returns the function that stops the reports.
   */
  onAuthStateChanged(callback: AuthStateListener): () => void {
    const entry: ListenerEntry = { callback, reported: false };
    this.listeners.add(entry);
    void this.start().then(() => {
      if (!this.listeners.has(entry) || entry.reported) return;
      entry.reported = true;
      callback(this.currentUser);
    });
    return () => {
      this.listeners.delete(entry);
    };
  }

  /** Checks the stored session once: a refused session (401) signs out; an unreachable server keeps it. */
  start(): Promise<void> {
    this.started ??= this.validateStoredSession();
    return this.started;
  }

  async signInWithEmailAndPassword(email: string, password: string): Promise<UserCredential> {
    const device = deviceTokenFor(this.storage, email);
    return this.signIn('signIn', device === undefined ? { email, password } : { email, password, device });
  }

  /** Creates the account; the server writes its `users` profile before answering. */
  async createUserWithEmailAndPassword(
    email: string,
    password: string,
    displayName: string,
    role?: string | null,
  ): Promise<UserCredential> {
    const body: Record<string, unknown> = { email, password, displayName };
    if (role !== undefined && role !== null && role !== '') body.role = role;
    return this.signIn('signUp', body);
  }

  /** Signs in as a guest; the server writes the guest profile on the first sign-in. */
  async signInAnonymously(): Promise<UserCredential> {
    return this.signIn('signInAnonymously', {});
  }

  /** Forgets the session here at once, then asks the server to revoke it; an unreachable server is not an error. */
  async signOut(): Promise<void> {
    const token = this.stored?.session.token;
    this.setStored(null);
    this.notify();
    if (token === undefined) return;
    try {
      await this.request('signOut', {}, token);
    } catch {
      // The token is gone from this window; the server lets it expire.
    }
  }

  async sendPasswordResetEmail(email: string): Promise<void> {
    await this.request('sendPasswordReset', { email });
  }

  /**
   * Google sign-in through a pop-up window: the server starts the sign-in (`google/begin`), the
   * pop-up goes through Google to the server's callback page, which tells this window; the
   * sign-in is then redeemed with the claim only this window holds (`google/finish`).
   */
  async signInWithGooglePopup(): Promise<UserCredential> {
    const begun = await this.request('google/begin', {});
    const authorizeUrl = isRecord(begun) ? begun.authorizeUrl : undefined;
    const state = isRecord(begun) ? begun.state : undefined;
    const claim = isRecord(begun) ? begun.claim : undefined;
    if (typeof authorizeUrl !== 'string' || typeof state !== 'string' || typeof claim !== 'string') {
      throw new AuthError(CLIENT_AUTH_CODES.internal, "The server's answer to the Google sign-in start is incomplete");
    }
    const popup = window.open(authorizeUrl, GOOGLE_POPUP_NAME, GOOGLE_POPUP_FEATURES);
    if (popup === null) {
      throw new AuthError(CLIENT_AUTH_CODES.popupBlocked, 'The sign-in pop-up could not be opened');
    }
    const outcome = await waitForGooglePopup(popup, state);
    if (outcome === 'message') return this.signIn('google/finish', { state, claim });
    // Closed without a message. The callback page may have completed just before closing, so the
    // server decides; anything but a completed sign-in means the user closed the pop-up.
    try {
      return await this.signIn('google/finish', { state, claim });
    } catch {
      throw new AuthError(CLIENT_AUTH_CODES.popupClosed, 'The sign-in pop-up was closed before sign-in completed');
    }
  }

  private async signIn(path: string, body: Record<string, unknown>): Promise<UserCredential> {
    const answer = await this.request(path, body);
    const user = this.accept(answer);
    if (isRecord(answer) && typeof answer.device === 'string' && typeof body.email === 'string') {
      rememberDeviceToken(this.storage, body.email, answer.device);
    }
    this.notify();
    return { user };
  }

  private async validateStoredSession(): Promise<void> {
    this.listenToOtherWindows();
    const stored = this.stored;
    if (stored === null) return;
    try {
      const answer = await this.request('session', {}, stored.session.token);
      if (this.stored === stored) this.accept(answer);
    } catch (error) {
      // Only the server's refusal ends the session; offline, the user stays signed in.
      if (error instanceof AuthError && error.status === 401 && this.stored === stored) this.setStored(null);
      else this.scheduleRenewal();
    }
  }

  /** Renews the session (one request at a time); a refusal signs out, other failures retry later. */
  private renew(): Promise<void> {
    this.renewal ??= (async () => {
      const stored = this.stored;
      if (stored === null) return;
      const before = this.currentUser?.uid;
      try {
        const answer = await this.request('session', {}, stored.session.token);
        if (this.stored !== stored) return;
        this.accept(answer);
      } catch (error) {
        if (this.stored !== stored) return;
        if (error instanceof AuthError && error.status === 401) {
          this.setStored(null);
        } else {
          this.nextRenewalAttempt = Date.now() + RENEWAL_RETRY_MS;
          this.scheduleRenewal(RENEWAL_RETRY_MS);
        }
      }
      if (this.currentUser?.uid !== before) this.notify();
    })().finally(() => {
      this.renewal = null;
    });
    return this.renewal;
  }

  private pastHalfLife(stored: StoredSession): boolean {
    const half = stored.issuedAt + (stored.session.expiresAt - stored.issuedAt) / 2;
    return Date.now() >= half;
  }

  private scheduleRenewal(delay?: number): void {
    clearTimeout(this.renewTimer);
    this.renewTimer = undefined;
    const stored = this.stored;
    if (stored === null) return;
    const half = stored.issuedAt + (stored.session.expiresAt - stored.issuedAt) / 2;
    const wait = Math.min(MAX_TIMER_MS, Math.max(0, delay ?? half - Date.now()));
    this.renewTimer = setTimeout(() => {
      this.renewTimer = undefined;
      if (this.stored === null) return;
      if (this.pastHalfLife(this.stored)) void this.renew();
      else this.scheduleRenewal();
    }, wait);
  }

  /** Takes a signed-in answer as the current session; returns its account. */
  private accept(answer: unknown): AuthUser {
    const session = isRecord(answer) ? parseSession(answer.session) : null;
    const user = isRecord(answer) ? parseUser(answer.user) : null;
    if (session === null || user === null) {
      throw new AuthError(CLIENT_AUTH_CODES.internal, "The server's sign-in answer is incomplete");
    }
    this.setStored({ session, user, issuedAt: Date.now() });
    return user;
  }

  private setStored(stored: StoredSession | null): void {
    const accountChanged = this.stored?.user.uid !== stored?.user.uid;
    this.stored = stored;
    this.nextRenewalAttempt = 0;
    saveStoredSession(this.storage, stored);
    this.scheduleRenewal();
    if (accountChanged) authAccountChanged();
  }

  private notify(): void {
    const user = this.currentUser;
    for (const entry of [...this.listeners]) {
      if (entry.reported) entry.callback(user);
    }
  }

  /** Another window of the interface signed in or out: follow it, as they share one session. */
  private listenToOtherWindows(): void {
    if (typeof window === 'undefined' || this.storage === null) return;
    window.addEventListener('storage', (event) => {
      if (event.key !== SESSION_STORAGE_KEY && event.key !== null) return;
      if (event.storageArea !== this.storage) return;
      const before = this.currentUser?.uid;
      this.stored = loadStoredSession(this.storage);
      this.scheduleRenewal();
      if (this.currentUser?.uid !== before) this.notify();
    });
  }

  private request(path: string, body: unknown, token?: string): Promise<unknown> {
    return postAuth(this.origin(), path, body, token);
  }
}

/** The window's one account client; its session is what the store sends. */
export const authClient = new AuthClient();
authClient.installTokenProvider();
