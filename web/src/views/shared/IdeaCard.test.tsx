import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import type { UserProfile } from '../../core/types/user';
import { IdeaCard, ideaTeaser, type CardIdea } from './IdeaCard';
import { buildingSiteStep } from './BuildingSiteDrawing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));

const executor: UserProfile = { id: 'me', displayName: 'Me', email: 'm@x.io', role: 'executor', hasCompletedExecutorOnboarding: true };
const base: CardIdea = { id: 'i1', title: 'Solar Roofs', overview: 'Panels for every roof', progressStage: 'MVP Development', progressPercentage: 35, status: 'active', icUserId: 'owner', executorIds: [] };

function show(idea: CardIdea, props: Partial<Parameters<typeof IdeaCard>[0]> = {}, viewer: UserProfile | null = executor) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: viewer, loading: false } as ReturnType<typeof useAuth>);
  render(
    <MemoryRouter>
      <IdeaCard idea={idea} {...props} />
    </MemoryRouter>,
  );
}

describe('IdeaCard', () => {
  beforeEach(() => vi.mocked(useAuth).mockReset());

  it('teases the report summary, else the overview, never an empty text', () => {
    expect(ideaTeaser({ overview: 'x'.repeat(100), aiReport: { summary: '' } as CardIdea['aiReport'] })).toBe(`${'x'.repeat(80)}...`);
    expect(ideaTeaser({ overview: 'Short', aiReport: { summary: 'Report says' } as CardIdea['aiReport'] })).toBe('Report says...');
    expect(ideaTeaser({ overview: 'Short', aiReport: null })).toBe('Short...');
  });

  it('links the title to the idea and shows stage, match, progress and counters', () => {
    show({ ...base, isConfidential: true, aiReport: { totalScore: 42 } as CardIdea['aiReport'] }, { skillMatch: 60, openTaskCount: 3, helpRequestCount: 1 });
    expect(screen.getByRole('link', { name: 'Solar Roofs' }).getAttribute('href')).toBe('/idea/i1');
    expect(screen.getByTitle('Confidential')).toBeTruthy();
    expect(screen.getByText('MVP Development')).toBeTruthy();
    expect(screen.getByText('60%')).toBeTruthy();
    expect(screen.getByText('35%')).toBeTruthy();
    expect(screen.getByText('3 tasks')).toBeTruthy();
    expect(screen.getByText('1 help')).toBeTruthy();
    expect(screen.getByText('Score: 42')).toBeTruthy();
  });

  it('hides zero counters, clamps progress and names an untitled idea', () => {
    show({ ...base, title: '', progressPercentage: 140 });
    expect(screen.getByText('Untitled Idea')).toBeTruthy();
    expect(screen.getByText('100%')).toBeTruthy();
    expect(screen.queryByText(/tasks$/)).toBeNull();
    expect(screen.queryByText(/^Score:/)).toBeNull();
  });

  it('hides the match from an Idea Contributor without executor onboarding', () => {
    show(base, { skillMatch: 60, showActionButton: false }, { ...executor, role: 'ic', hasCompletedExecutorOnboarding: false });
    expect(screen.queryByText('60%')).toBeNull();
  });

  it('shows the cover with its alternative text instead of the drawing', () => {
    show({ ...base, coverImageUrl: '/cover.png' });
    expect(screen.getByAltText('Cover for Solar Roofs')).toBeTruthy();
    expect(screen.queryByRole('img', { name: /Building site/ })).toBeNull();
  });

  it('draws one site per stage and the first for anything else', () => {
    expect(buildingSiteStep('Idea Collection, Analysis & Blueprint')).toBe(0);
    expect(buildingSiteStep('Monetization')).toBe(8);
    expect(buildingSiteStep('Something else')).toBe(0);
    expect(buildingSiteStep(undefined)).toBe(0);
  });

  it.each([
    ['open idea with room', { joinability: 'open' as const }, '🏢 Enter Building'],
    ['open idea at capacity', { joinability: 'open' as const, maxTeamSize: 3, executorIds: ['a', 'b', 'c'] }, 'Full'],
    ['knock idea', { joinability: 'knock' as const }, '🚪 Knock to Request'],
  ])('action area for an %s', (_name, fields, label) => {
    show({ ...base, ...fields }, { onJoin: vi.fn(), onRequestJoin: vi.fn() });
    expect(screen.getByRole('button', { name: label })).toBeTruthy();
  });

  it('sends a viewer without executor onboarding to complete the profile', () => {
    show({ ...base, joinability: 'open' }, {}, { ...executor, hasCompletedExecutorOnboarding: false });
    expect(screen.getByRole('link', { name: 'Complete Profile' }).getAttribute('href')).toBe('/executor-onboarding');
  });
});
