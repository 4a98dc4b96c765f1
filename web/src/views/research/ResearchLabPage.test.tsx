import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { deleteResource, deleteResources } from '../../core/services/discussionService';
import { updateIdeaReport } from '../../core/services/firestoreService';
import { generateIdeaReport } from '../../core/services/geminiService';
import { THEME_STORAGE_KEY, ThemeProvider } from '../../core/theme/ThemeContext';
import { useToast } from '../../core/toast/ToastContext';
import type { Resource } from '../../core/types/discussion';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { IdeaProgressStage } from '../../core/vocabulary';
import { useIdeaData, type IdeaData } from '../ideas/detail/useIdeaData';
import { sampleReport } from '../ideas/report/reportFixture';
import { generateAndDownloadPdf } from './pdf/pdfService';
import ResearchLabPage, { PDF_ERROR_MS } from './ResearchLabPage';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));
// The room guide has its own tests; here it would only stand over the lab.
vi.mock('../shared/guide/AvatarGuide', () => ({ AvatarGuide: () => null }));
vi.mock('../../core/services/analyticsService', () => ({ trackEvent: vi.fn(async () => undefined) }));
vi.mock('../../core/services/firestoreService', () => ({ updateIdeaReport: vi.fn(async () => undefined) }));
vi.mock('../../core/services/geminiService', () => ({
  generateIdeaReport: vi.fn(),
  generateResourceSuggestions: vi.fn(),
  runResearchSweep: vi.fn(),
  summarizeResourceContent: vi.fn(),
}));
vi.mock('../../core/services/discussionService', () => ({
  addResource: vi.fn(),
  updateResource: vi.fn(),
  deleteResource: vi.fn(async () => undefined),
  deleteResources: vi.fn(async () => 2),
  toggleResourceUpvote: vi.fn(),
}));
vi.mock('../ideas/detail/useIdeaData', () => ({ useIdeaData: vi.fn() }));
vi.mock('./pdf/pdfService', () => ({ generateAndDownloadPdf: vi.fn() }));

const addToast = vi.fn();
const person = (id: string, extra: Partial<UserProfile> = {}): UserProfile => ({ id, displayName: `Person ${id}`, email: `${id}@example.org`, ...extra });
const owner = person('ic');
const editor = person('ed');

const baseIdea: Idea = {
  id: 'i1',
  title: 'Solar Roofs',
  overview: 'Panels',
  icUserId: 'ic',
  status: 'active',
  joinability: 'open',
  progressStage: IdeaProgressStage.Prototyping,
  progressPercentage: 25,
  executorIds: ['ed'],
  editorIds: ['ed'],
  aiReport: sampleReport({ totalScore: 36 }),
  researchLabVisibility: { isPublic: true, analysis: true, executionPreparation: true, resourceLibrary: true },
};

const resource = (id: string): Resource => ({ id, ideaId: 'i1', name: `Res ${id}`, url: `https://${id}.example`, category: 'Tool', addedBy: 'ic', upvotes: [] });

function open(viewer: UserProfile, idea: Partial<Idea> = {}, resources: Resource[] = []) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: viewer } as ReturnType<typeof useAuth>);
  const data: IdeaData = {
    idea: { ...baseIdea, ...idea },
    icUser: owner,
    tasks: [],
    executors: [editor],
    teamMembers: [owner, editor],
    incomingProposals: [],
    outgoingProposals: [],
    requestedExecutors: [],
    resources,
    isLoading: false,
    error: null,
  };
  vi.mocked(useIdeaData).mockReturnValue(data);
  return render(
    <ThemeProvider>
      <MemoryRouter initialEntries={['/idea/i1/research-lab']}>
        <Routes>
          <Route path="/idea/:ideaId/research-lab" element={<ResearchLabPage />} />
        </Routes>
      </MemoryRouter>
    </ThemeProvider>,
  );
}

beforeEach(() => {
  window.localStorage.setItem(THEME_STORAGE_KEY, 'light');
  window.localStorage.setItem('hasSeenDarkModeIndicator', 'true');
  vi.mocked(useToast).mockReturnValue({ addToast, toasts: [], removeToast: vi.fn() });
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
  vi.useRealTimers();
  window.localStorage.clear();
});

