import { describe, expect, it } from 'vitest';
import { announcementEntryParts, splitAnnouncement } from './announcementText';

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

describe('announcementEntryParts', () => {
  it.each([
    ['the stored entry', '📢 **Power cut**\n\nSave your work.\nBack at 5.', { title: 'Power cut', message: 'Save your work.\nBack at 5.' }],
    ['a title holding asterisks', '📢 **A **bold** plan**\n\nBody', { title: 'A **bold** plan', message: 'Body' }],
    ['an empty body', '📢 **Title**\n\n', { title: 'Title', message: '' }],
    ['an older entry without the marks', 'Road closed', null],
    ['marks without the blank line', '📢 **Title**\nBody', null],
  ])('%s', (_case, text, expected) => {
    expect(announcementEntryParts(text)).toEqual(expected);
  });
});
