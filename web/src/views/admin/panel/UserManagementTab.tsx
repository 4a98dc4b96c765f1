import { useCallback, useState } from 'react';
import { loadUserMetricsPage } from '../../../core/services/userManagementService';
import type { UserMetrics } from '../../../core/types/adminPanel';
import { formatLastActive } from '../../../core/utils/relativeTime';
import { ConfirmModal } from '../../frame/ConfirmModal';
import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';
import { FilterPills } from './FilterPills';
import { usePagedRows } from '../pagedRows';
import { STATUS_PILLS, USER_FILTERS, type UserFilter } from './adminPanelText';
import { VirtualRows } from './VirtualRows';
import { useSettledSearch } from '../useSettledSearch';

const ROW_HEIGHT = 64;
const COLUMNS = 'minmax(200px,2fr) minmax(150px,1.3fr) 60px 90px 60px 130px 300px';

export type ModerationAction = 'ban' | 'unban' | 'restrict' | 'unrestrict' | 'delete';

export interface UserManagementTabProps {
  /** Bumped after a moderation action or a backfill: the rows are read again. */
  generation: number;
  /** Where pages come from (the server unless a harness feeds them). */
  readPage?: typeof loadUserMetricsPage;
  onBackfill: () => void;
  onAction: (action: ModerationAction, user: UserMetrics) => void;
  onWarn: (user: UserMetrics, message: string) => void;
}

interface Asking {
  action: ModerationAction;
  user: UserMetrics;
  /** The second question of a deletion. */
  again: boolean;
}

function question({ action, user, again }: Asking): string {
  const name = user.displayName;
  switch (action) {
    case 'ban':
      return `Ban ${name}?`;
    case 'unban':
      return `Unban ${name}?`;
    case 'restrict':
      return `Restrict ${name}?`;
    case 'unrestrict':
      return `Remove restrictions from ${name}?`;
    case 'delete':
      return again ? 'Are you absolutely sure? This will permanently delete the user account.' : `Permanently delete user ${name}? This action cannot be undone.`;
  }
}

const ACTION_BUTTON = 'rounded px-2 py-1 text-xs font-semibold text-white disabled:opacity-60';

/**
 * User metrics with the product-wide figures and the moderation actions, each asked first. The
 * server filters and searches; the list reads a page at a time as it scrolls.
 */
