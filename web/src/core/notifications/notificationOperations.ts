import * as operations from '../services/operations.generated';

/** Marks one notification of the signed-in user read on the server. */
export async function markNotificationAsRead(notificationId: string): Promise<void> {
  await operations.markNotificationAsRead({ notificationId });
}

/** Marks every unread notification of `userId` read on the server in one batch. */
export async function markAllNotificationsAsRead(userId: string): Promise<void> {
  await operations.markAllNotificationsAsRead({ userId });
}
