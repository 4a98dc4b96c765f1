import { AuthError, CLIENT_AUTH_CODES } from './AuthError';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * `POST {origin}/v1/auth/{path}` with a JSON body (and the session as a bearer token when given);
 * returns the answer's JSON. Failures raise an AuthError with the server's code and message, or
 * "auth/network-request-failed" when the server was not reached.
 */
export async function postAuth(origin: string, path: string, body: unknown, token?: string): Promise<unknown> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token !== undefined) headers.Authorization = `Bearer ${token}`;
  let response: Response;
  try {
    response = await fetch(`${origin}/v1/auth/${path}`, {
      method: 'POST',
      credentials: 'include',
      headers,
      body: JSON.stringify(body),
    });
  } catch (error) {
    const reason = error instanceof Error ? error.message : String(error);
    throw new AuthError(CLIENT_AUTH_CODES.networkFailed, `Cannot reach the server: ${reason}`);
  }
  let answer: unknown;
  try {
    answer = await response.json();
  } catch {
    answer = undefined;
  }
  const error = isRecord(answer) && isRecord(answer.error) ? answer.error : null;
  if (error !== null || !response.ok) {
    const code = typeof error?.code === 'string' && error.code !== '' ? error.code : CLIENT_AUTH_CODES.internal;
    const message =
      typeof error?.message === 'string' && error.message !== ''
        ? error.message
        : `The server answered ${response.status} to /v1/auth/${path}`;
    throw new AuthError(code, message, response.status);
  }
  return answer;
}
