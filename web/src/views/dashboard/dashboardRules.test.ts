import { describe, expect, it } from 'vitest';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { isGuestUser, paramForTab, tabFromParam, visibleTabs } from './dashboardTabs';
import { domainTintIndex } from './domainTint';
import { exploreFailureText } from './ExploreTab';
import { matchesIdeaSearch, matchesScore, mergeIdeaLists, recommendedIdeas, type ScoreFilter } from './ideaFilters';
import { computeSkillMatch } from './skillMatch';
import { loadIdeaViewMode, saveIdeaViewMode, viewModeKey } from './viewMode';

const user = (fields: Partial<UserProfile> = {}): UserProfile => ({ id: 'u1', displayName: 'Ada', email: 'a@x.io', role: 'executor', ...fields });
const idea = (fields: Partial<Idea> = {}): Idea => ({
  id: 'i1',
  title: 'Idea',
  overview: '',
  icUserId: 'owner',
  status: 'active',
  progressStage: 'Initial Team Building',
  progressPercentage: 5,
  executorIds: [],
  ...fields,
});

describe('tabs and the address', () => {
  it.each([
    [null, 'explore'],
    ['explore', 'explore'],
    ['people', 'people'],
    ['admin', 'admin'],
    ['city-chat', 'city-chat'],
    ['nonsense', 'explore'],
    ['', 'explore'],
    ['People', 'explore'],
  ])('"tab=%s" opens %s', (param, tab) => {
    expect(tabFromParam(param)).toBe(tab);
  });

  it('writes no parameter for Explore and the id for any other tab', () => {
    expect(paramForTab('explore')).toBeNull();
    expect(paramForTab('my-ideas')).toBe('my-ideas');
  });

  it.each([
    ['no user', null, ['explore', 'city-chat', 'activity']],
    ['an anonymous user', user({ isAnonymous: true }), ['explore', 'city-chat', 'activity']],
    ['a member', user(), ['my-ideas', 'for-you', 'explore', 'people', 'city-chat', 'activity']],
    ['an administrator', user({ isAdmin: true }), ['admin', 'my-ideas', 'for-you', 'explore', 'people', 'city-chat', 'activity']],
  ])('shows %s the right tabs in bar order', (_name, viewer, ids) => {
    expect(visibleTabs(viewer).map((tab) => tab.id)).toEqual(ids);
  });

  it('treats missing and anonymous users as guests', () => {
    expect(isGuestUser(null)).toBe(true);
    expect(isGuestUser(user({ isAnonymous: true }))).toBe(true);
    expect(isGuestUser(user())).toBe(false);
  });
});

describe('view mode memory', () => {
  it('remembers the mode per user and falls back to the grid', () => {
    localStorage.clear();
    expect(viewModeKey(null)).toBe('dashboard_idea_view_mode_guest');
    expect(viewModeKey('u1')).toBe('dashboard_idea_view_mode_u1');
    saveIdeaViewMode('u1', 'list');
    expect(loadIdeaViewMode('u1')).toBe('list');
    expect(loadIdeaViewMode('u2')).toBe('grid');
    localStorage.setItem(viewModeKey('u3'), 'bogus');
    expect(loadIdeaViewMode('u3')).toBe('grid');
  });
});

describe('computeSkillMatch', () => {
  const skills = ['Tech', 'Legal', 'Music & Audio', 'Finance & Fintech'];
  it.each([
    ['no domains', user({ commitment: 'Long-term', availability: 40 }), idea({ skillsRequired: skills, commitmentRequired: 'Long-term' }), 0],
    ['two of four skills', user({ domains: ['Tech', 'Legal'] }), idea({ skillsRequired: skills }), 30],
    ['no required skills', user({ domains: ['Tech'] }), idea({ skillsRequired: [] }), 0],
    ['everything', user({ domains: ['Tech'], commitment: 'Long-term', availability: 20 }), idea({ skillsRequired: ['Tech'], commitmentRequired: 'Long-term' }), 100],
    ['long-term needs above 15 hours', user({ domains: [], availability: 15 }), idea({ commitmentRequired: 'Long-term' }), 0],
    ['short-term above 5 hours', user({ domains: [], availability: 6 }), idea({ commitmentRequired: 'Short-term' }), 20],
    ['flexible with any hours', user({ domains: [], availability: 1 }), idea({ commitmentRequired: 'Flexible' }), 10],
    ['flexible and same commitment', user({ domains: [], commitment: 'Flexible', availability: 1 }), idea({ commitmentRequired: 'Flexible' }), 30],
    ['no availability', user({ domains: [], commitment: 'Short-term' }), idea({ commitmentRequired: 'Short-term' }), 20],
    ['one of three skills rounds', user({ domains: ['Tech'] }), idea({ skillsRequired: ['Tech', 'Legal', 'Gaming & Entertainment'] }), 20],
    ['two of three skills rounds', user({ domains: ['Tech', 'Legal'] }), idea({ skillsRequired: ['Tech', 'Legal', 'Gaming & Entertainment'] }), 40],
  ])('%s', (_name, person, target, expected) => {
    expect(computeSkillMatch(person, target)).toBe(expected);
  });
});

