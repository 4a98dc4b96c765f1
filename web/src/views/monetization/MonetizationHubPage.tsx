/**
 * The monetization hub ("/idea/:ideaId/monetization"): the idea's finance room from "MVP
 * Development" on, with the financial dashboard, revenue and cost tracking, AI monetization
 * pathways with the team's votes and discussion, and three tabs announced for later.
 */
import { useEffect, useMemo, useState } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { AnalyticsEventType } from '../../core/vocabulary.generated';
import { IdeaRoom, type RoomState } from '../workspace/room/IdeaRoom';
import { DashboardTab, type QuickAction } from './DashboardTab';
import { FinanceTrackingTab } from './FinanceTrackingTab';
import { financialsOf, hubIsOpen } from './financialRules';
import { CARD, HEADING } from './hubStyles';
import { hubToasts } from './hubToasts';
import { PathwaysTab } from './PathwaysTab';

type HubTab = 'dashboard' | 'tracking' | 'pathways' | 'pricing' | 'projections' | 'investor';

const TABS: { tab: HubTab; icon: string; label: string }[] = [
  { tab: 'dashboard', icon: '📊', label: 'Dashboard' },
  { tab: 'tracking', icon: '💰', label: 'Finance Tracking' },
  { tab: 'pathways', icon: '🛤️', label: 'Monetization Pathways' },
  { tab: 'pricing', icon: '💵', label: 'Pricing Strategy' },
  { tab: 'projections', icon: '📈', label: 'Projections' },
  { tab: 'investor', icon: '🎯', label: 'Investor Readiness' },
];

const COMING_SOON: Partial<Record<HubTab, [string, string]>> = {
  pricing: ['Pricing Strategy', 'Pricing Strategy component coming soon...'],
  projections: ['Financial Projections', 'Financial Projections component coming soon...'],
  investor: ['Investor Readiness', 'Investor Readiness component coming soon...'],
};

/** The owner and the executors may change the money lines and generate pathways. */
const mayEdit = (idea: Idea, viewer: UserProfile) => idea.icUserId === viewer.id || (idea.executorIds ?? []).includes(viewer.id);

function Hub({ data, idea, viewer }: RoomState) {
  const { addToast } = useToast();
  const navigate = useNavigate();
  const open = hubIsOpen(idea.progressStage);
  const [tab, setTab] = useState<HubTab>('dashboard');
  const [startWith, setStartWith] = useState<'revenue' | 'cost' | null>(null);
  const financials = useMemo(() => financialsOf(idea.financials), [idea.financials]);
  const toasts = useMemo(() => hubToasts(addToast), [addToast]);
  const canEdit = mayEdit(idea, viewer);

  useEffect(() => {
    if (open) return;
    addToast('Monetization Hub is only available after MVP stage.', 'info');
    navigate(`/idea/${idea.id}`, { replace: true });
  }, [open, idea.id, addToast, navigate]);
  if (!open) return null;

  const choose = (next: HubTab) => {
    // A pending quick action is forgotten once Finance Tracking is left.
    if (next !== 'tracking') setStartWith(null);
    setTab(next);
  };
  const quickAction = (action: QuickAction) => {
    if (action === 'pathways') return choose('pathways');
    setStartWith(action);
    setTab('tracking');
  };

  const soon = COMING_SOON[tab];
  return (
    <div className="mx-auto max-w-6xl space-y-6 px-1 py-4 sm:px-4">
      <header>
        <Link to={`/idea/${idea.id}`} className="text-sm font-semibold text-emerald-700 hover:underline dark:text-emerald-400">
          ← Back to Idea
        </Link>
        <h1 className="mt-2 text-3xl font-bold text-slate-900 dark:text-white">Monetization Hub</h1>
        <p className="mt-1 text-slate-600 dark:text-slate-300">{`${idea.title} • Financial planning and revenue optimization`}</p>
      </header>

      <div role="tablist" aria-label="Monetization Hub" className="flex gap-1 overflow-x-auto border-b border-slate-200 dark:border-slate-700">
        {TABS.map(({ tab: id, icon, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            id={`hub-tab-${id}`}
            aria-selected={tab === id}
            aria-controls="hub-panel"
            onClick={() => choose(id)}
            className={`shrink-0 border-b-2 px-3 py-2 text-sm font-semibold whitespace-nowrap ${
              tab === id
                ? 'border-emerald-600 text-emerald-700 dark:border-emerald-400 dark:text-emerald-300'
                : 'border-transparent text-slate-600 hover:text-slate-900 dark:text-slate-300 dark:hover:text-white'
            }`}
          >
            <span aria-hidden="true" className="mr-1.5">
              {icon}
            </span>
            {label}
          </button>
        ))}
      </div>

      <div id="hub-panel" role="tabpanel" aria-labelledby={`hub-tab-${tab}`}>
        {tab === 'dashboard' && <DashboardTab financials={financials} onQuickAction={quickAction} />}
        {tab === 'tracking' && <FinanceTrackingTab ideaId={idea.id} financials={financials} canEdit={canEdit} startWith={startWith} toasts={toasts} />}
        {tab === 'pathways' && (
          <PathwaysTab
            idea={idea}
            financials={financials}
            viewerId={viewer.id}
            canEdit={canEdit}
            teamSize={data.teamMembers.length + 1}
            toasts={toasts}
            addToast={addToast}
          />
        )}
        {soon !== undefined && (
          <section className={`${CARD} p-8 text-center`}>
            <h2 className={HEADING}>{soon[0]}</h2>
            <p className="mt-2 text-slate-600 dark:text-slate-300">{soon[1]}</p>
          </section>
        )}
      </div>
    </div>
  );
}

export function MonetizationHubPage() {
  return (
    <IdeaRoom
      roomName="Monetization Hub"
      usageEvent={AnalyticsEventType.MonetizationHubAccessed}
      mayEnter={() => true}
      signInText="Please log in to access the Monetization Hub."
      deniedText="You cannot open this idea's Monetization Hub."
    >
      {(room) => <Hub {...room} />}
    </IdeaRoom>
  );
}

export default MonetizationHubPage;
