import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { findPublicIdeas } from '../../core/services/ideaReads';
import {
  dropFirstExplorePage,
  EARLY_PAGE_FRESH_MS,
  OPENING_FILTERS,
  opensExplore,
  PAGE_SIZE,
  peekFirstExplorePage,
  startFirstExplorePage,
} from './firstExplorePage';

vi.mock('../../core/auth/authClient', () => ({ authClient: { currentUser: null } }));
vi.mock('../../core/services/ideaReads', () => ({ findPublicIdeas: vi.fn() }));

const PAGE = { ideas: [], lastVisible: null, hasMore: false };
const signedIn = (uid: string) => ({ currentUser: { uid } as never });

describe('the first Explore page read at start-up', () => {
  beforeEach(() => {
    vi.mocked(findPublicIdeas).mockReset().mockResolvedValue(PAGE);
    dropFirstExplorePage();
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ['', true],
    ['#', true],
    ['#/', true],
    ['#/?tab=explore', true],
    ['#/?tab=unknown', true],
    ['#/?q=1&tab=people', false],
    ['#/?tab=my-ideas', false],
    ['#/idea/abc', false],
    ['#/profile', false],
  ])('address %j opens Explore: %s', (hash, expected) => {
    expect(opensExplore(hash)).toBe(expected);
  });

  it('reads the opening page for the stored account, only when the address opens Explore', async () => {
    startFirstExplorePage('#/profile', signedIn('me'));
    startFirstExplorePage('#/', { currentUser: null });
    expect(findPublicIdeas).not.toHaveBeenCalled();
    expect(peekFirstExplorePage('me')).toBeNull();

    startFirstExplorePage('#/', signedIn('me'));
    expect(findPublicIdeas).toHaveBeenCalledWith(OPENING_FILTERS, PAGE_SIZE);
    const record = peekFirstExplorePage('me');
    expect(record?.ready).toBeNull();
    await record?.page;
    expect(record?.ready).toBe(PAGE);
  });

  it('gives the page only to the same account, while fresh, until it is used up', () => {
    vi.useFakeTimers();
    startFirstExplorePage('#/', signedIn('me'));
    const started = Date.now();
    expect(peekFirstExplorePage('someone-else')).toBeNull();
    expect(peekFirstExplorePage(null)).toBeNull();
    // Looking does not use it up: a repeated render sees the same page.
    expect(peekFirstExplorePage('me', started + EARLY_PAGE_FRESH_MS)).not.toBeNull();
    expect(peekFirstExplorePage('me', started + EARLY_PAGE_FRESH_MS)).not.toBeNull();
    expect(peekFirstExplorePage('me', started + EARLY_PAGE_FRESH_MS + 1)).toBeNull();
    dropFirstExplorePage();
    expect(peekFirstExplorePage('me', started)).toBeNull();
  });

  it('leaves a failed read to the dashboard without an unhandled rejection', async () => {
    vi.mocked(findPublicIdeas).mockRejectedValue(new Error('unavailable'));
    startFirstExplorePage('#/', signedIn('me'));
    const record = peekFirstExplorePage('me');
    await expect(record?.page).rejects.toThrow('unavailable');
    expect(record?.ready).toBeNull();
  });
});
