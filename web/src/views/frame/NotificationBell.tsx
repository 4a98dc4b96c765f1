import { useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import type { AppNotification } from '../../core/notifications/notification';
import { useNotifications } from '../../core/notifications/NotificationContext';
import { BellIcon } from './icons';
import { NotificationItem } from './NotificationItem';
import { SystemNotificationsSwitch } from './SystemNotificationsSwitch';
import { useOutsideClick } from './useOutsideClick';

/** Lets the read mark reach the server before the view changes. */
export const NOTIFICATION_NAVIGATE_DELAY_MS = 100;

export function NotificationBell() {
  const { notifications, unreadCount, markAsRead, markAllAsRead } = useNotifications();
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);
  const navigate = useNavigate();
  useOutsideClick(containerRef, () => setOpen(false), open);

  const select = (notification: AppNotification) => {
    if (!notification.isRead) markAsRead(notification.id);
    setTimeout(() => {
      navigate(notification.link);
      setOpen(false);
    }, NOTIFICATION_NAVIGATE_DELAY_MS);
  };

  return (
    <div ref={containerRef} className="relative">
      <button
        type="button"
        aria-label="Notifications"
        aria-expanded={open}
        onClick={() => setOpen((current) => !current)}
        className="relative rounded-full p-2 text-gray-600 transition hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-800"
      >
        <BellIcon />
        {unreadCount > 0 && (
          <span className="absolute -top-0.5 -right-0.5 flex h-4 min-w-4 items-center justify-center">
            <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-cyan-400 opacity-75" />
            <span
              data-testid="unread-badge"
              className="relative inline-flex h-4 min-w-4 items-center justify-center rounded-full bg-cyan-500 px-1 text-[10px] font-bold text-white"
            >
              {unreadCount}
            </span>
          </span>
        )}
      </button>
      {open && (
        <div
          role="region"
          aria-label="Notifications panel"
          className="absolute right-0 z-50 mt-2 w-80 overflow-hidden rounded-xl bg-white shadow-xl ring-1 ring-black/5 sm:w-96 dark:bg-gray-800 dark:ring-white/10"
        >
          <div className="flex items-center justify-between border-b border-gray-100 px-4 py-3 dark:border-gray-700">
            <h3 className="text-sm font-semibold text-gray-900 dark:text-white">
              Notifications
              {unreadCount > 0 && (
                <span className="ml-1 font-normal text-gray-500 dark:text-gray-400">({unreadCount} unread)</span>
              )}
            </h3>
            {unreadCount > 0 && (
              <button
                type="button"
                onClick={markAllAsRead}
                className="text-xs font-medium text-cyan-600 hover:text-cyan-700 dark:text-cyan-400"
              >
                Mark all as read
              </button>
            )}
          </div>
          {notifications.length === 0 ? (
            <p className="px-4 py-8 text-center text-sm text-gray-500 dark:text-gray-400">You're all up to date!</p>
          ) : (
            <ul className="max-h-96 divide-y divide-gray-100 overflow-y-auto dark:divide-gray-700">
              {notifications.map((notification) => (
                <NotificationItem key={notification.id} notification={notification} onSelect={select} />
              ))}
            </ul>
          )}
          <SystemNotificationsSwitch />
        </div>
      )}
    </div>
  );
}
