import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { setAuthTokenProvider } from './authToken';
import { REQUEST_TIMEOUT_MS } from './backendCall';
import { limit, query, where } from './query';
import { getDoc, getDocs } from './reads';
import { collection, doc } from './references';
import { Store } from './Store';
import { StoreError } from './StoreError';
import { Timestamp } from './Timestamp';

const store = new Store({ origin: 'http://backend.test/' });
const ideaDoc = { path: 'ideas/abc', id: 'abc', data: { title: 'Park', at: { $ts: [10, 0] }, $$meta: 1 } };

type FetchMock = Mock<typeof fetch>;

function answer(body: unknown, status = 200): FetchMock {
  const mock = vi.fn<typeof fetch>(async () => new Response(JSON.stringify(body), { status }));
  vi.stubGlobal('fetch', mock);
  return mock;
}

function sentRequest(mock: FetchMock): { url: string; init: RequestInit; body: unknown } {
  const [url, init = {}] = mock.mock.calls[0];
  return { url: String(url), init, body: JSON.parse(String(init.body)) };
}

describe('getDoc', () => {
  afterEach(() => setAuthTokenProvider(null));

  it('posts the path to /v1/get with the session and decodes the document', async () => {
    const fetchMock = answer({ result: { doc: ideaDoc } });
    const snapshot = await getDoc(doc(store, 'ideas/abc'));

    const request = sentRequest(fetchMock);
    expect(request.url).toBe('http://backend.test/v1/get');
    expect(request.init.method).toBe('POST');
    expect(request.init.credentials).toBe('include');
    expect(request.body).toEqual({ data: { path: 'ideas/abc' } });
    expect(new Headers(request.init.headers).has('Authorization')).toBe(false);

    expect(snapshot.exists()).toBe(true);
    expect(snapshot.id).toBe('abc');
    expect(snapshot.ref.path).toBe('ideas/abc');
    expect(snapshot.data()).toEqual({ title: 'Park', at: new Timestamp(10, 0), $meta: 1 });
    expect(snapshot.get('title')).toBe('Park');
    expect(snapshot.metadata.fromCache).toBe(false);
  });

  it('gives a snapshot without data for a missing document', async () => {
    answer({ result: { doc: null } });
    const snapshot = await getDoc(doc(store, 'ideas/gone'));
    expect(snapshot.exists()).toBe(false);
    expect(snapshot.data()).toBeUndefined();
    expect(snapshot.get('title')).toBeUndefined();
  });

  it.each<[string, string | null | Promise<string>, string | null]>([
    ['a token', 'tok-1', 'Bearer tok-1'],
    ['a token from a promise', Promise.resolve('tok-2'), 'Bearer tok-2'],
    ['no token', null, null],
  ])('sends the Authorization header for %s', async (_, token, header) => {
    const fetchMock = answer({ result: { doc: null } });
    setAuthTokenProvider(() => token);
    await getDoc(doc(store, 'ideas/abc'));
    expect(new Headers(sentRequest(fetchMock).init.headers).get('Authorization')).toBe(header);
  });
});

describe('getDocs', () => {
  it('posts the serialised query to /v1/query and lists every document as added', async () => {
    const second = { path: 'ideas/def', id: 'def', data: { title: 'Bridge' } };
    const fetchMock = answer({ result: { docs: [ideaDoc, second] } });
    const ideas = collection(store, 'ideas');
    const snapshot = await getDocs(query(ideas, where('status', '==', 'open'), limit(2)));

    const request = sentRequest(fetchMock);
    expect(request.url).toBe('http://backend.test/v1/query');
    expect(request.body).toEqual({ data: { collection: 'ideas', where: [['status', '==', 'open']], limit: 2 } });

    expect(snapshot.size).toBe(2);
    expect(snapshot.empty).toBe(false);
    expect(snapshot.docs.map((item) => item.id)).toEqual(['abc', 'def']);
    expect(snapshot.docs[1].data()).toEqual({ title: 'Bridge' });
    expect(snapshot.docs[1].ref.path).toBe('ideas/def');
    expect(snapshot.docChanges().map((change) => [change.type, change.doc.id, change.oldIndex, change.newIndex])).toEqual([
      ['added', 'abc', -1, 0],
      ['added', 'def', -1, 1],
    ]);
    const seen: string[] = [];
    snapshot.forEach((item) => seen.push(item.id));
    expect(seen).toEqual(['abc', 'def']);
  });

  it('reads a whole collection', async () => {
    const fetchMock = answer({ result: { docs: [] } });
    const snapshot = await getDocs(collection(store, 'ideas', 'abc', 'messages'));
    expect(sentRequest(fetchMock).body).toEqual({ data: { collection: 'ideas/abc/messages' } });
    expect(snapshot.empty).toBe(true);
  });

  it('hands out a fresh copy of the data on each call', async () => {
    answer({ result: { docs: [ideaDoc] } });
    const [first] = (await getDocs(collection(store, 'ideas'))).docs;
    first.data().title = 'changed';
    expect(first.data().title).toBe('Park');
  });
});

describe('read failures', () => {
  it.each<[string, () => FetchMock, string, string]>([
    [
      'an error body',
      () => answer({ error: { code: 'permission-denied', message: 'Not yours' } }, 403),
      'permission-denied',
      'Not yours',
    ],
    ['an error body with status 200', () => answer({ error: { code: 'not-found', message: 'No idea' } }), 'not-found', 'No idea'],
    ['an unknown error code', () => answer({ error: { code: 'odd', message: 'Hmm' } }, 500), 'internal', 'Hmm'],
    ['a bare 503', () => answer('busy', 503), 'unavailable', '503'],
    ['a bare 429', () => answer(null, 429), 'resource-exhausted', '429'],
    ['an answer without a result', () => answer({}), 'internal', 'no result'],
    ['a malformed document', () => answer({ result: { doc: { id: 1 } } }), 'internal', 'malformed document'],
    [
      'a network failure',
      () => {
        const mock = vi.fn<typeof fetch>(async () => Promise.reject(new TypeError('Failed to fetch')));
        vi.stubGlobal('fetch', mock);
        return mock;
      },
      'unavailable',
      'Failed to fetch',
    ],
  ])('turns %s into a StoreError', async (_, respond, code, text) => {
    respond();
    const failure = getDoc(doc(store, 'ideas/abc'));
    await expect(failure).rejects.toBeInstanceOf(StoreError);
    await expect(failure).rejects.toMatchObject({ code, message: expect.stringContaining(text) });
  });

  describe('without an answer', () => {
    beforeEach(() => {
      vi.useFakeTimers();
    });
    afterEach(() => {
      vi.useRealTimers();
    });

    it('gives up after the request timeout with deadline-exceeded', async () => {
      vi.stubGlobal(
        'fetch',
        vi.fn<typeof fetch>(
          (_url, init) =>
            new Promise((_resolve, reject) => {
              init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
            }),
        ),
      );
      const failure = getDoc(doc(store, 'ideas/abc'));
      const settled = expect(failure).rejects.toMatchObject({ code: 'deadline-exceeded' });
      await vi.advanceTimersByTimeAsync(REQUEST_TIMEOUT_MS);
      await settled;
    });
  });
});
