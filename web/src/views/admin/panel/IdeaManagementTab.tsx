import { useCallback, useEffect, useMemo, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { bulkArchiveIdeas, bulkDeleteIdeas } from '../../../core/services/operations.generated';
import { collection, db, getDocs, onSnapshot, orderBy, query } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import { ConfirmModal } from '../../frame/ConfirmModal';
import { deleteConfirmMessage, deleteConfirmTitle, deleteFailureMessage, deleteOutcomeToast, timeMs } from './adminPanelText';
import { VirtualRows } from './VirtualRows';

const COMPONENT = 'AdminDashboard';
const ROW_HEIGHT = 52;
const COLUMNS = '40px minmax(160px,2fr) minmax(120px,1.2fr) 130px minmax(120px,1.2fr) 100px 110px 80px 90px 100px';
const SHOWN = new Set(['active', 'archived']);

type View = 'active' | 'archived';
interface Creator {
  displayName?: string;
  email?: string;
}
interface PendingDelete {
  first: Idea;
  ids: string[];
}

function newestFirst(a: Idea, b: Idea): number {
  return (timeMs(b.createdAt) ?? -Infinity) - (timeMs(a.createdAt) ?? -Infinity);
}

/** Every active and archived idea, live, with its owner's name when the users could be read. */
function useManagedIdeas() {
  const [ideas, setIdeas] = useState<Idea[]>([]);
  const [users, setUsers] = useState<Map<string, Creator>>(new Map());
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let live = true;
    getDocs(collection<Creator>(db, 'users'))
      .then((snapshot) => {
        if (live) setUsers(new Map(snapshot.docs.map((doc) => [doc.id, doc.data()])));
      })
      .catch((error: unknown) => reportError(error, { component: COMPONENT, function: 'loadUsers' }));
    const ideasRef = collection<Omit<Idea, 'id'>>(db, 'ideas');
    const keep = (docs: { id: string; data: () => Omit<Idea, 'id'> }[]) =>
      docs.map((doc) => ({ ...doc.data(), id: doc.id }) as Idea).filter((idea) => SHOWN.has(idea.status ?? 'active'));
    const stop = onSnapshot(
      query(ideasRef, orderBy('createdAt', 'desc')),
      (snapshot) => {
        setIdeas(keep(snapshot.docs));
        setLoading(false);
      },
      (error) => {
        reportError(error, { component: COMPONENT, function: 'onSnapshot' });
        getDocs(ideasRef)
          .then((snapshot) => {
            if (live) setIdeas(keep(snapshot.docs).sort(newestFirst));
          })
          .catch((fallback: unknown) => reportError(fallback, { component: COMPONENT, function: 'fallbackQuery' }))
          .finally(() => {
            if (live) setLoading(false);
          });
      },
    );
    return () => {
      live = false;
      stop();
    };
  }, []);
  return { ideas, users, loading };
}

function Pill({ text, tint }: { text: string; tint: string }) {
  return <span className={`inline-block truncate rounded-full px-2 py-0.5 text-xs font-semibold ${tint}`}>{text}</span>;
}

const STATUS_TINT: Record<string, string> = {
  active: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  archived: 'bg-gray-200 text-gray-700 dark:bg-gray-700 dark:text-gray-200',
  draft: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
};
const OTHER_TINT = 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200';

function creatorName(idea: Idea, users: Map<string, Creator>): string {
  if (!idea.icUserId) return 'Unknown';
  const user = users.get(idea.icUserId);
  return user?.displayName || user?.email || idea.icUserId;
}

