import { describe, expect, it } from 'vitest';
import { decodeValue, encodeValue, wireEqual } from './codec';
import { StoreError } from './StoreError';
import { Timestamp } from './Timestamp';
import type { WireValue } from './wire';

describe('value codec', () => {
  it.each<[string, unknown, WireValue]>([
    ['null', null, null],
    ['booleans', [true, false], [true, false]],
    ['numbers', [0, -3, 2.5, 1e300], [0, -3, 2.5, 1e300]],
    ['text', 'héllo', 'héllo'],
    ['a timestamp', new Timestamp(1_700_000_000, 5), { $ts: [1_700_000_000, 5] }],
    ['nested lists and maps', { a: [1, { b: [] }], c: {} }, { a: [1, { b: [] }], c: {} }],
    ['a key starting with $', { $x: 1 }, { $$x: 1 }],
    ['a user map that looks like a timestamp', { $ts: [1, 2] }, { $$ts: [1, 2] }],
    ['a key already starting with $$', { $$y: { $z: true } }, { $$$y: { $$z: true } }],
    ['a key with $ later on', { a$: 1 }, { a$: 1 }],
    ['a __proto__ key', JSON.parse('{"__proto__": 1}'), JSON.parse('{"__proto__": 1}')],
  ])('round-trips %s', (_, value, wire) => {
    const encoded = encodeValue(value);
    expect(encoded).toEqual(wire);
    expect(JSON.parse(JSON.stringify(encoded))).toEqual(wire);
    expect(decodeValue(encoded)).toEqual(value);
  });

  it('keeps a __proto__ key as data, never as the prototype', () => {
    const decoded = decodeValue(JSON.parse('{"__proto__": {"polluted": true}}')) as Record<string, unknown>;
    expect(Object.getPrototypeOf(decoded)).toBe(Object.prototype);
    expect(Object.keys(decoded)).toEqual(['__proto__']);
  });

  it('decodes timestamps into Timestamp objects', () => {
    const decoded = decodeValue({ at: { $ts: [10, 20] } }) as { at: Timestamp };
    expect(decoded.at).toBeInstanceOf(Timestamp);
    expect(decoded.at.isEqual(new Timestamp(10, 20))).toBe(true);
  });

  it('encodes a Date as a timestamp', () => {
    expect(encodeValue(new Date(1500))).toEqual({ $ts: [1, 500_000_000] });
  });

  class Point {
    x = 1;
  }
  const circular: Record<string, unknown> = {};
  circular.self = circular;

  it.each<[string, unknown, string]>([
    ['undefined', undefined, 'undefined'],
    ['undefined inside a map', { a: { b: undefined } }, 'at "a.b"'],
    ['undefined inside a list', { list: [1, undefined] }, 'at "list[1]"'],
    ['a function', () => 1, 'function'],
    ['a symbol', Symbol('s'), 'symbol'],
    ['a bigint', 10n, 'bigint'],
    ['NaN', Number.NaN, 'NaN'],
    ['Infinity', Number.POSITIVE_INFINITY, 'Infinity'],
    ['a class instance', new Point(), 'a Point, not a plain object'],
    ['a Map', new Map(), 'a Map, not a plain object'],
    ['an invalid Date', new Date(Number.NaN), 'Invalid Date'],
    ['a circular map', circular, 'Circular'],
  ])('rejects %s with a clear error', (_, value, text) => {
    expect(() => encodeValue(value)).toThrow(StoreError);
    expect(() => encodeValue(value)).toThrow(text);
    expect(() => encodeValue(value)).toThrow(expect.objectContaining({ code: 'invalid-argument' }));
  });

  it('accepts the same object twice when it is not circular', () => {
    const shared = { n: 1 };
    expect(encodeValue({ a: shared, b: [shared] })).toEqual({ a: { n: 1 }, b: [{ n: 1 }] });
  });

  it.each<WireValue>([{ $ts: 'soon' }, { $ts: [1] }, { $ts: [1, 'x'] }])('rejects a malformed timestamp %j', (wire) => {
    expect(() => decodeValue(wire)).toThrow(StoreError);
  });

  it.each<[string, WireValue, WireValue, boolean]>([
    ['maps in another key order', { a: 1, b: [2] }, { b: [2], a: 1 }, true],
    ['different values', { a: 1 }, { a: 2 }, false],
    ['a missing key', { a: 1 }, { a: 1, b: null }, false],
    ['lists of other lengths', [1], [1, 1], false],
    ['a list and a map', [], {}, false],
    ['null and a map', null, {}, false],
  ])('compares %s', (_, x, y, equal) => {
    expect(wireEqual(x, y)).toBe(equal);
    expect(wireEqual(y, x)).toBe(equal);
  });
});