export function UserManagementTab({ generation, readPage = loadUserMetricsPage, onBackfill, onAction, onWarn }: UserManagementTabProps) {
  const [filter, setFilter] = useState<UserFilter>('all');
  const [search, setSearch] = useState('');
  const [refreshes, setRefreshes] = useState(0);
  const [asking, setAsking] = useState<Asking | null>(null);
  const [warning, setWarning] = useState<{ user: UserMetrics; text: string } | null>(null);
  const searched = useSettledSearch(search);
  const fetchPage = useCallback((offset: number, limit: number) => readPage(filter, searched, offset, limit), [readPage, filter, searched]);
  const pages = usePagedRows(JSON.stringify([filter, searched]), fetchPage, generation + refreshes, true, 'UserManagementTab');
  const stats = pages.extra;
  const loading = pages.total === null && pages.error === null;
  const onRefresh = () => setRefreshes((count) => count + 1);

  const confirm = () => {
    if (asking === null) return;
    if (asking.action === 'delete' && !asking.again) {
      setAsking({ ...asking, again: true });
      return;
    }
    setAsking(null);
    onAction(asking.action, asking.user);
  };
  const sendWarning = () => {
    if (warning === null) return;
    const text = warning.text.trim();
    setWarning(null);
    if (text !== '') onWarn(warning.user, text);
  };

  const cards: [string, number | undefined][] = [
    ['Total Users', stats?.totalUsers],
    ['Active (30d)', stats?.activeUsers],
    ['Power Users', stats?.powerUsers],
    ['Banned', stats?.bannedUsers],
  ];

  const header = (
    <div role="row" className="grid items-center gap-2 border-b border-gray-200 bg-gray-50 px-3 py-2 text-xs font-semibold uppercase text-gray-600 dark:border-gray-700 dark:bg-gray-900 dark:text-gray-300" style={{ gridTemplateColumns: COLUMNS }}>
      {['User', 'Status', 'Ideas', 'Team Participation', 'Flags', 'Last Active', 'Actions'].map((name) => (
        <span key={name} role="columnheader" className="truncate" title={name}>
          {name}
        </span>
      ))}
    </div>
  );

  const renderRow = useCallback((user: UserMetrics) => {
    const ask = (action: ModerationAction) => setAsking({ action, user, again: false });
    return (
      <div className="grid h-full items-center gap-2 px-3 text-sm text-gray-800 dark:text-gray-100" style={{ gridTemplateColumns: COLUMNS }} data-testid="user-row">
        <div className="min-w-0">
          <p className="truncate font-medium">
            {user.displayName}
            {user.isAdmin && <span className="ml-2 rounded bg-purple-100 px-1.5 text-xs text-purple-800 dark:bg-purple-900/40 dark:text-purple-200">Admin</span>}
          </p>
          <p className="truncate text-xs text-gray-500 dark:text-gray-400">{user.email}</p>
        </div>
        <div className="flex min-w-0 flex-wrap gap-1 text-xs">
          <span className={`rounded-full px-2 py-0.5 font-semibold ${STATUS_PILLS[user.status]}`}>{user.status}</span>
          {user.isPowerUser && <span className="rounded-full bg-cyan-100 px-2 py-0.5 text-cyan-800 dark:bg-cyan-900/40 dark:text-cyan-200">⭐ Power</span>}
          {user.hasAbandonedIdeas && (
            <span className="rounded-full bg-gray-100 px-2 py-0.5 text-gray-700 dark:bg-gray-700 dark:text-gray-200">{`⚠️ ${user.abandonedIdeasCount} abandoned`}</span>
          )}
        </div>
        <span>{user.numberOfIdeas}</span>
        <span>{user.teamParticipation}</span>
        <span>{user.flags}</span>
        <span className="truncate">{formatLastActive(user.lastActiveAt === null ? null : new Date(user.lastActiveAt))}</span>
        <div className="flex flex-wrap gap-1">
          {user.status === 'banned' ? (
            <button type="button" className={`${ACTION_BUTTON} bg-green-600 hover:bg-green-700`} onClick={() => ask('unban')}>
              Unban
            </button>
          ) : (
            <button type="button" className={`${ACTION_BUTTON} bg-red-600 hover:bg-red-700`} onClick={() => ask('ban')}>
              Ban
            </button>
          )}
          <button type="button" className={`${ACTION_BUTTON} bg-orange-500 hover:bg-orange-600`} onClick={() => setWarning({ user, text: '' })}>
            Warn
          </button>
          {user.status === 'restricted' ? (
            <button type="button" className={`${ACTION_BUTTON} bg-green-600 hover:bg-green-700`} onClick={() => ask('unrestrict')}>
              Unrestrict
            </button>
          ) : (
            <button type="button" className={`${ACTION_BUTTON} bg-yellow-600 hover:bg-yellow-700`} onClick={() => ask('restrict')}>
              Restrict
            </button>
          )}
          <button type="button" className={`${ACTION_BUTTON} bg-gray-700 hover:bg-gray-800`} onClick={() => ask('delete')}>
            Delete
          </button>
        </div>
      </div>
    );
  }, []);

  return (
    <section>
      <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
        <div>
          <h3 className="text-lg font-semibold text-gray-900 dark:text-white">User Management</h3>
          <p className="text-sm text-gray-600 dark:text-gray-300">Manage users, view metrics, and perform moderation actions.</p>
        </div>
        <div className="flex gap-2">
          <button type="button" disabled={loading} title="Backfill lastActiveAt for users who don't have it set" onClick={onBackfill} className="rounded-lg bg-gray-600 px-3 py-2 text-sm font-semibold text-white hover:bg-gray-700 disabled:opacity-60">
            🔧 Backfill Activity
          </button>
          <button type="button" disabled={loading} onClick={onRefresh} className="rounded-lg bg-cyan-600 px-3 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-60">
            {loading ? 'Loading...' : '🔄 Refresh'}
          </button>
        </div>
      </div>
      <div className="mb-4 grid grid-cols-2 gap-3 lg:grid-cols-4">
        {cards.map(([label, value]) => (
          <div key={label} className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900">
            <p className="text-sm text-gray-500 dark:text-gray-400">{label}</p>
            <p className="text-2xl font-bold text-gray-900 dark:text-white">{value ?? '–'}</p>
          </div>
        ))}
      </div>
      <div className="mb-4 flex flex-wrap items-center gap-2">
        <FilterPills filters={USER_FILTERS} active={filter} onChange={setFilter} />
        <input
          type="search"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          placeholder="Search by name or email..."
          className="w-full rounded-lg border border-gray-300 bg-white px-3 py-1.5 text-sm text-gray-900 lg:ml-auto lg:w-64 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-100"
        />
      </div>
      {pages.error !== null && (
        <p role="alert" className="py-2 text-sm text-red-700 dark:text-red-300">
          Failed to load user metrics.
        </p>
      )}
      {loading ? (
        <p className="py-8 text-center text-gray-500 dark:text-gray-400">Loading user metrics...</p>
      ) : (
        <VirtualRows count={pages.total ?? 0} rowAt={pages.rowAt} onRange={pages.want} rowHeight={ROW_HEIGHT} height={520} rowKey={(user) => user.userId} renderRow={renderRow} header={header} minWidth={1040} label="Users" />
      )}
      <ConfirmModal
        isOpen={asking !== null}
        onClose={() => setAsking(null)}
        onConfirm={confirm}
        title={asking === null ? '' : `${asking.action[0].toUpperCase()}${asking.action.slice(1)} user`}
        message={asking === null ? '' : question(asking)}
        confirmText="OK"
        confirmColor={asking?.action === 'unban' || asking?.action === 'unrestrict' ? 'cyan' : 'red'}
      />
      <Modal isOpen={warning !== null} onClose={() => setWarning(null)}>
        <form
          onSubmit={(event) => {
            event.preventDefault();
            sendWarning();
          }}
        >
          <label className="block text-sm font-medium text-gray-900 dark:text-white" htmlFor="warning-text">
            {warning === null ? '' : `Enter warning message for ${warning.user.displayName}:`}
          </label>
          <textarea
            id="warning-text"
            rows={3}
            value={warning?.text ?? ''}
            onChange={(event) => setWarning((current) => (current === null ? null : { ...current, text: event.target.value }))}
            className="mt-2 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm text-gray-900 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-100"
          />
          <DialogActions onCancel={() => setWarning(null)} busy={false}>
            <button type="submit" className="rounded-lg bg-orange-500 px-4 py-2 text-sm font-semibold text-white hover:bg-orange-600">
              OK
            </button>
          </DialogActions>
        </form>
      </Modal>
    </section>
  );
}
