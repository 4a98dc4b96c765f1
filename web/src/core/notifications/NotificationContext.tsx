import { createContext, useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useAuth } from '../auth/AuthContext';
import { reportError } from '../errorReporting';
import { collection, db, onSnapshot, query, where } from '../store';
import { useRequiredContext } from '../utils/requireContext';
import { newestFirst, type AppNotification, type NotificationData } from './notification';
import { markAllNotificationsAsRead, markNotificationAsRead } from './notificationOperations';
import { announceOnDesktop } from './announceOnDesktop';
import { notificationsToAnnounce } from './desktopNotifications';

export interface NotificationContextValue {
  /** Newest first. */
  notifications: AppNotification[];
  unreadCount: number;
  markAsRead: (notificationId: string) => void;
  markAllAsRead: () => void;
}

const NotificationContext = createContext<NotificationContextValue | undefined>(undefined);

function reportFailure(error: unknown, fn: string): void {
  reportError(error, { component: 'NotificationProvider', function: fn });
}

/** Follows the signed-in user's notifications live; marking read goes to the server and comes back through the subscription. */
export function NotificationProvider({ children }: { children: ReactNode }) {
  const { currentUser } = useAuth();
  const userId = currentUser?.id ?? null;
  const [notifications, setNotifications] = useState<AppNotification[]>([]);

  useEffect(() => {
    setNotifications([]);
    if (userId === null) return;
    const mine = query(collection<NotificationData>(db, 'notifications'), where('userId', '==', userId));
    // What the first snapshot holds is old news; later arrivals may become system notifications.
    let seen: Set<string> | null = null;
    return onSnapshot(mine, (snapshot) => {
      const current = newestFirst(snapshot.docs.map((doc) => ({ ...doc.data(), id: doc.id })));
      announceOnDesktop(userId, notificationsToAnnounce(seen, current));
      seen = new Set(current.map((notification) => notification.id));
      setNotifications(current);
    });
  }, [userId]);

  const markAsRead = useCallback((notificationId: string) => {
    markNotificationAsRead(notificationId).catch((error: unknown) => reportFailure(error, 'markAsRead'));
  }, []);

  const markAllAsRead = useCallback(() => {
    if (userId === null) return;
    markAllNotificationsAsRead(userId).catch((error: unknown) => reportFailure(error, 'markAllAsRead'));
  }, [userId]);

  const value = useMemo<NotificationContextValue>(
    () => ({
      notifications,
      unreadCount: notifications.filter((notification) => !notification.isRead).length,
      markAsRead,
      markAllAsRead,
    }),
    [notifications, markAsRead, markAllAsRead],
  );
  return <NotificationContext.Provider value={value}>{children}</NotificationContext.Provider>;
}

export function useNotifications(): NotificationContextValue {
  return useRequiredContext(NotificationContext, 'useNotifications must be used within a NotificationProvider');
}
