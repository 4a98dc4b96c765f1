import { currentAuthToken } from './authToken';
import type { Store } from './Store';
import { StoreError, type StoreErrorCode } from './StoreError';

/** A read that has not answered by then is given up, so a view never waits forever. */
export const REQUEST_TIMEOUT_MS = 60_000;

/** For answers that carry no `error` body, e.g. from a proxy in between. */
function codeForStatus(status: number): StoreErrorCode {
  switch (status) {
    case 400:
      return 'invalid-argument';
    case 401:
    case 403:
      return 'permission-denied';
    case 404:
      return 'not-found';
    case 409:
      return 'aborted';
    case 412:
      return 'failed-precondition';
    case 429:
      return 'resource-exhausted';
    case 503:
      return 'unavailable';
    case 504:
      return 'deadline-exceeded';
    default:
      return 'internal';
  }
}

async function readBody(response: Response): Promise<unknown> {
  try {
    return await response.json();
  } catch {
    return undefined;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

async function send(url: string, init: RequestInit): Promise<Response> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), REQUEST_TIMEOUT_MS);
  try {
    return await fetch(url, { ...init, signal: controller.signal });
  } catch (error) {
    if (controller.signal.aborted) throw new StoreError('deadline-exceeded', `No answer from ${url} in time`);
    throw new StoreError('unavailable', `Cannot reach the server: ${error instanceof Error ? error.message : String(error)}`);
  } finally {
    clearTimeout(timer);
  }
}

/** `POST {origin}/v1/{name}` with `{"data": ...}`; returns `result` or throws the server's error as a StoreError. */
export async function callBackend(store: Store, name: string, data: unknown): Promise<unknown> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  const token = await currentAuthToken();
  if (token !== null) headers.Authorization = `Bearer ${token}`;
  const response = await send(`${store.origin}/v1/${name}`, {
    method: 'POST',
    credentials: 'include',
    headers,
    body: JSON.stringify({ data }),
  });
  const body = await readBody(response);
  if (isObject(body) && isObject(body.error)) throw StoreError.fromServer(body.error.code, body.error.message);
  if (!response.ok) {
    throw new StoreError(codeForStatus(response.status), `The server answered ${response.status} to /v1/${name}`);
  }
  if (!isObject(body) || !('result' in body)) {
    throw new StoreError('internal', `The server's answer to /v1/${name} has no result`);
  }
  return body.result;
}
