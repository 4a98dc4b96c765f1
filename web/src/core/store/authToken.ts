/** Returns the signed-in user's bearer token, or null/undefined when there is none. */
export type AuthTokenProvider = () => string | null | undefined | Promise<string | null | undefined>;

let provider: AuthTokenProvider | null = null;

/** Set by the sign-in code; null stops sending a token. The session cookie is sent either way. */
export function setAuthTokenProvider(next: AuthTokenProvider | null): void {
  provider = next;
}

export async function currentAuthToken(): Promise<string | null> {
  if (provider === null) return null;
  const token = await provider();
  return typeof token === 'string' && token !== '' ? token : null;
}

/** Whether sign-in has set a provider (without one there is never a token to send). */
export function hasAuthTokenProvider(): boolean {
  return provider !== null;
}

const accountChangeListeners = new Set<() => void>();

/**
 * Called by the sign-in code when the signed-in account changes (sign-in, sign-out, another
 * account): the live connection identified itself once when it opened, so it must start over.
 */
export function authAccountChanged(): void {
  for (const listener of [...accountChangeListeners]) listener();
}

/** Runs `listener` on every account change; returns the function that stops it. */
export function onAuthAccountChange(listener: () => void): () => void {
  accountChangeListeners.add(listener);
  return () => accountChangeListeners.delete(listener);
}

const sessionEndListeners = new Set<() => void>();

/**
 * Called by the live connection when the server says its session ended (a sign-out elsewhere, a
 * suspended or deleted account): the sign-in code checks the session and signs out if it is gone.
 */
export function sessionEndedByServer(): void {
  for (const listener of [...sessionEndListeners]) listener();
}

/** Runs `listener` whenever the server says the session ended; returns the function that stops it. */
export function onSessionEndedByServer(listener: () => void): () => void {
  sessionEndListeners.add(listener);
  return () => sessionEndListeners.delete(listener);
}
