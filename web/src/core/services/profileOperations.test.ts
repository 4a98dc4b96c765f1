import { afterEach, describe, expect, it } from 'vitest';
import { setAuthTokenProvider, StoreError } from '../store';
import { answer, sent } from '../store/testing/fakeFetch';
import { setRoleOnServer, updateCurrentUserOnServer, updateLastActiveAt } from './profileOperations';

afterEach(() => setAuthTokenProvider(null));

describe('profile operations', () => {
  it.each([
    ['updateCurrentUser', () => updateCurrentUserOnServer({ bio: 'x' }), { bio: 'x' }],
    ['setRole', () => setRoleOnServer('executor'), { role: 'executor' }],
    ['updateLastActiveAt', () => updateLastActiveAt(), {}],
  ])('%s posts its data to /v1/call/%s with the session', async (name, call, data) => {
    setAuthTokenProvider(() => 'tok-1');
    const fetchMock = answer({ result: {} });
    await call();
    const request = sent(fetchMock);
    expect(request.url).toMatch(new RegExp(`/v1/call/${name}$`));
    expect(request.body).toEqual({ data });
    expect(request.auth).toBe('Bearer tok-1');
  });

  it('returns the fields the server wrote', async () => {
    const written = { displayName: 'Ada L.', lastProfileUpdate: '2026-01-01T00:00:00.000Z' };
    answer({ result: written });
    expect(await updateCurrentUserOnServer({ displayName: 'Ada L.' })).toEqual(written);
  });

  it("raises the server's refusal with its message", async () => {
    const message = 'You have reached the limit of 5 display name/username updates per week.';
    answer({ error: { code: 'resource-exhausted', message } }, 429);
    const error = await updateCurrentUserOnServer({ displayName: 'X' }).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(StoreError);
    expect(error).toMatchObject({ code: 'resource-exhausted', message });
  });
});
