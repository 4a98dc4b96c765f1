import { describe, expect, it, vi, type Mock } from 'vitest';
import { collection, db, getDoc, doc } from '../store';
import { findPeople, getUser, getUserByUsername, getUsersByIds } from './userProfiles';

type FetchMock = Mock<typeof fetch>;
type WireQuery = { collection: string; where?: unknown[][]; orderBy?: unknown[][]; limit?: number; startAfter?: unknown[] };

function wireUser(id: string, data: Record<string, unknown> = {}) {
  return { path: `users/${id}`, id, data: { displayName: id, email: `${id}@example.org`, ...data } };
}

/** Answers /v1/query by running `answer` on each query sent, and /v1/get with `docs[path]`. */
function serve(answer: (q: WireQuery) => unknown[], docs: Record<string, unknown> = {}): FetchMock {
  const mock = vi.fn<typeof fetch>(async (input, init = {}) => {
    const { data } = JSON.parse(String(init.body)) as { data: WireQuery & { path: string } };
    const result = String(input).endsWith('/v1/get') ? { doc: docs[data.path] ?? null } : { docs: answer(data) };
    return new Response(JSON.stringify({ result }), { status: 200 });
  });
  vi.stubGlobal('fetch', mock);
  return mock;
}

function sentQueries(mock: FetchMock): WireQuery[] {
  return mock.mock.calls.map(([, init = {}]) => (JSON.parse(String(init.body)) as { data: WireQuery }).data);
}

describe('getUser and getUserByUsername', () => {
  it('reads the profile with its id, and null for a missing document or an empty id', async () => {
    const fetchMock = serve(() => [], { 'users/u1': wireUser('u1', { level: 3 }) });
    expect(await getUser('u1')).toEqual({ id: 'u1', displayName: 'u1', email: 'u1@example.org', level: 3 });
    expect(await getUser('nobody')).toBeNull();
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(await getUser('')).toBeNull();
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('finds a username with an exact match limited to one profile', async () => {
    const fetchMock = serve((q) => (q.where?.[0][2] === 'ada' ? [wireUser('u1', { username: 'ada' })] : []));
    expect(await getUserByUsername('ada')).toMatchObject({ id: 'u1', username: 'ada' });
    expect(await getUserByUsername('Ada')).toBeNull();
    expect(sentQueries(fetchMock)[0]).toEqual({ collection: 'users', where: [['username', '==', 'ada']], limit: 1 });
  });
});

describe('getUsersByIds', () => {
  it('runs one query per 30 ids and concatenates the results in group order', async () => {
    const ids = Array.from({ length: 61 }, (_, index) => `u${String(index).padStart(2, '0')}`);
    // Every third id has no profile.
    const fetchMock = serve((q) => {
      const group = q.where?.[0][2] as string[];
      return group.filter((id) => Number(id.slice(1)) % 3 !== 0).map((id) => wireUser(id));
    });
    const users = await getUsersByIds(ids);

    const queries = sentQueries(fetchMock);
    expect(queries.map((q) => (q.where?.[0][2] as string[]).length)).toEqual([30, 30, 1]);
    expect(queries[0].where?.[0].slice(0, 2)).toEqual(['__name__', 'in']);
    expect(users.map((user) => user.id)).toEqual(ids.filter((id) => Number(id.slice(1)) % 3 !== 0));
  });

  it('sends no query for an empty list', async () => {
    const fetchMock = serve(() => []);
    expect(await getUsersByIds([])).toEqual([]);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('findPeople', () => {
  const page = [
    wireUser('a1', { displayName: 'Émile', level: 2, role: 'executor' }),
    wireUser('a2', { displayName: 'zoe', level: 7, role: 'ic' }),
    wireUser('a3', { displayName: 'Bea', role: 'admin' }),
  ];

  it.each([
    ['level, highest first, a missing level as 0', undefined, ['a2', 'a1', 'a3']],
    ['name in locale order', 'name', ['a3', 'a1', 'a2']],
  ])('sorts the page by %s', async (_, sortBy, order) => {
    serve(() => page);
    const result = await findPeople({ sortBy }, 3);
    expect(result.users.map((user) => user.id)).toEqual(order);
    // The cursor is the last document in id order, not after the in-memory sort.
    expect(result.lastVisible?.id).toBe('a3');
  });

  it('sorts names by locale, not by code unit', async () => {
    serve(() => [wireUser('b1', { displayName: 'zoe' }), wireUser('b2', { displayName: 'Émile' }), wireUser('b3', { displayName: 'adam' })]);
    const result = await findPeople({ sortBy: 'name' }, 10);
    expect(result.users.map((user) => user.displayName)).toEqual(['adam', 'Émile', 'zoe']);
  });

  it('asks only for people with a role, applies set filters and pages by document id', async () => {
    const fetchMock = serve(() => page);
    const first = await findPeople({ domain: 'Tech', commitment: 'Flexible' }, 3);
    expect(first.hasMore).toBe(true);
    expect(sentQueries(fetchMock)[0]).toEqual({
      collection: 'users',
      where: [
        ['role', 'in', ['ic', 'executor', 'admin']],
        ['domains', 'array-contains', 'Tech'],
        ['commitment', '==', 'Flexible'],
      ],
      orderBy: [['__name__', 'asc']],
      limit: 3,
    });

    await findPeople({ domain: 'all', commitment: 'all' }, 3, first.lastVisible);
    expect(sentQueries(fetchMock)[1]).toMatchObject({
      where: [['role', 'in', ['ic', 'executor', 'admin']]],
      startAfter: ['a3'],
    });
  });

  it('has no more after a short page, and no cursor after an empty one', async () => {
    serve(() => page.slice(0, 2));
    expect(await findPeople({}, 3)).toMatchObject({ hasMore: false });
    serve(() => []);
    expect(await findPeople({}, 3)).toEqual({ users: [], lastVisible: null, hasMore: false });
  });

  it('accepts a cursor read with getDoc', async () => {
    const fetchMock = serve(() => [], { 'users/a2': wireUser('a2') });
    const cursor = await getDoc(doc(collection(db, 'users'), 'a2'));
    await findPeople({}, 3, cursor);
    expect(sentQueries(fetchMock)[1].startAfter).toEqual(['a2']);
  });
});
