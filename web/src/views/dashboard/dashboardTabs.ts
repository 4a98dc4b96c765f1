import type { UserProfile } from '../../core/types/user';

export const DASHBOARD_TABS = [
  { id: 'admin', label: 'Admin Panel' },
  { id: 'my-ideas', label: 'My Ideas' },
  { id: 'for-you', label: 'For You' },
  { id: 'explore', label: 'Explore' },
  { id: 'people', label: 'People' },
  { id: 'city-chat', label: 'City Chat' },
  { id: 'activity', label: 'Activity' },
] as const;

export type DashboardTabId = (typeof DASHBOARD_TABS)[number]['id'];

export const DEFAULT_TAB: DashboardTabId = 'explore';

const TAB_IDS: readonly string[] = DASHBOARD_TABS.map((tab) => tab.id);

/** The tab named by the address's "tab" parameter; anything else (or nothing) opens Explore. */
export function tabFromParam(value: string | null): DashboardTabId {
  return value !== null && TAB_IDS.includes(value) ? (value as DashboardTabId) : DEFAULT_TAB;
}

/** The "tab" parameter for a tab: none for the default one. */
export function paramForTab(tab: DashboardTabId): string | null {
  return tab === DEFAULT_TAB ? null : tab;
}

/** A visitor without a signed-in user, or one signed in anonymously. */
export function isGuestUser(user: Pick<UserProfile, 'isAnonymous'> | null): boolean {
  return user === null || user.isAnonymous === true;
}

const EVERYONE: readonly DashboardTabId[] = ['explore', 'city-chat', 'activity'];
const MEMBERS: readonly DashboardTabId[] = ['my-ideas', 'for-you', 'people'];

/** The tabs the tab bar shows to this user, in bar order. */
export function visibleTabs(user: Pick<UserProfile, 'isAnonymous' | 'isAdmin'> | null) {
  const guest = isGuestUser(user);
  return DASHBOARD_TABS.filter(
    (tab) => EVERYONE.includes(tab.id) || (tab.id === 'admin' ? user?.isAdmin === true : !guest && MEMBERS.includes(tab.id)),
  );
}
