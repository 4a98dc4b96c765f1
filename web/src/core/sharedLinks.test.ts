import { describe, expect, it } from 'vitest';
import { appAddressForSharedLink } from './sharedLinks';

describe('shared links', () => {
  it.each([
    ['/idea/abc/public-square', '', '', '/#/idea/abc/public-square'],
    ['/idea/abc/public-square/', '', '', '/#/idea/abc/public-square'],
    ['/idea/abc/public-square', '?ref=mail', '', '/?ref=mail#/idea/abc/public-square'],
    ['/idea/abc/public-square', '', '#', '/#/idea/abc/public-square'],
    ['/idea/abc/public-square', '', '#/profile', null],
    ['/', '', '', null],
    ['/idea/abc', '', '', null],
    ['/idea/a/b/public-square', '', '', null],
  ])('%s%s%s becomes %s', (pathname, search, hash, expected) => {
    expect(appAddressForSharedLink({ pathname, search, hash })).toBe(expected);
  });
});
