import { describe, expect, it } from 'vitest';
import { validateInput } from '../../../core/utils/validateInput';
import { matchMember, mentionTokens, mentionedMembers } from './mentions';

const team = [
  { id: 'ada', displayName: 'Ada Lovelace', username: 'countess' },
  { id: 'bob', displayName: 'Bob Stone' },
  { id: 'nameless', displayName: '', username: 'ghost' },
  { id: 'ann', displayName: 'Ann' },
];

describe('mentions', () => {
  it.each([
    ['first name', 'thanks @Ada!', ['ada']],
    ['whole name is cut at the space', '@Bob Stone please', ['bob']],
    ['name without spaces', 'ping @adalovelace', ['ada']],
    ['username', 'cc @countess', ['ada']],
    ['prefix without a following space matches nobody', '@Ad and @Bo', []],
    ['self-mention is dropped', '@Ann look', []],
    ['e-mail address is a token of its domain part only', 'mail bob@stone.org', []],
    ['member without a name never matches by username', '@ghost', []],
    ['case and duplicates', '@ADA @ada, @bob', ['ada', 'bob']],
    ['empty token after "@"', 'at @ all @, @.', []],
  ])('%s', (_case, text, expected) => {
    expect(mentionedMembers(text, team, 'ann').map((m) => m.id)).toEqual(expected);
  });

  it('finds token positions up to the stop characters', () => {
    expect(mentionTokens('hi @Ada, and @bob.stone;@x')).toEqual([
      { start: 3, end: 7, token: 'Ada' },
      { start: 13, end: 17, token: 'bob' },
      { start: 24, end: 26, token: 'x' },
    ]);
    expect(matchMember('Ann', team)?.id).toBe('ann');
  });
});

describe('message cleaning', () => {
  it.each([
    ['tags removed, the rest escaped and trimmed', '  <b>Ship</b> it & "go" ', 'Ship it &amp; &quot;go&quot;'],
    ['apostrophe and slash', "it's a/b", 'it&#x27;s a&#x2F;b'],
    ['a lone "<" stays, escaped', '1 < 2', '1 &lt; 2'],
    ['markup only leaves nothing', '<i></i>', ''],
  ])('%s', (_case, text, expected) => {
    expect(validateInput(text, { type: 'text', required: true, maxLength: 5000 })).toEqual({ isValid: true, sanitized: expected });
  });

  it('measures the length after cleaning and refuses blank text', () => {
    expect(validateInput('&'.repeat(1000), { maxLength: 4999 }).isValid).toBe(false);
    expect(validateInput('   ', { required: true })).toEqual({ isValid: false, sanitized: '', error: 'This field is required' });
  });
});
