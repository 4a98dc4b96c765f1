import { describe, expect, it } from 'vitest';
import type { IdeaAnalyticsRow } from '../../../core/types/analytics';
import { csvCell, csvFileName, ideaRowsCsv, nextSort } from './ideaRows';
import { pagesFor } from '../pagedRows';

function row(fields: Partial<IdeaAnalyticsRow>): IdeaAnalyticsRow {
  return {
    id: 'i',
    title: 'T',
    creatorName: 'Ada',
    creatorEmail: 'ada@example.org',
    stage: 'MVP Development',
    domain: 'Tech',
    joinsCount: 0,
    teamSize: 1,
    progressPercentage: 0,
    status: 'active',
    createdAt: new Date('2026-03-01T00:00:00Z'),
    isConfidential: false,
    contributorInvolvement: false,
    joinability: 'open',
    ...fields,
  };
}

const rows = [
  row({ id: 'a', title: 'Apple', createdAt: new Date('2026-01-01T00:00:00Z'), stage: 'Monetization', joinsCount: 10 }),
  row({ id: 'b', title: 'banana', createdAt: new Date('2026-03-01T00:00:00Z'), creatorEmail: 'zed@corp.io', joinsCount: 2 }),
  row({ id: 'c', title: 'Cherry', createdAt: new Date('2026-02-01T00:00:00Z'), status: 'archived', domain: 'Legal, Tech' }),
];

describe('ideas table', () => {
  it('starts newest first; "Created" then gives oldest first; "Title" then Z to A', () => {
    let sort = { column: 'createdAt' as const, direction: 'desc' as const } as ReturnType<typeof nextSort>;
    sort = nextSort(sort, 'createdAt');
    expect(sort).toEqual({ column: 'createdAt', direction: 'asc' });
    sort = nextSort(sort, 'title');
    expect(sort).toEqual({ column: 'title', direction: 'desc' });
    expect(nextSort(sort, 'title')).toEqual({ column: 'title', direction: 'asc' });
  });

  it.each([
    [0, 20, 100_000, [0]],
    [195, 215, 100_000, [0, 1]],
    [400, 420, 100_000, [2]],
    [99_990, 100_010, 100_000, [499]],
    [0, 20, 0, []],
    [150, 170, 150, []],
  ])('rows %i to %i of %i come from pages %j', (first, last, total, expected) => {
    expect(pagesFor(first, last, total)).toEqual(expected);
  });
});

describe('CSV export', () => {
  it.each([
    ['plain', '"plain"'],
    ['say "hi"', '"say ""hi"""'],
    ['a, b\nc', '"a, b\nc"'],
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+1', '"\'+1"'],
    ['-2', '"\'-2"'],
    ['@SUM(A1)', '"\'@SUM(A1)"'],
    [35, '"35"'],
  ])('writes %j as %s', (value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });

  it('writes the header and one line per shown row in the shown order', () => {
    const shown = [rows[1], rows[0]];
    const lines = ideaRowsCsv(shown).split('\n');
    expect(lines[0]).toBe(
      '"Title","Creator","Email","Stage","Domain","Joins","Team Size","Progress %","Status","Created At","Confidential","Contributor Involvement","Joinability"',
    );
    expect(lines.slice(1)).toEqual([
      '"banana","Ada","zed@corp.io","MVP Development","Tech","2","1","0","active","2026-03-01T00:00:00.000Z","No","No","open"',
      '"Apple","Ada","ada@example.org","Monetization","Tech","10","1","0","active","2026-01-01T00:00:00.000Z","No","No","open"',
    ]);
    expect(csvFileName(new Date('2026-12-16T23:30:00Z'))).toBe('quillmere-analytics-2026-12-16.csv');
  });
});