describe('domain chip tint', () => {
  // Worked out by hand from the hash: only the shift wraps to 32 bits, not the running sum.
  it.each([
    ['', 0],
    ['a', 1],
    ['Tech', 6],
    ['Legal', 1],
    ['Creative & Design', 7],
    ['Healthcare & Medical', 4],
    ['Transportation & Logistics', 5],
    ['é😀', 4],
  ])('"%s" takes tint %i', (domain, tint) => {
    expect(domainTintIndex(domain)).toBe(tint);
  });
});

describe('local idea filters', () => {
  it.each<[ScoreFilter, number | undefined, boolean]>([
    ['medium', 20, true],
    ['medium', 39, true],
    ['medium', 40, false],
    ['medium', 19, false],
    ['high', 40, true],
    ['low', undefined, true],
    ['low', 20, false],
    ['all', undefined, true],
  ])('score %s keeps a score of %s: %s', (filter, score, kept) => {
    const scored = idea({ aiReport: score === undefined ? undefined : ({ totalScore: score } as Idea['aiReport']) });
    expect(matchesScore(scored, filter)).toBe(kept);
  });

  it('searches title, overview, deliverables and skills without regard to case', () => {
    const target = idea({ title: 'Solar Roofs', overview: 'Panels', deliverables: 'A pilot', skillsRequired: ['Energy & Sustainability'] });
    for (const term of ['solar', 'PANELS', 'pilot', 'energy', '']) expect(matchesIdeaSearch(target, term)).toBe(true);
    expect(matchesIdeaSearch(target, 'music')).toBe(false);
  });

  it('merges lists once per id, newest first, a missing time last', () => {
    const a = idea({ id: 'a', createdAt: { seconds: 10 } });
    const b = idea({ id: 'b', createdAt: { seconds: 30 } });
    const c = idea({ id: 'c' });
    expect(mergeIdeaLists([a, c], [b, a], [c]).map((entry) => entry.id)).toEqual(['b', 'a', 'c']);
  });

  it('recommends active, public ideas matching above 20, best first', () => {
    const viewer = user({ domains: ['Tech', 'Legal'] });
    const ideas = [
      idea({ id: 'half', visibility: 'public', skillsRequired: ['Tech', 'Music & Audio'] }),
      idea({ id: 'full', skillsRequired: ['Tech', 'Legal'] }),
      idea({ id: 'confidential', isConfidential: true, skillsRequired: ['Tech'] }),
      idea({ id: 'private', visibility: 'private', skillsRequired: ['Tech'] }),
      idea({ id: 'draft', status: 'draft', visibility: 'public', skillsRequired: ['Tech'] }),
      idea({ id: 'weak', visibility: 'public', skillsRequired: ['Tech', 'Music & Audio', 'Gaming & Entertainment'] }),
    ];
    expect(recommendedIdeas(ideas, viewer, '').map((entry) => entry.idea.id)).toEqual(['full', 'half']);
  });

  it('names a missing index apart from other failures', () => {
    expect(exploreFailureText(new Error('Database index is missing. Please contact support or try different filters.'))).toBe(
      'Database index is missing. Please try different filters or contact support.',
    );
    expect(exploreFailureText(new Error('unavailable'))).toBe('Could not load ideas. Please try refreshing.');
  });
});
