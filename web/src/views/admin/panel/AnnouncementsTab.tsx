import { useCallback, useEffect, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { deleteAnnouncement, getActiveAnnouncements, toggleAnnouncementPin } from '../../../core/services/operations.generated';
import { collection, db, onSnapshot, orderBy, query } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import { timeMs } from './adminPanelText';

const COMPONENT = 'AdminDashboard';

interface Announcement {
  id: string;
  title: string;
  message: string;
  priority: 'normal' | 'important' | 'urgent';
  isPinned: boolean;
  targetAudience: string;
  expiresAt: number | null;
}

function parse(record: Record<string, unknown>): Announcement {
  const priority = record.priority === 'urgent' || record.priority === 'important' ? record.priority : 'normal';
  return {
    id: String(record.id ?? ''),
    title: typeof record.title === 'string' ? record.title : '',
    message: typeof record.message === 'string' ? record.message : '',
    priority,
    isPinned: record.isPinned === true,
    targetAudience: typeof record.targetAudience === 'string' ? record.targetAudience : 'all',
    expiresAt: timeMs(record.expiresAt),
  };
}

const TINT: Record<Announcement['priority'], { card: string; pill: string }> = {
  urgent: { card: 'border-red-300 bg-red-50 dark:border-red-800 dark:bg-red-950/40', pill: 'bg-red-600 text-white' },
  important: { card: 'border-yellow-300 bg-yellow-50 dark:border-yellow-700 dark:bg-yellow-950/40', pill: 'bg-yellow-500 text-white' },
  normal: { card: 'border-cyan-300 bg-cyan-50 dark:border-cyan-800 dark:bg-cyan-950/40', pill: 'bg-cyan-600 text-white' },
};

function audience(target: string): string {
  if (target === 'all') return 'All Users';
  if (target === 'ic') return 'Idea Creators';
  return 'Executors';
}

function codeOf(error: unknown): unknown {
  return (error as { code?: unknown } | null)?.code;
}

/** The active announcements, pinned first, with pin and delete; follows the collection live. */
export function AnnouncementsTab() {
  const { addToast } = useToast();
  const [announcements, setAnnouncements] = useState<Announcement[]>([]);
  const [loading, setLoading] = useState(true);

  const load = useCallback(
    async (step: 'loadAnnouncements' | 'refreshAnnouncements') => {
      setLoading(true);
      try {
        setAnnouncements((await getActiveAnnouncements()).map(parse));
      } catch (error) {
        reportError(error, { component: COMPONENT, function: step });
        if (codeOf(error) !== 'failed-precondition') {
          addToast(step === 'loadAnnouncements' ? 'Failed to load announcements.' : 'Failed to refresh announcements.', 'error');
        }
      } finally {
        setLoading(false);
      }
    },
    [addToast],
  );

  useEffect(() => {
    const stop = onSnapshot(
      query(collection(db, 'announcements'), orderBy('createdAt', 'desc')),
      () => void load('loadAnnouncements'),
      (error) => {
        if (codeOf(error) === 'failed-precondition') void load('loadAnnouncements');
        else reportError(error, { component: COMPONENT, function: 'announcementsSnapshot' });
      },
    );
    return stop;
  }, [load]);

  const togglePin = async (entry: Announcement) => {
    try {
      await toggleAnnouncementPin({ announcementId: entry.id, isPinned: !entry.isPinned });
      await load('loadAnnouncements');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleTogglePin' });
      addToast('Failed to update pin status.', 'error');
    }
  };

  const remove = async (entry: Announcement) => {
    try {
      await deleteAnnouncement({ announcementId: entry.id });
      addToast('Announcement deleted.', 'success');
      await load('loadAnnouncements');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleDeleteAnnouncement' });
      addToast('Failed to delete announcement.', 'error');
    }
  };

  return (
    <section className="space-y-6">
      <div className="rounded-xl border border-cyan-200 bg-cyan-50 p-4 text-sm text-gray-700 dark:border-cyan-800 dark:bg-cyan-950/40 dark:text-gray-200">
        <h3 className="mb-2 text-base font-semibold text-gray-900 dark:text-white">📢 Post Announcements in City Chat</h3>
        <p>
          To create an announcement, go to the <strong>City Chat</strong> panel and check the &quot;Post as Announcement&quot; option before
          sending your message. This will notify all users and display the message prominently in the chat.
        </p>
        <p className="mt-2">Announcements appear with special styling in the city chat and automatically send notifications to all users.</p>
      </div>
      <div className="flex items-center justify-between">
        <h3 className="text-lg font-semibold text-gray-900 dark:text-white">Active Announcements</h3>
        <button
          type="button"
          disabled={loading}
          onClick={() => void load('refreshAnnouncements')}
          className="rounded-lg bg-cyan-600 px-3 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-60"
        >
          {loading ? 'Loading...' : '🔄 Refresh'}
        </button>
      </div>
      {loading && announcements.length === 0 ? (
        <p className="text-gray-500 dark:text-gray-400">Loading announcements...</p>
      ) : announcements.length === 0 ? (
        <p className="text-gray-500 dark:text-gray-400">No active announcements.</p>
      ) : (
        <ul className="space-y-3">
          {announcements.map((entry) => (
            <li key={entry.id} data-testid="admin-announcement" className={`rounded-xl border p-4 ${TINT[entry.priority].card}`}>
              <div className="flex flex-wrap items-start gap-2">
                <div className="flex min-w-0 flex-1 flex-wrap items-center gap-2 text-xs">
                  {entry.isPinned && <span className="font-bold text-gray-800 dark:text-gray-100">📌 PINNED</span>}
                  <span className={`rounded-full px-2 py-0.5 font-semibold ${TINT[entry.priority].pill}`}>{entry.priority.toUpperCase()}</span>
                  <span className="text-gray-600 dark:text-gray-300">{audience(entry.targetAudience)}</span>
                </div>
                <button
                  type="button"
                  title={entry.isPinned ? 'Unpin' : 'Pin'}
                  aria-label={entry.isPinned ? 'Unpin' : 'Pin'}
                  onClick={() => void togglePin(entry)}
                  className="rounded p-1 hover:bg-white/60 dark:hover:bg-gray-700"
                >
                  {entry.isPinned ? '📌' : '📍'}
                </button>
                <button type="button" title="Delete" aria-label="Delete" onClick={() => void remove(entry)} className="rounded p-1 hover:bg-white/60 dark:hover:bg-gray-700">
                  🗑️
                </button>
              </div>
              <h4 className="mt-2 font-semibold text-gray-900 dark:text-white">{entry.title}</h4>
              <p className="mt-1 whitespace-pre-line text-sm text-gray-700 dark:text-gray-200">{entry.message}</p>
              {entry.expiresAt !== null && (
                <p className="mt-2 text-xs text-gray-500 dark:text-gray-400">{`Expires: ${new Date(entry.expiresAt).toLocaleString()}`}</p>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
