import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import type { NotificationData } from '../../core/notifications/notification';
import { NotificationProvider } from '../../core/notifications/NotificationContext';
import { markAllNotificationsAsRead, markNotificationAsRead } from '../../core/notifications/notificationOperations';
import { onSnapshot, where } from '../../core/store';
import { NOTIFICATION_NAVIGATE_DELAY_MS, NotificationBell } from './NotificationBell';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/notifications/notificationOperations', () => ({
  markNotificationAsRead: vi.fn(() => Promise.resolve()),
  markAllNotificationsAsRead: vi.fn(() => Promise.resolve()),
}));
vi.mock('../../core/store', () => ({
  db: {},
  collection: vi.fn(() => 'notifications'),
  query: vi.fn((...parts: unknown[]) => parts),
  where: vi.fn((...args: unknown[]) => args),
  onSnapshot: vi.fn(),
}));

type Delivery = (snapshot: { docs: { id: string; data: () => NotificationData }[] }) => void;
let deliver: Delivery = () => {};
const unsubscribe = vi.fn();

function record(id: string, minutesAgo: number, isRead: boolean, type = 'new-comment'): [string, NotificationData] {
  const timestamp = new Date(Date.now() - minutesAgo * 60_000).toISOString();
  return [id, { userId: 'u1', actorId: 'a', type, message: `Message ${id}`, link: `/idea/${id}`, isRead, timestamp }];
}

function push(records: [string, NotificationData][]) {
  act(() => deliver({ docs: records.map(([id, data]) => ({ id, data: () => data })) }));
}

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderBell() {
  return render(tree());
}

function tree() {
  return (
    <MemoryRouter>
      <NotificationProvider>
        <NotificationBell />
      </NotificationProvider>
      <Where />
    </MemoryRouter>
  );
}

const bell = () => screen.getByRole('button', { name: 'Notifications' });
const badge = () => screen.queryByTestId('unread-badge')?.textContent ?? null;

describe('NotificationBell', () => {
  beforeEach(() => {
    vi.mocked(useAuth).mockReturnValue({ currentUser: { id: 'u1', displayName: 'Ada', email: 'a@x.io' } } as ReturnType<typeof useAuth>);
    vi.mocked(onSnapshot).mockImplementation(((_query: unknown, next: Delivery) => {
      deliver = next;
      return unsubscribe;
    }) as unknown as typeof onSnapshot);
  });
  afterEach(() => vi.useRealTimers());

  it("follows the user's notifications live, newest first, and counts the unread ones", () => {
    renderBell();
    expect(where).toHaveBeenCalledWith('userId', '==', 'u1');
    push([record('old', 60, false), record('new', 2, false), record('mid', 10, true)]);
    expect(badge()).toBe('2');

    fireEvent.click(bell());
    const panel = screen.getByRole('region', { name: 'Notifications panel' });
    expect(within(panel).getByRole('heading').textContent).toBe('Notifications(2 unread)');
    const items = within(panel).getAllByRole('listitem');
    expect(items.map((item) => within(item).getByText(/^Message/).textContent)).toEqual(['Message new', 'Message mid', 'Message old']);
    expect(within(items[0]).getByText('2m ago')).toBeTruthy();
  });

  it('marks all read without closing, and the badge goes when the live list says so', () => {
    renderBell();
    push([record('a', 5, false), record('b', 6, true)]);
    fireEvent.click(bell());
    fireEvent.click(screen.getByRole('button', { name: 'Mark all as read' }));
    expect(markAllNotificationsAsRead).toHaveBeenCalledWith('u1');
    expect(screen.getByRole('region', { name: 'Notifications panel' })).toBeTruthy();
    expect(badge()).toBe('1');

    push([record('a', 5, true), record('b', 6, true)]);
    expect(badge()).toBeNull();
    expect(screen.queryByRole('button', { name: 'Mark all as read' })).toBeNull();
    expect(screen.getByRole('heading').textContent).toBe('Notifications');
  });

  it('marks an unread item read, then opens its link after 100 ms and closes the panel', () => {
    vi.useFakeTimers();
    renderBell();
    push([record('i1', 5, false), record('i2', 6, true)]);
    fireEvent.click(bell());

    fireEvent.click(screen.getByText('Message i2'));
    expect(markNotificationAsRead).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('Message i1'));
    expect(markNotificationAsRead).toHaveBeenCalledWith('i1');
    act(() => vi.advanceTimersByTime(NOTIFICATION_NAVIGATE_DELAY_MS - 1));
    expect(screen.getByTestId('where').textContent).toBe('/');
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByTestId('where').textContent).toBe('/idea/i1');
    expect(screen.queryByRole('region', { name: 'Notifications panel' })).toBeNull();
  });

  it('shows announcements with their label and an empty list as up to date', () => {
    renderBell();
    push([]);
    fireEvent.click(bell());
    expect(screen.getByText("You're all up to date!")).toBeTruthy();
    push([record('n1', 2, false, 'announcement')]);
    expect(screen.getByText('📢 ADMIN ANNOUNCEMENT')).toBeTruthy();
  });

  it('closes the panel on a press outside and the subscription on sign-out', () => {
    const { rerender } = renderBell();
    push([record('a', 5, false)]);
    fireEvent.click(bell());
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('region', { name: 'Notifications panel' })).toBeNull();

    unsubscribe.mockClear();
    vi.mocked(useAuth).mockReturnValue({ currentUser: null } as ReturnType<typeof useAuth>);
    rerender(tree());
    expect(unsubscribe).toHaveBeenCalledTimes(1);
    expect(badge()).toBeNull();
  });
});
