import { callOperation } from '../services/callOperation';

/** Marks one notification of the signed-in user read on the server. */
export async function markNotificationAsRead(notificationId: string): Promise<void> {
  await callOperation<unknown>('markNotificationAsRead', { notificationId });
}

/** Marks every unread notification of `userId` read on the server in one batch. */
export async function markAllNotificationsAsRead(userId: string): Promise<void> {
  await callOperation<unknown>('markAllNotificationsAsRead', { userId });
}
