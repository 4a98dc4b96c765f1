import { beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { reportError } from './errorReporting';

describe('reportError', () => {
  let log: MockInstance<typeof console.error>;
  beforeEach(() => {
    log = vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('names unknown places, skips the context line and ends with the error object', () => {
    const error = new Error('disk full');
    reportError(error);
    expect(log.mock.calls).toEqual([
      ['[Error] in Unknown Component -> Unknown Function(): disk full'],
      [error],
    ]);
  });

  it('puts the context line between the message and the error object', () => {
    const error = new TypeError('bad input');
    const context = { ideaId: 7 };
    reportError(error, { component: 'IdeaForm', function: 'submit', context });
    expect(log.mock.calls).toEqual([
      ['[Error] in IdeaForm -> submit(): bad input'],
      ['  [Context]:', context],
      [error],
    ]);
  });

  it.each([
    ['a string', 'quota exceeded', 'quota exceeded'],
    ['a number', 404, '404'],
    ['undefined', undefined, 'undefined'],
    ['a plain object', { code: 1 }, '[object Object]'],
  ])('uses the text form of %s', (_, thrown, text) => {
    reportError(thrown, { component: 'Feed' });
    expect(log.mock.calls).toEqual([[`[Error] in Feed -> Unknown Function(): ${text}`], [thrown]]);
  });

  it('never throws, even for a value without a text form or a broken console', () => {
    const bare: unknown = Object.create(null);
    expect(() => reportError(bare)).not.toThrow();
    expect(log.mock.calls[0]).toEqual(['[Error] in Unknown Component -> Unknown Function(): [object Object]']);

    log.mockImplementation(() => {
      throw new Error('console gone');
    });
    expect(() => reportError(new Error('x'))).not.toThrow();
  });
});
