import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as firestore from '../../../core/services/firestoreService';
import * as gemini from '../../../core/services/geminiService';
import type { AIReport } from '../../../core/types/aiReport';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { INITIAL_FORM, autosaveKey, type IdeaForm } from './ideaForm';
import { AUTOSAVE_DELAY_MS } from './useAutosave';
import { useCreateIdeaFlow, type CreateIdeaFlowStart } from './useCreateIdeaFlow';

const navigate = vi.fn();
vi.mock('react-router-dom', async (original) => ({ ...(await original<typeof import('react-router-dom')>()), useNavigate: () => navigate }));
vi.mock('../../../core/services/firestoreService', () => ({
  findRecentPublicIdeas: vi.fn(),
  publishIdea: vi.fn(),
  saveIdeaDraft: vi.fn(),
  updateIdea: vi.fn(),
}));
vi.mock('../../../core/services/geminiService', () => ({ findSimilarIdea: vi.fn(), generateIdeaReport: vi.fn() }));
vi.mock('../../../core/services/buildingTypeService', () => ({ getDefaultBuildingType: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));

const user = { id: 'u1', email: 'ada@example.org' } as UserProfile;
const report = { summary: 'Summary', totalScore: 40, detectedDomains: ['Tech'] } as AIReport;
const form: IdeaForm = { ...INITIAL_FORM, title: 'Farm to table', overview: 'Farmers', deliverables: 'App', resourcesNeeded: 'Dev' };

function render(start: Partial<CreateIdeaFlowStart> = {}, draftId?: string) {
  const wrapper = ({ children }: { children: ReactNode }) => <MemoryRouter>{children}</MemoryRouter>;
  const initial: CreateIdeaFlowStart = { activeCount: 0, form, countryCode: '+91', editingDraft: false, ...start };
  return renderHook(() => useCreateIdeaFlow(user, initial, draftId), { wrapper });
}

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
  vi.mocked(firestore.findRecentPublicIdeas).mockResolvedValue([{ id: 'other', title: 'Farm', overview: 'Farmers' } as Idea]);
  vi.mocked(gemini.generateIdeaReport).mockResolvedValue(report);
  vi.mocked(firestore.publishIdea).mockResolvedValue({ id: 'new-idea' } as Idea);
  vi.mocked(firestore.updateIdea).mockResolvedValue(undefined);
});

describe('the mode it opens in', () => {
  it.each([
    ['a new idea', {}, 'quick'],
    ['an autosaved full form', { fromAutosave: true }, 'detailed'],
    ['a draft', { editingDraft: true }, 'detailed'],
  ] as const)('%s opens the %s mode', (_name, start, mode) => {
    expect(render(start).result.current.mode).toBe(mode);
  });
});

describe('generating the report', () => {
  it.each([
    [90, 0, 'form'],
    [89, 1, 'preview'],
  ])('a similarity of %i asks for the report %i times', async (score, reports, view) => {
    vi.mocked(gemini.findSimilarIdea).mockResolvedValue({ isSimilar: true, similarIdeaId: 'other', similarityScore: score, justification: 'same' });
    const { result } = render();
    await act(() => result.current.handleGenerateReport());
    expect(gemini.generateIdeaReport).toHaveBeenCalledTimes(reports);
    expect(result.current.view).toBe(view);
    expect(result.current.similar?.similarityScore).toBe(score);
    expect(result.current.busy).toBe(false);
  });

  it('compares with recent public ideas without the opened draft, and is refused at the limit', async () => {
    vi.mocked(gemini.findSimilarIdea).mockResolvedValue({ isSimilar: false, similarIdeaId: null, similarityScore: 0, justification: null });
    const draft = render({ editingDraft: true }, 'draft-1');
    await act(() => draft.result.current.handleGenerateReport());
    expect(firestore.findRecentPublicIdeas).toHaveBeenCalledWith(50, 'draft-1');

    const full = render({ activeCount: 5 });
    await act(() => full.result.current.handleGenerateReport());
    expect(full.result.current.error).toMatch(/^You have reached the limit of 5 active ideas/);
  });
});

describe('confirming', () => {
  async function withReport(start: Partial<CreateIdeaFlowStart>, draftId?: string) {
    vi.mocked(gemini.findSimilarIdea).mockResolvedValue({ isSimilar: false, similarIdeaId: null, similarityScore: 0, justification: null });
    const rendered = render(start, draftId);
    await act(() => rendered.result.current.handleGenerateReport());
    return rendered;
  }

  it('publishes a new idea, removes the autosave and opens the idea with the tour', async () => {
    localStorage.setItem(autosaveKey('u1'), '{"title":"old"}');
    const { result } = await withReport({});
    await act(() => result.current.handleConfirmAndCreate());
    expect(firestore.publishIdea).toHaveBeenCalledTimes(1);
    expect(firestore.updateIdea).not.toHaveBeenCalled();
    expect(localStorage.getItem(autosaveKey('u1'))).toBeNull();
    expect(navigate).toHaveBeenCalledWith('/idea/new-idea?tour=true');
  });

  it('finalises an opened draft with updateIdea', async () => {
    const { result } = await withReport({ editingDraft: true }, 'draft-1');
    await act(() => result.current.handleConfirmAndCreate());
    expect(firestore.publishIdea).not.toHaveBeenCalled();
    expect(firestore.updateIdea).toHaveBeenCalledWith('draft-1', expect.objectContaining({ status: 'active' }));
    expect(navigate).toHaveBeenCalledWith('/idea/draft-1?tour=true');
  });

  it('refuses a record over the server bound as a whole, with the generic message', async () => {
    const big = { name: 'big.pdf', type: 'application/pdf', dataUrl: `data:application/pdf;base64,${'A'.repeat(2 * 1024 * 1024)}` };
    const { result } = await withReport({ form: { ...form, attachments: [big] } });
    expect(gemini.generateIdeaReport).toHaveBeenCalledWith(expect.objectContaining({ attachments: [{ name: 'big.pdf', type: 'application/pdf' }] }));
    await act(() => result.current.handleConfirmAndCreate());
    expect(firestore.publishIdea).not.toHaveBeenCalled();
    expect(result.current.error).toBe('An unexpected error occurred while creating the idea.');
    expect(result.current.busy).toBe(false);
  });
});

describe('autosave', () => {
  it('is not written for an opened draft', () => {
    vi.useFakeTimers();
    try {
      const { result } = render({ editingDraft: true }, 'draft-1');
      act(() => result.current.updateForm({ title: 'Changed' }));
      act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS * 2));
      expect(localStorage.getItem(autosaveKey('u1'))).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
