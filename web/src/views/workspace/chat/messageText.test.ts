import { describe, expect, it } from 'vitest';
import { messagePieces, realityCheckAfter, REALITY_CHECKS, type TextPiece } from './messageText';

const members = [
  { id: 'u1', displayName: 'Ada Lovelace' },
  { id: 'u2', displayName: 'Grace Hopper', username: 'amazing' },
];

const shown = (pieces: TextPiece[]) =>
  pieces.map((piece) => {
    switch (piece.kind) {
      case 'text':
        return piece.text;
      case 'bold':
        return `<b>${piece.text}</b>`;
      case 'web':
        return `<web ${piece.href}>${piece.text}</web>`;
      case 'path':
        return `<path ${piece.to}>${piece.text}</path>`;
      case 'mention':
        return `<@${piece.member.id}>`;
      case 'unknown-mention':
        return `<?${piece.token}>`;
    }
  }).join('');

describe('messagePieces', () => {
  it.each([
    ['plain words', 'plain words'],
    ['see [the plan](https://example.org/a) now', 'see <web https://example.org/a>the plan</web> now'],
    ['[site](www.example.org)', '<web https://www.example.org>site</web>'],
    ['[mail](MAILTO:team@example.org)', '<web MAILTO:team@example.org>mail</web>'],
    ['open [the board](/idea/abc/workshop)', 'open <path /idea/abc/workshop>the board</path>'],
    ['[bad](javascript:alert(1))', '<path javascript:alert(1>bad</path>)'],
    ['@Ada can you look? and @nobody too', '<@u1> can you look? and <?nobody> too'],
    ['@GraceHopper and @amazing', '<@u2> and <@u2>'],
    ['an @ alone', 'an @ alone'],
    ['go to www.example.org/x or https://a.example/b?c=1', 'go to <web https://www.example.org/x>www.example.org/x</web> or <web https://a.example/b?c=1>https://a.example/b?c=1</web>'],
    ['this is **done** and **also**', 'this is <b>done</b> and <b>also</b>'],
    ['[**label**](https://x.example) @Ada **bold** http://y.example', '<web https://x.example>**label**</web> <@u1> <b>bold</b> <web http://y.example>http://y.example</web>'],
  ])('%s', (text, expected) => {
    expect(shown(messagePieces(text, members))).toBe(expected);
  });
});

describe('realityCheckAfter', () => {
  it.each([
    [49, 120, null],
    [50, 120, REALITY_CHECKS[0]],
    [100, 120, REALITY_CHECKS[1]],
    [200, 201, REALITY_CHECKS[3]],
    [250, 251, REALITY_CHECKS[0]],
    [50, 50, null],
  ])('after message %i of %i', (position, total, expected) => {
    expect(realityCheckAfter(position, total)).toBe(expected);
  });
});
