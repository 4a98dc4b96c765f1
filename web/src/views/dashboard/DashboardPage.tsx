import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Link, useSearchParams } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import { findPublicIdeas, updateIdeaStatus } from '../../core/services/firestoreService';
import { findPeople } from '../../core/services/userProfiles';
import type { QueryDocumentSnapshot } from '../../core/store';
import { useToast } from '../../core/toast/ToastContext';
import { CityActivityPanel } from '../city/chat/CityActivityPanel';
import { CityChatPanel } from '../city/chat/CityChatPanel';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import type { IdeaCardProps } from '../shared/IdeaCard';
import { isGuestUser, paramForTab, tabFromParam, visibleTabs, type DashboardTabId } from './dashboardTabs';
import { ExploreFilters, type SelectFilters } from './ExploreFilters';
import { ExploreTab } from './ExploreTab';
import { IdeaCollection } from './IdeaCollection';
import { INITIAL_IDEA_FILTERS, matchesIdeaSearch, matchesPeopleSearch, matchesScore, recommendedIdeas } from './ideaFilters';
import { InviteToIdeaModal } from './InviteToIdeaModal';
import { StatusLine } from './LoadMoreButton';
import { MyIdeasTab } from './MyIdeasTab';
import { PeopleTab } from './PeopleTab';
import { canInvite } from './personLabels';
import { PlaceholderCards } from './PlaceholderCards';
import { computeSkillMatch } from './skillMatch';
import { dropFirstExplorePage, isOpeningFilters, PAGE_SIZE, peekFirstExplorePage } from './firstExplorePage';
import { useDebouncedValue } from './useDebouncedValue';
import { useIdeaSubscriptions } from './useIdeaSubscriptions';
import { useJoinFlow, type IdeaPatch } from '../shared/useJoinFlow';
import { usePagedQuery, type Page } from './usePagedQuery';
import { ViewModeToggle } from './ViewModeToggle';
import { loadIdeaViewMode, saveIdeaViewMode, type IdeaViewMode, type PeopleViewMode } from './viewMode';

const DoorKnockModal = lazy(() => import('../city/DoorKnockModal'));
// Only administrators ever open the panel, so everyone else never loads it.
const AdminDashboard = lazy(() => import('../admin/panel/AdminDashboard').then((module) => ({ default: module.AdminDashboard })));

const COMPONENT = 'DashboardPage';
export const SEARCH_DELAY_MS = 500;

const IDEA_MODES_EXPLORE = [
  { mode: 'city', label: 'City View' },
  { mode: 'grid', label: 'Grid View' },
  { mode: 'list', label: 'List View' },
] as const;
const IDEA_MODES = IDEA_MODES_EXPLORE.slice(1);
const PEOPLE_MODES = [
  { mode: 'list', label: 'List View' },
  { mode: 'grid', label: 'Grid View' },
] as const;

const SEARCH_INPUT =
  'w-full rounded-lg border border-gray-300 bg-white px-4 py-2 text-sm md:max-w-md dark:border-gray-600 dark:bg-gray-800 dark:text-white';

/**
 * The home view: public ideas to explore, the user's own and joined ideas, recommendations by
 * skill match, people to invite, and the city panels. The open tab is kept in the address.
 */
