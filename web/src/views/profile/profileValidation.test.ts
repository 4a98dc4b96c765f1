import { describe, expect, it, vi } from 'vitest';
import {
  DISPLAY_NAME_ERROR,
  USERNAME_RULE_ERROR,
  isWebAddress,
  profileFieldErrors,
  usernameAvailable,
} from './profileValidation';

describe('profileFieldErrors', () => {
  it.each([
    ['a valid name and handle', 'Ada', 'ada_99', {}],
    ['an empty username (optional)', 'Ada', '', {}],
    ['three characters', 'Ada', 'abc', {}],
    ['20 characters', 'Ada', 'a'.repeat(20), {}],
    ['a handle trimmed before the rule', 'Ada', ' ada ', {}],
    ['a hyphen', 'Ada', 'ada-lovelace', { username: USERNAME_RULE_ERROR }],
    ['two characters', 'Ada', 'ab', { username: USERNAME_RULE_ERROR }],
    ['21 characters', 'Ada', 'a'.repeat(21), { username: USERNAME_RULE_ERROR }],
    ['a dot', 'Ada', 'ada.l', { username: USERNAME_RULE_ERROR }],
    ['a one-letter name', 'A', 'ada', { displayName: DISPLAY_NAME_ERROR }],
    ['a 31-letter name', 'x'.repeat(31), 'ada', { displayName: DISPLAY_NAME_ERROR }],
    ['a name of spaces', '   ', 'ada', { displayName: DISPLAY_NAME_ERROR }],
    ['both wrong', 'A', 'a-b', { displayName: DISPLAY_NAME_ERROR, username: USERNAME_RULE_ERROR }],
  ])('%s', (_case, name, username, expected) => {
    expect(profileFieldErrors(name, username)).toEqual(expected);
  });
});

describe('usernameAvailable', () => {
  it.each([
    ['unchanged: never asks', 'ada', 'ada', null, true, false],
    ['cleared: never asks', '', 'ada', null, true, false],
    ['free', 'newbie', 'ada', null, true, true],
    ['taken by another user', 'bob', 'ada', { id: 'u2' }, false, true],
    ['found as the user themselves', 'ada2', undefined, { id: 'u1' }, true, true],
  ])('%s', async (_case, username, stored, owner, expected, asked) => {
    const find = vi.fn(() => Promise.resolve(owner));
    expect(await usernameAvailable(username, stored, 'u1', find)).toBe(expected);
    expect(find.mock.calls.length > 0).toBe(asked);
  });
});

describe('isWebAddress', () => {
  it.each([
    ['https://ada.dev/work', true],
    ['http://ada.dev', true],
    ['javascript:alert(1)', false],
    ['data:text/html,hi', false],
    ['ada.dev', false],
    ['', false],
  ])('%s', (url, expected) => {
    expect(isWebAddress(url)).toBe(expected);
  });
});
