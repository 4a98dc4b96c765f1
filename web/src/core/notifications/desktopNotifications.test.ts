import { afterEach, describe, expect, it } from 'vitest';
import { isDesktopWindow, notificationsToAnnounce, SYSTEM_NOTIFICATION_TEXTS } from './desktopNotifications';
import type { AppNotification } from './notification';
import { base64UrlToBytes } from './systemNotifications';
import pushQueueSource from '../../../../server/notify/push_queue.cpp?raw';

function note(id: string, type: string, isRead = false): AppNotification {
  return { id, userId: 'me', actorId: 'ann', type, message: 'secret words', link: `/idea/${id}`, isRead, timestamp: '' };
}

describe('notificationsToAnnounce', () => {
  const cases: { name: string; seen: string[] | null; current: AppNotification[]; expected: string[] }[] = [
    { name: 'the first snapshot is old news', seen: null, current: [note('a', 'mention')], expected: [] },
    { name: 'a new mention', seen: ['a'], current: [note('b', 'mention'), note('a', 'mention')], expected: ['b'] },
    { name: 'a kind that stays in the window', seen: [], current: [note('c', 'new-comment')], expected: [] },
    { name: 'already read elsewhere', seen: [], current: [note('d', 'announcement', true)], expected: [] },
    { name: 'a read mark on an old one', seen: ['e'], current: [note('e', 'idea-invitation', true)], expected: [] },
    {
      name: 'several at once',
      seen: [],
      current: [note('f', 'idea-invitation'), note('g', 'announcement'), note('h', 'idea-left')],
      expected: ['f', 'g'],
    },
  ];
  it.each(cases)('$name', ({ seen, current, expected }) => {
    const result = notificationsToAnnounce(seen === null ? null : new Set(seen), current);
    expect(result.map((n) => n.id)).toEqual(expected);
  });
});

describe('isDesktopWindow', () => {
  afterEach(() => Reflect.deleteProperty(window, 'webkit'));
  it('is the window that offers its notifier, not any WebKit page', () => {
    expect(isDesktopWindow()).toBe(false);
    Object.defineProperty(window, 'webkit', { value: { messageHandlers: {} }, configurable: true });
    expect(isDesktopWindow()).toBe(false);
    Object.defineProperty(window, 'webkit', { value: { messageHandlers: { quillmereNotify: { postMessage() {} } } }, configurable: true });
    expect(isDesktopWindow()).toBe(true);
  });
});

describe('base64UrlToBytes', () => {
  it('decodes unpadded base64url, including the characters plain base64 spells differently', () => {
    expect([...base64UrlToBytes('-_8')]).toEqual([0xfb, 0xff]);
    expect([...base64UrlToBytes('AQID')]).toEqual([1, 2, 3]);
    expect(base64UrlToBytes('BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4')).toHaveLength(65);
  });
});

describe('SYSTEM_NOTIFICATION_TEXTS', () => {
  // The window's texts must be the server's push texts, word for word.
  const serverTable = pushQueueSource.replace(/\s+/g, ' ');
  it.each(Object.entries(SYSTEM_NOTIFICATION_TEXTS))('%s matches the server', (type, text) => {
    const q = (value: string) => JSON.stringify(value);
    expect(serverTable).toContain(`{${q(type)}, {${q(text.title)}, ${q(text.body)}, ${q(text.tag)}}}`);
  });
});
