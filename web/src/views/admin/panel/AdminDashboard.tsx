import { useCallback, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { getComprehensiveAnalytics } from '../../../core/services/analyticsService';
import * as users from '../../../core/services/userManagementService';
import { useToast } from '../../../core/toast/ToastContext';
import type { UserMetrics } from '../../../core/types/adminPanel';
import type { ComprehensiveAnalytics } from '../../../core/types/analytics';
import { AdminAnalyticsTab } from './AdminAnalyticsTab';
import { analyticsFailureMessage, errorText } from './adminPanelText';
import { AnnouncementsTab } from './AnnouncementsTab';
import { IdeaHealthTab } from './IdeaHealthTab';
import { IdeaManagementTab } from './IdeaManagementTab';
import { UserManagementTab, type ModerationAction } from './UserManagementTab';

const COMPONENT = 'AdminDashboard';

const TABS = [
  { id: 'ideas', label: 'Idea Management' },
  { id: 'announcements', label: '📢 Announcements' },
  { id: 'health', label: '💚 Idea Health' },
  { id: 'users', label: '👥 User Management' },
  { id: 'analytics', label: '📊 Analytics' },
] as const;
type TabId = (typeof TABS)[number]['id'];

/** The texts of each moderation action: what is called, then the toasts. */
const ACTIONS: Record<ModerationAction, { call: (id: string) => Promise<unknown>; done: (name: string) => string; failed: (error: unknown) => string }> = {
  ban: { call: (id) => users.banUser(id), done: (name) => `User ${name} has been banned.`, failed: (e) => `Failed to ban user: ${errorText(e)}` },
  unban: { call: (id) => users.unbanUser(id), done: (name) => `User ${name} has been unbanned.`, failed: (e) => `Failed to unban user: ${errorText(e)}` },
  restrict: {
    call: (id) => users.restrictUser(id, ['create_ideas', 'comment']),
    done: (name) => `User ${name} has been restricted.`,
    failed: () => 'Failed to restrict user.',
  },
  unrestrict: { call: (id) => users.unrestrictUser(id), done: (name) => `Restrictions removed from ${name}.`, failed: (e) => `Failed to remove restrictions: ${errorText(e)}` },
  delete: { call: (id) => users.deleteUser(id), done: (name) => `User ${name} has been deleted.`, failed: (e) => `Failed to delete user: ${errorText(e)}` },
};

/**
 * The administrators' panel inside the dashboard: ideas, announcements, idea health, people and a
 * short analytics view. Health, users and analytics load the first time their tab opens.
 */
export function AdminDashboard() {
  const { addToast } = useToast();
  const [tab, setTab] = useState<TabId>('ideas');

  // Bumped after a moderation action: the users tab reads its rows again.
  const [peopleGeneration, setPeopleGeneration] = useState(0);
  const loadPeople = useCallback(async () => setPeopleGeneration((count) => count + 1), []);

  const [summary, setSummary] = useState<ComprehensiveAnalytics | null>(null);
  const [summaryLoading, setSummaryLoading] = useState(false);
  const [summaryError, setSummaryError] = useState<string | null>(null);
  const [summaryAsked, setSummaryAsked] = useState(false);
  const loadAnalytics = useCallback(async () => {
    setSummaryAsked(true);
    setSummaryLoading(true);
    setSummaryError(null);
    try {
      setSummary(await getComprehensiveAnalytics());
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'loadAnalytics' });
      const message = analyticsFailureMessage(error);
      setSummary(null);
      setSummaryError(message);
      addToast(message, 'error');
    } finally {
      setSummaryLoading(false);
    }
  }, [addToast]);

  const open = (next: TabId) => {
    setTab(next);
    if (next === 'analytics' && !summaryAsked) void loadAnalytics();
  };

  const moderate = async (action: ModerationAction, user: UserMetrics) => {
    const texts = ACTIONS[action];
    try {
      await texts.call(user.userId);
      addToast(texts.done(user.displayName), 'success');
      await loadPeople();
    } catch (error) {
      addToast(texts.failed(error), 'error');
    }
  };
  const warn = async (user: UserMetrics, message: string) => {
    try {
      await users.warnUser(user.userId, message);
      addToast(`Warning sent to ${user.displayName}.`, 'success');
      await loadPeople();
    } catch (error) {
      addToast(`Failed to warn user: ${errorText(error)}`, 'error');
    }
  };
  const backfill = async () => {
    try {
      const { updated, errors } = await users.backfillLastActiveAt();
      addToast(`Backfilled lastActiveAt for ${updated} users. ${errors > 0 ? `${errors} errors.` : ''}`.trim(), 'success');
      await loadPeople();
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'backfillLastActiveAt' });
      addToast('Failed to backfill lastActiveAt.', 'error');
    }
  };

  return (
    <section className="rounded-xl bg-white p-4 shadow sm:p-6 dark:bg-gray-800" data-testid="admin-dashboard">
      <h2 className="mb-4 text-xl font-semibold text-gray-900 dark:text-white">Admin Panel</h2>
      <nav className="mb-6 flex flex-wrap gap-1 border-b border-gray-200 dark:border-gray-700" role="tablist" aria-label="Admin panel">
        {TABS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={entry.id === tab}
            onClick={() => open(entry.id)}
            className={`-mb-px border-b-2 px-3 py-2 text-sm font-medium ${
              entry.id === tab ? 'border-cyan-600 text-cyan-700 dark:text-cyan-300' : 'border-transparent text-gray-500 hover:text-gray-700 dark:text-gray-400 dark:hover:text-gray-200'
            }`}
          >
            {entry.label}
          </button>
        ))}
      </nav>
      {/* Ideas and announcements stay mounted: they load when the panel opens and follow live. */}
      <div hidden={tab !== 'ideas'}>
        <IdeaManagementTab />
      </div>
      <div hidden={tab !== 'announcements'}>
        <AnnouncementsTab />
      </div>
      {tab === 'health' && <IdeaHealthTab />}
      {tab === 'users' && (
        <UserManagementTab
          generation={peopleGeneration}
          onBackfill={() => void backfill()}
          onAction={(action, user) => void moderate(action, user)}
          onWarn={(user, message) => void warn(user, message)}
        />
      )}
      {tab === 'analytics' && <AdminAnalyticsTab summary={summary} loading={summaryLoading} error={summaryError} onRefresh={() => void loadAnalytics()} />}
    </section>
  );
}
