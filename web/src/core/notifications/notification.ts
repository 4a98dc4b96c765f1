import type { NotificationType } from '../vocabulary.generated';

/** One document of `notifications`, plus its id; only `isRead` changes after it is written. */
export interface AppNotification {
  id: string;
  userId: string;
  actorId: string;
  type: NotificationType | string;
  message: string;
  /** An in-application path such as "/idea/abc". */
  link: string;
  isRead: boolean;
  /** ISO text. */
  timestamp: string;
}

export type NotificationData = Omit<AppNotification, 'id'>;

function timeOf(notification: AppNotification): number {
  const millis = Date.parse(notification.timestamp);
  return Number.isFinite(millis) ? millis : 0;
}

/** Newest first; equal times keep their delivery order (the sort is stable). */
export function newestFirst(notifications: readonly AppNotification[]): AppNotification[] {
  return [...notifications].sort((a, b) => timeOf(b) - timeOf(a));
}
