import { describe, expect, it } from 'vitest';
import type { Resource } from '../../../core/types/discussion';
import {
  allShownSelected,
  bulkDeleteOutcome,
  bulkDeleteQuestion,
  CATEGORY_FILTERS,
  emptyLibraryText,
  mayChangeResource,
  resourceHost,
  saveFailureText,
  visibleResources,
} from './libraryRules';

const resource = (id: string, upvotes: number, category: Resource['category'] = 'Tool'): Resource => ({
  id,
  ideaId: 'i1',
  name: id,
  url: `https://${id}.example`,
  category,
  addedBy: 'u1',
  upvotes: Array.from({ length: upvotes }, (_, index) => `voter${index}`),
});

// Delivered newest first.
const library = [resource('new', 1, 'Design'), resource('mid', 3), resource('old', 1), resource('oldest', 0, 'Design')];

describe('visibleResources', () => {
  it.each([
    ['All', ['mid', 'new', 'old', 'oldest']],
    ['Tool', ['mid', 'old']],
    ['Design', ['new', 'oldest']],
    ['Legal', []],
  ] as const)('under %s → %o (most upvoted first, ties newest first)', (filter, ids) => {
    expect(visibleResources(library, filter).map((entry) => entry.id)).toEqual(ids);
  });

  it('leaves the delivered list untouched', () => {
    visibleResources(library, 'All');
    expect(library.map((entry) => entry.id)).toEqual(['new', 'mid', 'old', 'oldest']);
  });

  it('offers "All" and then every category in its fixed order', () => {
    expect(CATEGORY_FILTERS.slice(0, 4)).toEqual(['All', 'Design', 'Development', 'Marketing']);
    expect(CATEGORY_FILTERS.at(-1)).toBe('Research & Data');
  });
});

describe('texts', () => {
  it.each([
    ['All', 'Your resource library is empty.'],
    ['Tech Stack', 'No resources found in the "Tech Stack" category.'],
  ] as const)('empty under %s', (filter, text) => expect(emptyLibraryText(filter)).toBe(text));

  it.each([
    [1, 'Are you sure you want to delete 1 resource?'],
    [3, 'Are you sure you want to delete 3 resources?'],
  ])('asks before deleting %i', (count, text) => expect(bulkDeleteQuestion(count)).toBe(text));

  it.each([
    [3, 0, { text: '3 resources deleted.', type: 'success' }],
    [1, 0, { text: '1 resource deleted.', type: 'success' }],
    [2, 1, { text: '2 resources deleted. 1 failed.', type: 'success' }],
    [0, 4, { text: 'Failed to delete resources.', type: 'error' }],
  ])('%i deleted, %i failed', (deleted, failed, outcome) => expect(bulkDeleteOutcome(deleted, failed)).toEqual(outcome));

  it.each([
    [new Error('Missing or insufficient permissions'), 'Permission denied. You may not have access to add resources to this idea.'],
    [new Error('Permission denied'), 'Permission denied. You may not have access to add resources to this idea.'],
    [new Error('client is offline'), 'You are offline. Please check your internet connection.'],
    [new Error('"url" is not a web address.'), 'Failed to save resource: "url" is not a web address.'],
    [{ code: 'unavailable' }, 'Failed to save resource: unavailable'],
    ['??', 'Failed to save resource: Unknown error'],
  ])('save failure %o', (error, text) => expect(saveFailureText(error)).toBe(text));
});

describe('selection and rights', () => {
  const shown = [resource('a', 0), resource('b', 0)];
  it.each([
    [['a', 'b'], true],
    [['a', 'b', 'hidden'], true],
    [['a'], false],
    [[], false],
  ])('selected %o: all shown selected %s', (ids, all) => expect(allShownSelected(shown, new Set(ids))).toBe(all));

  it('an empty list is never "all selected"', () => expect(allShownSelected([], new Set())).toBe(false));

  it.each([
    ['u1', false, true],
    ['u2', false, false],
    ['u2', true, true],
    [undefined, false, false],
  ])('viewer %s (can edit %s) may change: %s', (viewer, canEdit, may) => {
    expect(mayChangeResource({ addedBy: 'u1' }, viewer, canEdit)).toBe(may);
  });

  it.each([
    ['https://www.figma.com/file', 'www.figma.com'],
    ['not an address', null],
  ])('host of %s', (url, host) => expect(resourceHost(url)).toBe(host));
});