describe('regeneration', () => {
  it('an editor who is not the Idea Contributor sees "Regenerate Report", and pressing it opens nothing', async () => {
    open(editor);
    fireEvent.click(await screen.findByRole('button', { name: 'Regenerate Report' }));
    expect(screen.queryByText('Edit & Regenerate Report')).toBeNull();
  });

  it('the Idea Contributor regenerates with the edits and the cache bypassed, and stores the new report', async () => {
    const fresh = sampleReport({ totalScore: 44 });
    vi.mocked(generateIdeaReport).mockResolvedValue(fresh);
    open(owner);
    fireEvent.click(await screen.findByRole('button', { name: 'Regenerate Report' }));
    const dialog = await screen.findByRole('dialog');
    fireEvent.change(within(dialog).getByLabelText('💡 Idea Title'), { target: { value: 'Solar Roofs 2' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Regenerate with Edits' }));
    await waitFor(() => expect(updateIdeaReport).toHaveBeenCalledWith('i1', fresh));
    expect(generateIdeaReport).toHaveBeenCalledWith(expect.objectContaining({ id: 'i1', title: 'Solar Roofs 2', email: 'ic@example.org' }), true);
    expect(addToast).toHaveBeenCalledWith('AI report regenerated successfully with your edits!', 'success');
  });

  it('a failed regeneration toasts its message or the fallback', async () => {
    vi.mocked(generateIdeaReport).mockRejectedValue(new Error(''));
    open(owner);
    fireEvent.click(await screen.findByRole('button', { name: 'Regenerate Report' }));
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Regenerate with Edits' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('An error occurred during regeneration.', 'error'));
    expect(updateIdeaReport).not.toHaveBeenCalled();
    expect((screen.getByRole('button', { name: 'Regenerate Report' }) as HTMLButtonElement).disabled).toBe(false);
  });
});

describe('the PDF', () => {
  it('shows a failure under the buttons and removes it after five seconds', async () => {
    vi.mocked(generateAndDownloadPdf).mockRejectedValue(new Error('Could not generate the PDF report.'));
    open(owner);
    fireEvent.click(await screen.findByRole('button', { name: 'Download PDF' }));
    const shownAt = Date.now();
    expect(await screen.findByText('Could not generate the PDF report.')).toBeTruthy();
    expect(generateAndDownloadPdf).toHaveBeenCalledWith(expect.objectContaining({ id: 'i1' }), baseIdea.aiReport, owner);
    await waitFor(() => expect(screen.queryByText('Could not generate the PDF report.')).toBeNull(), { timeout: PDF_ERROR_MS + 2000 });
    expect(Date.now() - shownAt).toBeGreaterThanOrEqual(PDF_ERROR_MS - 100);
  }, 15_000);

  it('is offered only with a report', async () => {
    open(owner, { aiReport: undefined });
    expect(await screen.findByText('AI analysis report is not available.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Download PDF' })).toBeNull();
  });
});

describe('execution preparation', () => {
  it.each([
    ['the Idea Contributor', owner, true],
    ['an executor who cannot edit', person('ex'), false],
  ])('without a blueprint %s sees "Generate Full Report": %s', async (_, viewer, offered) => {
    open(viewer, { executorIds: ['ed', 'ex'], aiReport: { ...sampleReport(), executionBlueprint: undefined } as never });
    fireEvent.click(await screen.findByRole('tab', { name: 'Execution Preparation' }));
    expect(screen.getByText('Execution Blueprint Not Found')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Generate Full Report' }) !== null).toBe(offered);
  });
});

describe('the library', () => {
  it('an outsider on an idea that opens only the library gets that tab alone, active', async () => {
    open(person('out'), { researchLabVisibility: { isPublic: true, analysis: false, executionPreparation: false, resourceLibrary: true } });
    const tabs = await screen.findAllByRole('tab');
    expect(tabs.map((tab) => tab.textContent)).toEqual(['Resource Library']);
    expect(tabs[0].getAttribute('aria-selected')).toBe('true');
  });

  it('an anonymous outsider sees "Access Denied" although every switch is on', async () => {
    open(person('anon', { isAnonymous: true }));
    expect(await screen.findByText('Access Denied')).toBeTruthy();
  });

  it('deletes a selection with one call and toasts the count', async () => {
    open(owner, {}, [resource('a'), resource('b'), resource('c')]);
    fireEvent.click(await screen.findByRole('tab', { name: 'Resource Library' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select Multiple' }));
    fireEvent.click(screen.getByLabelText('Select Res a'));
    fireEvent.click(screen.getByLabelText('Select Res c'));
    fireEvent.click(screen.getByRole('button', { name: 'Delete Selected (2)' }));
    const confirm = await screen.findByRole('dialog');
    expect(within(confirm).getByText('Are you sure you want to delete 2 resources?')).toBeTruthy();
    fireEvent.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('2 resources deleted.', 'success'));
    expect(deleteResources).toHaveBeenCalledTimes(1);
    expect(deleteResources).toHaveBeenCalledWith('i1', ['a', 'c']);
    expect(deleteResource).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: /Delete Selected/ })).toBeNull();
  });

  it('a refused bulk delete deletes nothing and says so', async () => {
    vi.mocked(deleteResources).mockRejectedValueOnce(new Error('Only the Idea Contributor, an editor or the resource\'s adder can change it.'));
    open(owner, {}, [resource('a')]);
    fireEvent.click(await screen.findByRole('tab', { name: 'Resource Library' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select Multiple' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select All' }));
    expect(screen.getByRole('button', { name: 'Deselect All' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Delete Selected (1)' }));
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to delete resources.', 'error'));
  });
});
