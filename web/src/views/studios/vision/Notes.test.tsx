import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Notes } from './Notes';
import { loadNotes, notesKey, saveNotes, type Note } from './notesStorage';

const note = (id: string, title: string, updatedAt: number): Note => ({ id, title, content: `${title} body`, color: 'bg-white dark:bg-gray-800', createdAt: 1, updatedAt });
const planNotes = [note('p1', 'From the plan', 5)];

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const cards = () => within(screen.getByRole('list', { name: 'Notes' })).queryAllByRole('heading').map((heading) => heading.textContent);

describe('notes in local storage', () => {
  it('keeps one list per user and idea, and ignores an unreadable value with a log line', () => {
    saveNotes('u1', 'i1', [note('a', 'Mine', 1)]);
    saveNotes('u2', 'i1', [note('b', 'Theirs', 1)]);
    expect(localStorage.getItem('notes-u1-i1')).toContain('Mine');
    expect(loadNotes('u1', 'i1').map((n) => n.title)).toEqual(['Mine']);
    expect(loadNotes('u1', 'i2')).toEqual([]);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    localStorage.setItem(notesKey('u1', 'i1'), '{not json');
    expect(loadNotes('u1', 'i1')).toEqual([]);
    expect(warn).toHaveBeenCalledWith('Failed to load notes from local storage:', expect.anything());
  });

  it('starts a user without local notes from the plan, and one with local notes from theirs', () => {
    render(<Notes notes={planNotes} onChange={vi.fn()} isLocked={false} ideaId="i1" userId="u2" />);
    expect(cards()).toEqual(['From the plan']);
    cleanup();
    saveNotes('u3', 'i1', [note('c', 'Local one', 9)]);
    render(<Notes notes={planNotes} onChange={vi.fn()} isLocked={false} ideaId="i1" userId="u3" />);
    expect(cards()).toEqual(['Local one']);
  });
});

describe('the notes board', () => {
  it('creates a note from the composer first in the list, stores it and hands it over; spaces only create nothing', () => {
    const onChange = vi.fn();
    saveNotes('u1', 'i1', [note('old', 'Older', 1)]);
    render(<Notes notes={[]} onChange={onChange} isLocked={false} ideaId="i1" userId="u1" />);
    const composer = screen.getByPlaceholderText('Take a note...');
    fireEvent.focus(composer);
    fireEvent.change(screen.getByPlaceholderText('Title'), { target: { value: '   ' } });
    fireEvent.change(composer, { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onChange).not.toHaveBeenCalled();

    fireEvent.focus(composer);
    fireEvent.change(screen.getByPlaceholderText('Title'), { target: { value: ' Pricing ' } });
    fireEvent.change(composer, { target: { value: 'Try three tiers\nthen survey' } });
    fireEvent.mouseDown(document.body);
    expect(onChange).toHaveBeenCalledTimes(1);
    const [list] = onChange.mock.calls[0] as [Note[]];
    expect(list.map((n) => [n.title, n.content, n.color])).toEqual([
      ['Pricing', 'Try three tiers\nthen survey', 'bg-white dark:bg-gray-800'],
      ['Older', 'Older body', 'bg-white dark:bg-gray-800'],
    ]);
    expect(loadNotes('u1', 'i1')).toEqual(list);
    expect(cards()).toEqual(['Pricing', 'Older']);
  });

  it('shows a locked board without composer or card actions', () => {
    saveNotes('u1', 'i1', [note('a', 'Mine', 1)]);
    render(<Notes notes={[]} onChange={vi.fn()} isLocked ideaId="i1" userId="u1" />);
    expect(screen.queryByPlaceholderText('Take a note...')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Delete note' })).toBeNull();
    expect(cards()).toEqual(['Mine']);
  });
});
