import { describe, expect, it } from 'vitest';
import { PLAYLIST } from './playlist';
import { audioErrorText, formatTime, showsMiniBar, switchTrack } from './playerRules';

describe('moving through the playlist', () => {
  const count = PLAYLIST.length;
  it.each([
    ['next after the last is the first', 5, 'next', false, false, 0, false],
    ['previous before the first is the sixth', 0, 'previous', false, false, 5, false],
    ['next in the middle', 2, 'next', false, false, 3, false],
    ['switching while paused does not play', 1, { to: 4 }, false, false, 4, false],
    ['switching while playing resumes on the new track', 1, { to: 4 }, true, false, 4, true],
    ['the end of a playing track starts the next', 5, 'next', true, false, 0, true],
    ['a pending resume survives another quick switch', 3, 'previous', false, true, 2, true],
  ] as const)('%s', (_name, index, move, playing, resume, nextIndex, nextResume) => {
    expect(switchTrack(index, count, move, playing, resume)).toEqual({ index: nextIndex, resume: nextResume });
  });

  it('carries six tracks under /audio/ in the fixed order', () => {
    expect(PLAYLIST.map((track) => track.title)).toEqual([
      'Calm River Ambience',
      'Firewood Burning',
      'Melting Ice Cave',
      'Rainy Lake ASMR',
      'Calm Rain',
      'Space Ambience',
    ]);
    expect(PLAYLIST.every((track) => track.file.startsWith('/audio/') && track.file.endsWith('.mp3'))).toBe(true);
  });
});

describe('time and state shown', () => {
  it.each([
    [0, '00:00'],
    [Number.NaN, '00:00'],
    [null, '00:00'],
    [Number.POSITIVE_INFINITY, '00:00'],
    [59.9, '00:59'],
    [75, '01:15'],
    [1800, '30:00'],
    [6000, '100:00'],
  ])('%s seconds read %s', (seconds, text) => {
    expect(formatTime(seconds)).toBe(text);
  });

  it.each([
    [1, 'Audio loading aborted'],
    [2, 'Network error while loading audio'],
    [3, 'Audio decoding error'],
    [4, 'Audio format not supported'],
    [undefined, 'Unknown error'],
  ])('error code %s is logged as %s', (code, text) => {
    expect(audioErrorText(code)).toBe(text);
  });

  it.each([
    ['in the calm room', true, true, 10, false],
    ['elsewhere while playing', false, true, 0, true],
    ['elsewhere, paused after starting', false, false, 12, true],
    ['elsewhere, never started', false, false, 0, false],
  ])('the mini bar %s: %s', (_name, inRoom, playing, position, shown) => {
    expect(showsMiniBar(inRoom, playing, position)).toBe(shown);
  });
});
