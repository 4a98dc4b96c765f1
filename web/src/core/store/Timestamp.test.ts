import { describe, expect, it } from 'vitest';
import { StoreError } from './StoreError';
import { Timestamp } from './Timestamp';

describe('Timestamp', () => {
  it.each<[string, number, number, number]>([
    ['the epoch', 0, 0, 0],
    ['a whole second', 1_700_000_000_000, 1_700_000_000, 0],
    ['milliseconds', 1_700_000_000_123, 1_700_000_000, 123_000_000],
    ['before the epoch', -1, -1, 999_000_000],
    ['a fraction of a millisecond', 1.5, 0, 1_500_000],
  ])('converts %s from and to milliseconds', (_, millis, seconds, nanoseconds) => {
    const timestamp = Timestamp.fromMillis(millis);
    expect([timestamp.seconds, timestamp.nanoseconds]).toEqual([seconds, nanoseconds]);
    expect(timestamp.toMillis()).toBe(millis);
  });

  it('converts to and from a Date', () => {
    const date = new Date('2026-03-04T05:06:07.089Z');
    const timestamp = Timestamp.fromDate(date);
    expect(timestamp.toDate()).toEqual(date);
    expect(new Timestamp(1, 500).toDate().getTime()).toBe(1000);
  });

  it('takes now from the clock', () => {
    const before = Date.now();
    const now = Timestamp.now().toMillis();
    expect(now).toBeGreaterThanOrEqual(before);
    expect(now).toBeLessThanOrEqual(Date.now());
  });

  it('compares by value', () => {
    expect(new Timestamp(5, 6).isEqual(new Timestamp(5, 6))).toBe(true);
    expect(new Timestamp(5, 6).isEqual(new Timestamp(5, 7))).toBe(false);
    expect(new Timestamp(5, 6).isEqual(new Timestamp(6, 6))).toBe(false);
  });

  it('orders chronologically with < and > through valueOf', () => {
    const times = [
      new Timestamp(-62_135_596_800, 0),
      new Timestamp(-1, 999_999_999),
      new Timestamp(0, 0),
      new Timestamp(0, 1),
      new Timestamp(9, 999_999_999),
      new Timestamp(10, 0),
      new Timestamp(253_402_300_799, 999_999_999),
    ];
    for (let i = 0; i + 1 < times.length; i++) {
      expect(times[i] < times[i + 1]).toBe(true);
      expect(times[i + 1] > times[i]).toBe(true);
    }
    const shuffled = [times[4], times[0], times[6], times[2], times[5], times[1], times[3]];
    expect(shuffled.sort((x, y) => (x.valueOf() < y.valueOf() ? -1 : 1))).toEqual(times);
  });

  it.each<[string, () => Timestamp]>([
    ['nanoseconds below 0', () => new Timestamp(0, -1)],
    ['nanoseconds of a whole second', () => new Timestamp(0, 1_000_000_000)],
    ['fractional nanoseconds', () => new Timestamp(0, 0.5)],
    ['fractional seconds', () => new Timestamp(0.5, 0)],
    ['seconds before year 1', () => new Timestamp(-62_135_596_801, 0)],
    ['seconds after year 9999', () => new Timestamp(253_402_300_800, 0)],
    ['NaN milliseconds', () => Timestamp.fromMillis(Number.NaN)],
    ['an invalid Date', () => Timestamp.fromDate(new Date('not a date'))],
  ])('refuses %s', (_, make) => {
    expect(make).toThrow(StoreError);
    expect(make).toThrow(expect.objectContaining({ code: 'invalid-argument' }));
  });
});
