import { afterEach, describe, expect, it, vi } from 'vitest';
import { setAuthTokenProvider } from '../store';
import { joinIdea, publishIdea, removeUndefinedFields, voteOnPlan } from './firestoreService';

function answer(...bodies: Array<{ body: unknown; status?: number }>) {
  const mock = vi.fn<typeof fetch>();
  for (const { body, status = 200 } of bodies) {
    mock.mockImplementationOnce(async () => new Response(JSON.stringify(body), { status }));
  }
  vi.stubGlobal('fetch', mock);
  return mock;
}

function sentBody(mock: ReturnType<typeof answer>, call = 0) {
  const [url, init = {}] = mock.mock.calls[call];
  return { url: String(url), body: JSON.parse(String(init.body)) as { data: Record<string, unknown> } };
}

afterEach(() => {
  setAuthTokenProvider(null);
  vi.useRealTimers();
});

describe('firestoreService idea operations', () => {
  it('raises the server message', async () => {
    answer({ body: { error: { code: 'failed-precondition', message: 'Idea Full' } }, status: 412 });
    await expect(joinIdea('idea1', 'u1')).rejects.toThrow('Idea Full');
  });

  it('sends named arguments with the default reason', async () => {
    const mock = answer({ body: { result: null } });
    await voteOnPlan('idea1', 'u1', 'approve');
    const { url, body } = sentBody(mock);
    expect(url).toMatch(/\/v1\/call\/voteOnPlan$/);
    expect(body.data).toEqual({ ideaId: 'idea1', userId: 'u1', vote: 'approve', reason: '' });
  });

  it('retries publishIdea with the same idempotency key', async () => {
    vi.useFakeTimers();
    const mock = answer(
      { body: { error: { code: 'unavailable', message: 'busy' } }, status: 503 },
      { body: { result: { id: 'new', title: 'T' } } },
    );
    const published = publishIdea({ id: 'local', title: 'T', overview: undefined });
    await vi.advanceTimersByTimeAsync(1000);
    await expect(published).resolves.toEqual({ id: 'new', title: 'T' });
    const first = sentBody(mock, 0).body.data;
    const second = sentBody(mock, 1).body.data;
    expect(first.idempotencyKey).toBe(second.idempotencyKey);
    expect(first.idea).toEqual({ title: 'T' });
  });

  it('does not retry a refusal', async () => {
    const mock = answer({ body: { error: { code: 'permission-denied', message: 'Your account has been banned.' } }, status: 403 });
    await expect(publishIdea({ title: 'T' })).rejects.toThrow('Your account has been banned.');
    expect(mock).toHaveBeenCalledTimes(1);
  });
});

describe('pure helpers', () => {
  it('drops undefined fields and keeps explicit empty values', () => {
    expect(removeUndefinedFields({ a: undefined, b: null, c: '' })).toEqual({ b: null, c: '' });
  });
});
