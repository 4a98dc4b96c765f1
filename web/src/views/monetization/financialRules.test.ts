import { describe, expect, it } from 'vitest';
import type { CostItem, Financials, ModelVote, RevenueStream } from '../../core/types/financials';
import { applyVote, dashboardFigures, financialsOf, hubIsOpen, lineChanges, modelScore, parseAmount, recurringRevenue, runwayFill, runwayText, runwayTone } from './financialRules';

const revenue = (amount: number, category: RevenueStream['category'], id = `r${amount}`): RevenueStream => ({
  id,
  name: id,
  description: '',
  amount,
  date: '2026-01-01T00:00:00.000Z',
  category,
});
const cost = (amount: number, recurring: boolean | undefined, id = `c${amount}`): CostItem => ({
  id,
  name: id,
  type: 'fixed',
  amount,
  date: '2026-01-01T00:00:00.000Z',
  category: 'Operations',
  recurring,
});
const record = (changes: Partial<Financials>): Financials => ({ ...financialsOf(undefined), ...changes });

describe('dashboard figures', () => {
  it.each([
    ['no record at all', financialsOf(undefined), { mrr: 0, arr: 0, totalCosts: 0, netProfit: 0, runway: 0 }],
    ['ARR falls back to twelve times MRR', record({ currentMRR: 150 }), { mrr: 150, arr: 1800 }],
    ['a stored ARR of 0 counts as unset', record({ currentMRR: 10, currentARR: 0 }), { arr: 120 }],
    ['a stored ARR wins', record({ currentMRR: 10, currentARR: 500 }), { arr: 500 }],
    [
      'revenue 180 against costs 40 (recurring) and 60 (not)',
      record({ revenueStreams: [revenue(100, 'recurring'), revenue(50, 'subscription'), revenue(30, 'one-time')], costStructure: [cost(40, true), cost(60, false)] }),
      { totalRevenue: 180, totalCosts: 100, netProfit: 80, recurringCosts: 40, runway: 4.5 },
    ],
    ['a cost without the flag is recurring', record({ revenueStreams: [revenue(30, 'one-time')], costStructure: [cost(10, undefined)] }), { recurringCosts: 10, runway: 3 }],
    ['costs above revenue', record({ revenueStreams: [revenue(10, 'commission')], costStructure: [cost(25, true)] }), { netProfit: -15 }],
  ])('%s', (_name, financials, expected) => {
    expect(dashboardFigures(financials)).toMatchObject(expected);
  });

  it('tolerates a stored record with lists missing or malformed', () => {
    const stored = financialsOf({ revenueStreams: 'x', costStructure: [{ id: 'c', amount: 'ten' }] });
    expect(dashboardFigures(stored)).toMatchObject({ totalRevenue: 0, totalCosts: 0 });
  });
});

describe('runway', () => {
  it.each([
    [0, 'N/A', 0, 'red'],
    [4.5, '4.5 months', 4.5 / 24, 'red'],
    [6, '6.0 months', 0.25, 'yellow'],
    [11.96, '12.0 months', 11.96 / 24, 'yellow'],
    [12, '12.0 months', 0.5, 'green'],
    [30, '30.0 months', 1, 'green'],
  ])('%s months reads %s, fills %s and is %s', (runway, text, fill, tone) => {
    expect(runwayText(runway)).toBe(text);
    expect(runwayFill(runway)).toBeCloseTo(fill);
    expect(runwayTone(runway)).toBe(tone);
  });
});

describe('the recurring revenue a save stores', () => {
  it.each([
    [[revenue(100, 'recurring'), revenue(50, 'subscription'), revenue(30, 'one-time')], 150, 1800],
    [[revenue(30, 'one-time'), revenue(20, 'commission')], 0, 0],
    [[], 0, 0],
  ])('%#', (streams, mrr, arr) => {
    expect(recurringRevenue(streams)).toEqual({ mrr, arr });
  });

  it.each([
    ['12.5', 12.5],
    ['', 0],
    ['abc', 0],
    ['-3', -3],
  ])('the entry %j is %s', (text, amount) => {
    expect(parseAmount(text)).toBe(amount);
  });
});

describe('votes on a model', () => {
  const now = new Date('2026-03-01T10:00:00.000Z');
  const earlier: ModelVote = { userId: 'u1', modelId: 'm1', vote: 'upvote', createdAt: '2026-02-01T00:00:00.000Z' };
  const other: ModelVote = { userId: 'u2', modelId: 'm1', vote: 'downvote', createdAt: '2026-02-02T00:00:00.000Z' };

  it.each([
    ['a first vote is added', [other], 'upvote', [other, { userId: 'u1', modelId: 'm1', vote: 'upvote', createdAt: now.toISOString() }]],
    ['the same vote again withdraws it', [earlier, other], 'upvote', [other]],
    ['another vote replaces it and keeps its time', [earlier, other], 'downvote', [{ ...earlier, vote: 'downvote' }, other]],
  ] as const)('%s', (_name, votes, kind, expected) => {
    expect(applyVote([...votes], 'u1', 'm1', kind, now)).toEqual(expected);
  });

  it('up twice leaves no vote; up then down leaves one downvote', () => {
    const twice = applyVote(applyVote([], 'u1', 'm1', 'upvote', now), 'u1', 'm1', 'upvote', now);
    expect(twice).toEqual([]);
    const moved = applyVote(applyVote([], 'u1', 'm1', 'upvote', now), 'u1', 'm1', 'downvote', now);
    expect(moved.map((vote) => vote.vote)).toEqual(['downvote']);
  });

  it('scores upvotes minus downvotes of that model only', () => {
    const votes: ModelVote[] = [earlier, other, { ...earlier, userId: 'u3' }, { ...other, modelId: 'm2' }];
    expect([modelScore(votes, 'm1'), modelScore(votes, 'm2'), modelScore(votes, 'm3')]).toEqual([1, -1, 0]);
  });
});

describe('what a finance save sends', () => {
  it('names the new and changed lines and the removed ids, not the untouched ones', () => {
    const before = [revenue(1, 'recurring', 'a'), revenue(2, 'recurring', 'b'), revenue(3, 'recurring', 'c')];
    const after = [before[0], { ...before[1], amount: 20 }, revenue(4, 'one-time', 'd')];
    expect(lineChanges(before, after)).toEqual({ upsert: [after[1], after[2]], remove: ['c'] });
    expect(lineChanges(before, before)).toEqual({ upsert: [], remove: [] });
  });
});

describe('the stage gate', () => {
  it.each([
    ['First Prototype In Progress', false],
    ['MVP Development', true],
    ['Monetization', true],
    ['Something else', false],
    [undefined, false],
  ])('%s opens the hub: %s', (stage, open) => {
    expect(hubIsOpen(stage)).toBe(open);
  });
});
