import { describe, expect, it } from 'vitest';
import { buildKeywords } from './buildKeywords';

describe('buildKeywords', () => {
  it.each([
    ['stop words and short words dropped, prefixes in order', ['The big idea'], ['big', 'ide', 'idea']],
    ['texts inside lists, each prefix once', ['Ada', ['Tech', 'AI & Prompt Engineering'], 'tech'], ['ada', 'tec', 'tech', 'pro', 'prom', 'promp', 'prompt', 'eng', 'engi', 'engin', 'engine', 'enginee', 'engineer', 'engineeri', 'engineerin', 'engineering']],
    ['underscores and digits split and kept', ['dev_42x'], ['dev', '42x']],
    ['other arguments ignored', [undefined, 7, null, 'Bob'], ['bob']],
  ])('%s', (_case, args, expected) => {
    expect(buildKeywords(...args)).toEqual(expected);
  });
});
