import { describe, expect, it } from 'vitest';
import { splitAnnouncement } from './announcementText';

describe('splitAnnouncement', () => {
  it.each([
    ['one line is both title and body', 'Road closed', { title: 'Road closed', message: 'Road closed' }],
    ['first line the title, the rest the body', 'Power cut\nSave your work.\nBack at 5.', { title: 'Power cut', message: 'Save your work.\nBack at 5.' }],
    ['a blank first line gives "Announcement"', '\nBring snacks', { title: 'Announcement', message: 'Bring snacks' }],
    ['an empty body falls back to the whole text', 'Title\n   ', { title: 'Title', message: 'Title\n   ' }],
  ])('%s', (_case, text, expected) => {
    expect(splitAnnouncement(text)).toEqual(expected);
  });
});