export default function DashboardPage() {
  const { currentUser } = useAuth();
  const { addToast } = useToast();
  const [searchParams, setSearchParams] = useSearchParams();
  // Read once: later address changes while the view is open do not switch the tab.
  const [tab, setTab] = useState<DashboardTabId>(() => tabFromParam(searchParams.get('tab')));
  const guest = isGuestUser(currentUser);
  const member = currentUser !== null && !guest;
  const userId = currentUser?.id ?? null;

  const [viewMode, setViewMode] = useState<IdeaViewMode>(() => loadIdeaViewMode(userId));
  useEffect(() => setViewMode(loadIdeaViewMode(userId)), [userId]);
  const chooseViewMode = (mode: IdeaViewMode) => {
    setViewMode(mode);
    saveIdeaViewMode(userId, mode);
  };
  const [peopleMode, setPeopleMode] = useState<PeopleViewMode>('list');

  const [selects, setSelects] = useState<SelectFilters>(() => {
    const { searchTerm: _unused, ...rest } = INITIAL_IDEA_FILTERS;
    return rest;
  });
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [ideaSearch, setIdeaSearch] = useState('');
  const [peopleSearch, setPeopleSearch] = useState('');
  const appliedIdeaSearch = useDebouncedValue(ideaSearch, SEARCH_DELAY_MS);
  const appliedPeopleSearch = useDebouncedValue(peopleSearch, SEARCH_DELAY_MS);
  const [patches, setPatches] = useState<Record<string, IdeaPatch>>({});
  const [invitee, setInvitee] = useState<UserProfile | null>(null);

  const selectTab = (next: DashboardTabId) => {
    setTab(next);
    setFiltersOpen(false);
    setSearchParams(
      (previous) => {
        const params = new URLSearchParams(previous);
        const value = paramForTab(next);
        if (value === null) params.delete('tab');
        else params.set('tab', value);
        return params;
      },
      { replace: true },
    );
  };

  const patchIdea = useCallback((patch: IdeaPatch) => setPatches((current) => ({ ...current, [patch.id]: { ...current[patch.id], ...patch } })), []);
  const withPatch = useCallback((idea: Idea): Idea => (patches[idea.id] ? { ...idea, ...patches[idea.id] } : idea), [patches]);
  const join = useJoinFlow(patchIdea);
  const subscriptions = useIdeaSubscriptions(userId, tab, member);

  // The first Explore page read at start-up for this account, if this is the dashboard it was
  // read for: shown at once when it has arrived, awaited instead of a second read otherwise.
  const [early] = useState(() => (tab === 'explore' ? peekFirstExplorePage(userId) : null));
  const earlyPending = useRef(early !== null && early.ready === null);
  useEffect(() => dropFirstExplorePage(), []);

  const fetchIdeas = useCallback(
    async (cursor: QueryDocumentSnapshot | null): Promise<Page<Idea, QueryDocumentSnapshot>> => {
      try {
        const filters = { stage: selects.stage, domain: selects.domain, joinability: selects.joinability };
        const read = () => findPublicIdeas(filters, PAGE_SIZE, cursor);
        const takeEarly = cursor === null && early !== null && earlyPending.current && isOpeningFilters(filters);
        if (takeEarly) earlyPending.current = false;
        // A failed early read (a server hiccup at start-up) is simply read again.
        const page = takeEarly ? await early.page.catch(read) : await read();
        return { items: page.ideas, cursor: page.lastVisible, hasMore: page.hasMore };
      } catch (error) {
        reportError(error, { component: COMPONENT, function: 'fetchIdeas' });
        throw error;
      }
    },
    [selects.stage, selects.domain, selects.joinability, early],
  );
  const [earlyPage] = useState(() =>
    early?.ready ? { items: early.ready.ideas, cursor: early.ready.lastVisible, hasMore: early.ready.hasMore } : null,
  );
  const explore = usePagedQuery(tab === 'explore', JSON.stringify([selects, appliedIdeaSearch]), fetchIdeas, earlyPage);

  const fetchPeople = useCallback(async (cursor: QueryDocumentSnapshot<unknown> | null): Promise<Page<UserProfile, QueryDocumentSnapshot<unknown>>> => {
    try {
      const page = await findPeople({}, PAGE_SIZE, cursor);
      return { items: page.users, cursor: page.lastVisible as QueryDocumentSnapshot<unknown> | null, hasMore: page.hasMore };
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'fetchPeople' });
      throw error;
    }
  }, []);
  const people = usePagedQuery(tab === 'people' && member, appliedPeopleSearch, fetchPeople);

  const handleUnarchive = useCallback(
    async (idea: Pick<Idea, 'id'>) => {
      try {
        await updateIdeaStatus(idea.id, 'active');
        addToast('Idea has been restored.', 'info');
      } catch (error) {
        reportError(error, { component: COMPONENT, function: 'handleUnarchive' });
        addToast('Failed to unarchive idea.', 'error');
      }
    },
    [addToast],
  );

  const cardProps = (idea: Idea, options: { unarchive?: boolean } = {}): Omit<IdeaCardProps, 'idea'> => {
    const counts = subscriptions.taskCounts.get(idea.id);
    return {
      skillMatch: currentUser === null ? 0 : computeSkillMatch(currentUser, idea),
      onJoin: (target) => void join.handleJoin(target),
      onRequestJoin: (target) => void join.handleRequest(target),
      onUnarchive: options.unarchive ? (target) => void handleUnarchive(target) : undefined,
      isActionDisabled: join.busyIdeaId === idea.id,
      hasRequested: userId !== null && (idea.requestedExecutorIds ?? []).includes(userId),
      hasJoined: userId !== null && (idea.executorIds ?? []).includes(userId),
      openTaskCount: counts?.open ?? 0,
      helpRequestCount: counts?.help ?? 0,
      isGuest: guest,
    };
  };

  const liveIdeas = useMemo(() => subscriptions.ideas.map(withPatch), [subscriptions.ideas, withPatch]);
  const exploreIdeas = useMemo(
    () => explore.items.map(withPatch).filter((idea) => matchesIdeaSearch(idea, appliedIdeaSearch) && matchesScore(idea, selects.score)),
    [explore.items, withPatch, appliedIdeaSearch, selects.score],
  );
  const shownPeople = useMemo(() => people.items.filter((person) => matchesPeopleSearch(person, appliedPeopleSearch)), [people.items, appliedPeopleSearch]);
  const gridOrList = viewMode === 'city' ? 'grid' : viewMode;
  const isIdeaTab = tab === 'explore' || tab === 'my-ideas' || tab === 'for-you';

  const content = (() => {
    switch (tab) {
      case 'explore':
        return <ExploreTab pages={explore} ideas={exploreIdeas} mode={viewMode} cardProps={(idea) => cardProps(idea)} />;
      case 'my-ideas': {
        if (!member || currentUser === null) return null;
        if (subscriptions.loading) return <PlaceholderCards />;
        const mine = liveIdeas.filter((idea) => matchesIdeaSearch(idea, appliedIdeaSearch));
        return (
          <MyIdeasTab
            created={mine.filter((idea) => idea.icUserId === currentUser.id)}
            joined={mine.filter((idea) => idea.icUserId !== currentUser.id && (idea.executorIds ?? []).includes(currentUser.id))}
            mode={gridOrList}
            cardProps={(idea) => cardProps(idea, { unarchive: idea.icUserId === currentUser.id })}
          />
        );
      }
      case 'for-you': {
        if (!member || currentUser === null) return null;
        if (subscriptions.loading) return <PlaceholderCards />;
        const picks = recommendedIdeas(liveIdeas, currentUser, appliedIdeaSearch);
        if (picks.length === 0) return <StatusLine text="No personalized recommendations right now." />;
        return <IdeaCollection ideas={picks.map(({ idea }) => idea)} mode={gridOrList} cardProps={(idea) => cardProps(idea)} />;
      }
      case 'people':
        if (!member) return null;
        return (
          <PeopleTab
            pages={people}
            people={shownPeople}
            mode={peopleMode}
            inviteAction={(person) => (canInvite(currentUser, person) ? setInvitee : undefined)}
          />
        );
      case 'city-chat':
        return <CityChatPanel currentUser={currentUser} />;
      case 'activity':
        return <CityActivityPanel />;
      case 'admin':
        return currentUser?.isAdmin ? (
          <Suspense fallback={<p className="py-8 text-center text-gray-500 dark:text-gray-400">Loading...</p>}>
            <AdminDashboard />
          </Suspense>
        ) : null;
    }
  })();

  return (
    <div className="mx-auto max-w-7xl px-4 py-8">
      <header className="mb-6 flex flex-col gap-4 md:flex-row md:items-center md:justify-between">
        <div>
          <h1 className="text-3xl font-bold text-gray-900 dark:text-white">City Dashboard</h1>
          <p className="mt-1 text-gray-600 dark:text-gray-300">Discover, create, and build the future.</p>
        </div>
        <Link to="/create-idea" className="rounded-lg bg-cyan-600 px-5 py-2.5 font-semibold text-white hover:bg-cyan-700">
          + Create New Idea
        </Link>
      </header>

      <nav className="mb-6 flex flex-wrap gap-2 border-b border-gray-200 dark:border-gray-700" role="tablist">
        {visibleTabs(currentUser).map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={entry.id === tab}
            onClick={() => selectTab(entry.id)}
            className={`-mb-px border-b-2 px-4 py-2 text-sm font-medium ${
              entry.id === tab ? 'border-cyan-600 text-cyan-700 dark:text-cyan-300' : 'border-transparent text-gray-500 hover:text-gray-700'
            }`}
          >
            {entry.label}
          </button>
        ))}
      </nav>

      {isIdeaTab && (
        <div className="mb-6 space-y-4">
          <div className="flex flex-col gap-3 md:flex-row md:items-center md:justify-between">
            <input
              type="search"
              value={ideaSearch}
              onChange={(event) => setIdeaSearch(event.target.value)}
              placeholder="Search for ideas..."
              className={SEARCH_INPUT}
            />
            <div className="flex items-center gap-3">
              {tab === 'explore' && (
                <button
                  type="button"
                  aria-expanded={filtersOpen}
                  onClick={() => setFiltersOpen((open) => !open)}
                  className="rounded-lg bg-gray-100 px-4 py-2 text-sm font-medium text-gray-700 dark:bg-gray-700 dark:text-gray-200"
                >
                  Filters
                </button>
              )}
              {tab === 'explore' ? (
                <ViewModeToggle options={IDEA_MODES_EXPLORE} value={viewMode} onChange={chooseViewMode} />
              ) : (
                <ViewModeToggle options={IDEA_MODES} value={gridOrList} onChange={chooseViewMode} />
              )}
            </div>
          </div>
          {tab === 'explore' && filtersOpen && (
            <ExploreFilters
              filters={selects}
              onChange={setSelects}
              onReset={() => setSelects({ stage: 'all', domain: 'all', score: 'all', joinability: 'all' })}
            />
          )}
        </div>
      )}

      {tab === 'people' && member && (
        <div className="mb-6 flex flex-col gap-3 md:flex-row md:items-center md:justify-between">
          <input
            type="search"
            value={peopleSearch}
            onChange={(event) => setPeopleSearch(event.target.value)}
            placeholder="Search for people by name or username..."
            className={SEARCH_INPUT}
          />
          <ViewModeToggle options={PEOPLE_MODES} value={peopleMode} onChange={setPeopleMode} />
        </div>
      )}

      {content}

      {join.pendingKnock !== null && (
        <Suspense fallback={null}>
          <DoorKnockModal
            idea={join.pendingKnock.idea}
            isOpen
            onClose={join.closeKnock}
            onKnock={() => void join.completeKnock()}
            type={join.pendingKnock.type}
          />
        </Suspense>
      )}
      {invitee !== null && userId !== null && <InviteToIdeaModal person={invitee} inviterId={userId} onClose={() => setInvitee(null)} />}
    </div>
  );
}
