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
