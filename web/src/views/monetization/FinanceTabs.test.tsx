import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CurrencyProvider } from '../../core/currency/CurrencyContext';
import { saveFinanceEntries, voteOnMonetizationModel } from '../../core/services/financialsService';
import type { MonetizationModel } from '../../core/services/geminiService';
import type { Financials } from '../../core/types/financials';
import type { Idea } from '../../core/types/idea';
import { FinanceTrackingTab } from './FinanceTrackingTab';
import { PathwaysTab } from './PathwaysTab';

vi.mock('../../core/services/financialsService', () => ({
  saveFinanceEntries: vi.fn(),
  voteOnMonetizationModel: vi.fn(),
  addFinancialsComment: vi.fn(),
  saveMonetizationModels: vi.fn(),
}));
vi.mock('../../core/services/geminiService', () => ({ generateMonetizationPathways: vi.fn() }));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));

const toasts = { saved: vi.fn(), saveFailed: vi.fn() };
const stream = (id: string, amount: number) => ({ id, name: id, description: '', amount, date: '2026-01-01T00:00:00.000Z', category: 'recurring' as const });
const stored: Financials = {
  monetizationPlan: '',
  revenueStreams: [stream('a', 100), stream('b', 50)],
  costStructure: [],
  recommendedModels: [{ id: 'm1', name: 'Subscriptions', implementationDifficulty: 'easy', revenuePotential: 'high', suitabilityScore: 80 } as MonetizationModel],
  modelVotes: [{ userId: 'u2', modelId: 'm1', vote: 'upvote', createdAt: '2026-01-01T00:00:00.000Z' }],
};

beforeEach(() => {
  vi.mocked(saveFinanceEntries).mockImplementation(async () => stored);
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

function tracking(canEdit: boolean, startWith: 'revenue' | 'cost' | null = null) {
  render(
    <CurrencyProvider>
      <FinanceTrackingTab ideaId="i1" financials={stored} canEdit={canEdit} startWith={startWith} toasts={toasts} />
    </CurrencyProvider>,
  );
}

describe('Finance Tracking', () => {
  it('saves only the lines changed, added and removed since the tab opened', async () => {
    tracking(true);
    const [first, second] = screen.getAllByTestId('revenue-line');
    fireEvent.change(within(first).getByLabelText('Amount'), { target: { value: '120' } });
    fireEvent.click(within(second).getByRole('button', { name: 'Remove' }));
    fireEvent.click(screen.getByRole('button', { name: '+ Add Cost' }));
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Save Changes' }));
    });
    const [ideaId, revenue, costs] = vi.mocked(saveFinanceEntries).mock.calls[0];
    expect(ideaId).toBe('i1');
    expect(revenue).toEqual({ upsert: [{ ...stream('a', 120) }], remove: ['b'] });
    expect(costs.upsert?.map((line) => [line.category, line.type, line.recurring])).toEqual([['Operations', 'fixed', true]]);
    expect(costs.remove).toEqual([]);
    expect(toasts.saved).toHaveBeenCalled();
  });

  it('keeps the edits on screen when the save fails', async () => {
    vi.mocked(saveFinanceEntries).mockRejectedValue(new Error('down'));
    tracking(true);
    fireEvent.change(within(screen.getAllByTestId('revenue-line')[0]).getByLabelText('Amount'), { target: { value: 'abc' } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Save Changes' }));
    });
    expect(toasts.saveFailed).toHaveBeenCalled();
    expect((within(screen.getAllByTestId('revenue-line')[0]).getByLabelText('Amount') as HTMLInputElement).value).toBe('0');
  });

  it.each([
    ['an editor from "Add Revenue" starts with a blank revenue line', true, 'revenue', 3],
    ['a read-only viewer gets no blank line', false, 'revenue', 2],
  ] as const)('%s', (_name, canEdit, startWith, lines) => {
    tracking(canEdit, startWith);
    expect(screen.getAllByTestId('revenue-line')).toHaveLength(lines);
  });

  it('a read-only viewer sees names and amounts but no entry fields or buttons', () => {
    tracking(false);
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
    expect(screen.queryByRole('button', { name: '+ Add Revenue' })).toBeNull();
    expect(screen.getAllByTestId('revenue-line')[0].textContent).toContain('a');
  });
});

describe('Monetization Pathways', () => {
  it('a read-only viewer may still vote; the vote shows at once', async () => {
    let answer: (votes: Financials['modelVotes']) => void = () => undefined;
    vi.mocked(voteOnMonetizationModel).mockImplementation(() => new Promise((done) => (answer = (votes) => done(votes ?? []))));
    render(
      <CurrencyProvider>
        <PathwaysTab idea={{ id: 'i1', title: 'T' } as Idea} financials={stored} viewerId="u1" canEdit={false} teamSize={2} toasts={toasts} addToast={vi.fn()} />
      </CurrencyProvider>,
    );
    expect(screen.queryByRole('button', { name: 'Generate Pathways' })).toBeNull();
    expect(screen.getByTestId('model-score').textContent).toBe('1');
    fireEvent.click(screen.getByRole('button', { name: 'Downvote' }));
    expect(screen.getByTestId('model-score').textContent).toBe('0');
    expect(screen.getByRole('button', { name: 'Downvote' }).getAttribute('aria-pressed')).toBe('true');
    expect(voteOnMonetizationModel).toHaveBeenCalledWith('i1', 'u1', 'm1', 'downvote');
    await act(async () => answer([]));
    expect(toasts.saved).toHaveBeenCalled();
  });
});
