import { describe, expect, it } from 'vitest';
import { describeFailure, detailToShow } from './errorDetail';

describe('describeFailure', () => {
  const withStack = new Error('boom');
  withStack.stack = 'Error: boom\n    at render (App.tsx:3:9)';
  const withoutStack = new Error('no stack here');
  withoutStack.stack = undefined;

  it.each<[string, unknown, string]>([
    ['a thrown string as it is', 'plain failure', 'plain failure'],
    ['the stack of an error', withStack, 'Error: boom\n    at render (App.tsx:3:9)'],
    ['the message when there is no stack', withoutStack, 'no stack here'],
    ['the message of an error-like object', { message: 'from a worker' }, 'from a worker'],
    ['the text form of anything else', 42, '42'],
    ['"Unknown error" for undefined', undefined, 'Unknown error'],
    ['"Unknown error" for null', null, 'Unknown error'],
    ['"Unknown error" for an empty string', '', 'Unknown error'],
  ])('gives %s', (_, error, expected) => {
    expect(describeFailure(error)).toBe(expected);
  });
});

describe('detailToShow', () => {
  it.each([
    ['localhost', true],
    ['127.0.0.1', true],
    ['example.com', false],
    ['localhost.example.com', false],
    ['127.0.0.10', false],
    ['', false],
  ])('on host "%s" shows a detail: %s', (hostname, shown) => {
    expect(detailToShow('oops', hostname)).toBe(shown ? 'oops' : null);
  });
});
