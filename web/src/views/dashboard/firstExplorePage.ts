/**
 * The dashboard's first Explore page, asked for as the program starts rather than once the frame
 * and the dashboard have loaded and rendered. The dashboard takes it when it mounts for the same
 * account soon after; anything later reads afresh. Kept small: the entry module imports it.
 */
import { authClient } from '../../core/auth/authClient';
import { findPublicIdeas, type PublicIdeasPage } from '../../core/services/ideaReads';
import { DEFAULT_TAB, tabFromParam } from './dashboardTabs';

export const PAGE_SIZE = 12;

/** The server-side filters of Explore as it opens: every stage, domain and joinability. */
export const OPENING_FILTERS = { stage: 'all', domain: 'all', joinability: 'all' } as const;

export function isOpeningFilters(filters: { stage: string; domain: string; joinability: string }): boolean {
  return filters.stage === OPENING_FILTERS.stage && filters.domain === OPENING_FILTERS.domain && filters.joinability === OPENING_FILTERS.joinability;
}

/** Older than this, the early page is not shown: the dashboard was opened later (after onboarding, say) and reads afresh. */
export const EARLY_PAGE_FRESH_MS = 10_000;

/** A first page read ahead for `uid`; `ready` is set once it has arrived. */
export interface EarlyExplorePage {
  uid: string;
  startedAt: number;
  page: Promise<PublicIdeasPage>;
  ready: PublicIdeasPage | null;
}

let early: EarlyExplorePage | null = null;

/** Whether the address (the hash of the app's address form) opens the dashboard on Explore. */
export function opensExplore(hash: string): boolean {
  const [path, search = ''] = hash.replace(/^#/, '').split('?');
  return (path === '' || path === '/') && tabFromParam(new URLSearchParams(search).get('tab')) === DEFAULT_TAB;
}

/**
 * Reads the first Explore page for the stored account while its session is being checked, when
 * the address opens Explore (the same start-up overlap as the profile read). The page counts only
 * for the account the check confirms (see `peekFirstExplorePage`); a refused session simply
 * leaves it unused, and a failed read is read again when the dashboard asks.
 */
export function startFirstExplorePage(hash: string, client: Pick<typeof authClient, 'currentUser'> = authClient): void {
  const uid = client.currentUser?.uid;
  if (early !== null || uid === undefined || !opensExplore(hash)) return;
  const record: EarlyExplorePage = { uid, startedAt: Date.now(), page: findPublicIdeas(OPENING_FILTERS, PAGE_SIZE), ready: null };
  record.page.then(
    (page) => {
      record.ready = page;
    },
    () => undefined,
  );
  early = record;
}

/** The early page for `uid` if it is still fresh and unused; does not use it up, so a render that is repeated sees it again. */
export function peekFirstExplorePage(uid: string | null, now = Date.now()): EarlyExplorePage | null {
  if (early === null || uid === null || early.uid !== uid) return null;
  return now - early.startedAt <= EARLY_PAGE_FRESH_MS ? early : null;
}

/** Uses the early page up: later dashboards read afresh, so they see what changed since start-up. */
export function dropFirstExplorePage(): void {
  early = null;
}
