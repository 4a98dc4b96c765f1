import type { AppNotification } from '../../core/notifications/notification';
import { formatTimeAgo } from '../../core/utils/relativeTime';
import { NotificationTypeIcon } from './NotificationTypeIcon';

export function NotificationItem({
  notification,
  onSelect,
}: {
  notification: AppNotification;
  onSelect: (notification: AppNotification) => void;
}) {
  const isAnnouncement = notification.type === 'announcement';
  const tint = isAnnouncement
    ? `border-l-4 border-cyan-500 ${notification.isRead ? 'bg-cyan-50/40 dark:bg-cyan-900/10' : 'bg-cyan-50 dark:bg-cyan-900/30'}`
    : notification.isRead
      ? ''
      : 'bg-cyan-50/50 dark:bg-cyan-900/10';
  return (
    <li>
      <button
        type="button"
        onClick={() => onSelect(notification)}
        className={`flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-gray-50 dark:hover:bg-gray-700/50 ${tint}`}
      >
        <NotificationTypeIcon type={notification.type} />
        <span className="min-w-0 flex-1">
          {isAnnouncement && (
            <span className="block text-[10px] font-bold tracking-wide text-cyan-600 dark:text-cyan-400">
              📢 ADMIN ANNOUNCEMENT
            </span>
          )}
          <span
            className={`block text-sm text-gray-700 dark:text-gray-200 ${isAnnouncement ? 'font-bold' : ''}`}
          >
            {notification.message}
          </span>
          <span className="mt-1 block text-xs text-gray-400">{formatTimeAgo(notification.timestamp)}</span>
        </span>
        {!notification.isRead && (
          <span data-testid="unread-dot" className="mt-2 h-2 w-2 shrink-0 animate-pulse rounded-full bg-cyan-500" />
        )}
      </button>
    </li>
  );
}
