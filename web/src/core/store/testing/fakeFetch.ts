import { vi } from 'vitest';

/** Replaces `fetch` with one that answers every request with `body` as JSON and `status`. */
export function answer(body: unknown, status = 200) {
  const mock = vi.fn<typeof fetch>(async () => new Response(JSON.stringify(body), { status }));
  vi.stubGlobal('fetch', mock);
  return mock;
}

/** The first request sent through the mock: its address, its parsed body and its credentials. */
export function sent(mock: ReturnType<typeof answer>) {
  const [url, init = {}] = mock.mock.calls[0];
  return { url: String(url), body: JSON.parse(String(init.body)) as unknown, auth: new Headers(init.headers).get('Authorization') };
}
