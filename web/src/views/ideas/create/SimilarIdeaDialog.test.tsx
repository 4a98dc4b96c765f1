import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getIdea } from '../../../core/services/firestoreService';
import type { SimilarityResult } from '../../../core/services/geminiService';
import type { Idea } from '../../../core/types/idea';
import { SimilarIdeaDialog } from './SimilarIdeaDialog';

vi.mock('../../../core/services/firestoreService', () => ({ getIdea: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../shared/IdeaCard', () => ({ IdeaCard: ({ idea }: { idea: Idea }) => <p>{`card of ${idea.title}`}</p> }));

const result = (fields: Partial<SimilarityResult>): SimilarityResult => ({
  isSimilar: true,
  similarIdeaId: 'other',
  similarityScore: 80,
  justification: 'Same crowd, same need',
  ...fields,
});

function show(given: SimilarityResult, handlers = { onClose: vi.fn(), onCreateAnyway: vi.fn(), onOpenIdea: vi.fn() }) {
  render(<SimilarIdeaDialog result={given} {...handlers} />);
  return handlers;
}

const buttonNames = () => screen.getAllByRole('button').map((button) => button.textContent?.replace(/\s+/g, ' ').trim());

beforeEach(() => {
  vi.mocked(getIdea).mockResolvedValue({ id: 'other', title: 'Tool library' } as Idea);
});

describe('SimilarIdeaDialog', () => {
  it.each([
    ['join', 92, ['🚪 Knock to Join This Idea', '🚪 Join This Idea Instead', '⚠️ Create Anyway (Not Recommended)']],
    ['merge', 97, ['🚪 Join This Idea', '🤝 Propose Merge/Collaboration', '⚠️ Create Anyway (Not Recommended)']],
    ['collaborate', 80, ['🤝 View & Propose Collaboration', '🚪 Join This Idea Instead', 'Create Anyway']],
  ] as const)('offers the choices of recommendation %s', async (recommendation, similarityScore, expected) => {
    show(result({ recommendation, similarityScore }));
    expect(await screen.findByText('card of Tool library')).toBeTruthy();
    expect(buttonNames()).toEqual(expected);
  });

  it('opens the similar idea once loaded, and says when it cannot be loaded', async () => {
    const handlers = show(result({ similarityScore: 86 }));
    expect(screen.getByText("Your idea is 86% similar to an existing idea. They're almost the same!")).toBeTruthy();
    expect(screen.getByText('Loading similar idea...')).toBeTruthy();
    await screen.findByText('card of Tool library');
    fireEvent.click(screen.getByRole('button', { name: /Knock to Join This Idea/ }));
    expect(handlers.onOpenIdea).toHaveBeenCalledWith('other');

    vi.mocked(getIdea).mockResolvedValue(null);
    show(result({ similarIdeaId: 'gone' }));
    expect(await screen.findByText('Could not load the similar idea details.')).toBeTruthy();
  });
});
