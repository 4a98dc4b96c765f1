import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { getComprehensiveAnalytics } from '../../core/services/analyticsService';
import { StoreError } from '../../core/store/StoreError';
import type { ComprehensiveAnalytics } from '../../core/types/analytics';
import AnalyticsDashboardPage from './AnalyticsDashboardPage';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../core/services/analyticsService', () => ({ getComprehensiveAnalytics: vi.fn() }));

const series = Array.from({ length: 30 }, (_, k) => ({ date: `2026-03-${String(k + 1).padStart(2, '0')}`, count: 0 }));
const emptySummary: ComprehensiveAnalytics = {
  totalUsers: 0, activeUsers: 0, newUsersThisWeek: 0, newUsersThisMonth: 0, userGrowthRate: 0, totalIdeas: 0,
  ideasThisWeek: 0, ideasThisMonth: 0, ideasByStage: {}, ideasByDomain: {}, averageTeamSize: 0, ideasWithTeams: 0,
  totalCollaborations: 0, totalTeamFormations: 0, averageIdeasPerUser: 0, activeIdeas: 0, ideasInProgress: 0,
  userGrowthOverTime: series, ideaGrowthOverTime: series, visionStudioUsage: 0, researchLabUsage: 0,
  teamWorkshopUsage: 0, monetizationHubUsage: 0, topContributors: [], stageProgression: {}, domainDistribution: [],
  confidentialIdeas: 0, ideasWithContributorInvolvement: 0, readyToScaleIdeas: 0,
};

function openAs(isAdmin: boolean) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: { id: 'me', isAdmin }, loading: false } as ReturnType<typeof useAuth>);
  render(
    <MemoryRouter initialEntries={['/analytics']}>
      <Routes>
        <Route path="/analytics" element={<AnalyticsDashboardPage />} />
        <Route path="/" element={<h1>Dashboard</h1>} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('AnalyticsDashboardPage', () => {
  beforeEach(() => {
    vi.mocked(getComprehensiveAnalytics).mockReset();
  });
  afterEach(() => vi.clearAllMocks());

  it('sends a non-administrator to the dashboard without asking the server', async () => {
    openAs(false);
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy();
    expect(getComprehensiveAnalytics).not.toHaveBeenCalled();
  });

  it('with no ideas reads 0% of total and an empty ring', async () => {
    vi.mocked(getComprehensiveAnalytics).mockResolvedValue(emptySummary);
    openAs(true);
    expect(await screen.findByRole('heading', { name: 'Analytics Dashboard' })).toBeTruthy();
    expect(screen.getAllByText('0% of total')).toHaveLength(2);
    expect(screen.getAllByText('0 (0.0%)')).toHaveLength(2);
    expect(screen.getAllByText('No contributors yet')).toHaveLength(2);
    expect(screen.getByRole('tab', { name: 'Ideas Table (0)' })).toBeTruthy();
  });

  it.each([
    [new StoreError('permission-denied', 'x'), 'Permission denied. Please ensure you have admin access and read permissions on the Quillmere server.'],
    [new StoreError('unavailable', 'x'), 'The Quillmere server is temporarily unavailable. Please try again in a moment.'],
    [new Error('Failed to fetch ideas: disk'), 'Error: Failed to fetch ideas: disk'],
    ['odd', 'Failed to load analytics. Please try again.'],
  ])('turns a failed first load into its message and a Retry (%s)', async (error, message) => {
    vi.mocked(getComprehensiveAnalytics).mockRejectedValue(error);
    openAs(true);
    expect(await screen.findByText(message)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Retry' })).toBeTruthy();
  });
});
