import { callBackend, db } from '../store';

/**
 * Calls the server operation `name` (`POST /v1/call/<name>` with `{"data": ...}`) with the
 * signed-in session and returns its `result`; the server's refusal arrives as a StoreError
 * carrying the server's message.
 */
export async function callOperation<T>(name: string, data: unknown = {}): Promise<T> {
  return (await callBackend(db, `call/${encodeURIComponent(name)}`, data)) as T;
}