/** Idea management: the live list of active or archived ideas with bulk archive and bulk delete. */
export function IdeaManagementTab() {
  const { addToast } = useToast();
  const { ideas, users, loading } = useManagedIdeas();
  const [view, setView] = useState<View>('active');
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [pending, setPending] = useState<PendingDelete | null>(null);
  const [busy, setBusy] = useState(false);

  const shown = useMemo(() => ideas.filter((idea) => (idea.status ?? 'active') === view), [ideas, view]);
  const shownIds = useMemo(() => new Set(shown.map((idea) => idea.id)), [shown]);
  const allSelected = shown.length > 0 && shown.every((idea) => selected.has(idea.id));

  const switchView = (next: View) => {
    setView(next);
    setSelected(new Set());
  };
  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const archiveSelected = async () => {
    const ids = [...selected].filter((id) => shownIds.has(id));
    setBusy(true);
    try {
      const result = await bulkArchiveIdeas({ ideaIds: ids });
      if (result.failed.length > 0) throw new Error(`${result.failed.length} idea(s) could not be archived`);
      setSelected(new Set());
      addToast(`Archived ${ids.length} idea(s).`, 'success');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'bulkArchive' });
      addToast('Failed to archive some ideas.', 'error');
    } finally {
      setBusy(false);
    }
  };

  const askDelete = () => {
    const ids = [...selected].filter((id) => shownIds.has(id));
    const first = shown.find((idea) => idea.id === ids[0]);
    if (first) setPending({ first, ids });
  };

  const confirmDelete = async () => {
    if (pending === null) return;
    setBusy(true);
    try {
      const result = await bulkDeleteIdeas({ ideaIds: pending.ids });
      for (const failure of result.failed) {
        reportError(new Error(failure.reason), { component: COMPONENT, function: 'handleConfirmAction', context: { ideaId: failure.ideaId } });
      }
      const failedIds = new Set(result.failed.map((failure) => failure.ideaId));
      if (result.succeeded > 0) {
        setSelected((current) => new Set([...current].filter((id) => failedIds.has(id) || !pending.ids.includes(id))));
      }
      const toast = deleteOutcomeToast(result.succeeded, result.failed.length);
      addToast(toast.message, toast.kind);
    } catch (error) {
      const { code } = (error as { code?: string } | null) ?? {};
      reportError(error, { component: COMPONENT, function: 'handleConfirmAction', context: { action: 'delete', code, message: error instanceof Error ? error.message : String(error) } });
      addToast(deleteFailureMessage(error), 'error');
    } finally {
      setBusy(false);
      setPending(null);
    }
  };

  const header = (
    <div role="row" className="grid items-center gap-2 border-b border-gray-200 bg-gray-50 px-3 py-2 text-xs font-semibold uppercase text-gray-600 dark:border-gray-700 dark:bg-gray-900 dark:text-gray-300" style={{ gridTemplateColumns: COLUMNS }}>
      <input
        type="checkbox"
        aria-label="Select all shown ideas"
        checked={allSelected}
        onChange={(event) => setSelected(event.target.checked ? new Set(shown.map((idea) => idea.id)) : new Set())}
      />
      {['Title', 'Creator', 'Stage', 'Domain', 'Confidential', 'Contributor Involvement', 'Team Size', 'Status', 'Created'].map((name) => (
        <span key={name} role="columnheader" className="truncate" title={name}>
          {name}
        </span>
      ))}
    </div>
  );

  const renderRow = useCallback((idea: Idea) => {
    const created = timeMs(idea.createdAt);
    const status = idea.status ?? 'active';
    return (
      <div className="grid h-full items-center gap-2 px-3 text-sm text-gray-800 dark:text-gray-100" style={{ gridTemplateColumns: COLUMNS }} data-testid="managed-idea">
        <input type="checkbox" aria-label={`Select ${idea.title || 'Untitled'}`} checked={selected.has(idea.id)} onChange={() => toggle(idea.id)} />
        <span className="truncate font-medium" title={idea.title}>
          {idea.title || 'Untitled'}
        </span>
        <span className="truncate">{creatorName(idea, users)}</span>
        <span className="min-w-0">
          <Pill text={idea.progressStage || 'Unknown'} tint="bg-cyan-100 text-cyan-800 dark:bg-cyan-900/40 dark:text-cyan-200" />
        </span>
        <span className="truncate">{idea.detectedDomains?.length ? idea.detectedDomains.join(', ') : 'Uncategorized'}</span>
        <span>{idea.isConfidential ? <Pill text="Yes" tint={STATUS_TINT.active} /> : 'No'}</span>
        <span>{idea.contributorInvolvement ? <Pill text="Yes" tint="bg-purple-100 text-purple-800 dark:bg-purple-900/40 dark:text-purple-200" /> : 'No'}</span>
        <span>{(idea.executorIds?.length ?? 0) + (idea.icUserId ? 1 : 0)}</span>
        <span>
          <Pill text={status} tint={STATUS_TINT[status] ?? OTHER_TINT} />
        </span>
        <span className="truncate">{created === null ? 'Unknown' : new Date(created).toLocaleDateString()}</span>
      </div>
    );
  }, [selected, users]);

  return (
    <section>
      <div className="mb-4 flex flex-wrap items-center gap-2">
        {(['active', 'archived'] as const).map((entry) => (
          <button
            key={entry}
            type="button"
            aria-pressed={view === entry}
            onClick={() => switchView(entry)}
            className={`rounded-lg px-4 py-2 text-sm font-semibold ${view === entry ? 'bg-cyan-600 text-white' : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200'}`}
          >
            {entry === 'active' ? 'Active' : 'Archived'}
          </button>
        ))}
        {selected.size > 0 && (
          <div className="ml-auto flex flex-wrap items-center gap-2" data-testid="selection-bar">
            <span className="text-sm text-gray-600 dark:text-gray-300">{`${selected.size} selected`}</span>
            {view === 'active' && (
              <button type="button" disabled={busy} onClick={() => void archiveSelected()} className="rounded-lg bg-gray-600 px-3 py-2 text-sm font-semibold text-white hover:bg-gray-700 disabled:opacity-60">
                📦 Archive Selected
              </button>
            )}
            <button type="button" disabled={busy} onClick={askDelete} className="rounded-lg bg-red-600 px-3 py-2 text-sm font-semibold text-white hover:bg-red-700 disabled:opacity-60">
              🗑️ Delete Selected
            </button>
          </div>
        )}
      </div>
      {loading ? (
        <p className="py-8 text-center text-gray-500 dark:text-gray-400">Loading ideas...</p>
      ) : shown.length === 0 ? (
        <p className="py-8 text-center text-gray-500 dark:text-gray-400">{`No ${view} ideas found.`}</p>
      ) : (
        <VirtualRows count={shown.length} rowAt={(index) => shown[index]} rowHeight={ROW_HEIGHT} height={520} rowKey={(idea) => idea.id} renderRow={renderRow} header={header} minWidth={1080} label="Ideas" />
      )}
      <ConfirmModal
        isOpen={pending !== null}
        onClose={() => setPending(null)}
        onConfirm={() => void confirmDelete()}
        title={deleteConfirmTitle(pending?.first.title || 'Untitled')}
        message={deleteConfirmMessage(pending?.ids.length ?? 0)}
        confirmText="Yes, delete"
        confirmColor="red"
        isActionLoading={busy}
      />
    </section>
  );
}
