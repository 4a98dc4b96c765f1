import { reportError } from '../errorReporting';
import * as operations from '../services/operations.generated';
import { desktopNotifier, SYSTEM_NOTIFICATION_TEXTS } from './desktopNotifications';
import type { AppNotification } from './notification';

/**
 * In the desktop window, which has no push service: hands newly arrived notifications to the
 * window, which shows them through the desktop's notification service and, on a click, raises
 * itself on the notification's link. Honours the person's switch. Elsewhere, nothing.
 */
export function announceOnDesktop(userId: string, fresh: readonly AppNotification[]): void {
  const notifier = desktopNotifier();
  if (fresh.length === 0 || notifier === null) return;
  operations
    .getPushSettings({ userId })
    .then(({ enabled }) => {
      if (!enabled) return;
      for (const notification of fresh) {
        const text = SYSTEM_NOTIFICATION_TEXTS[notification.type];
        notifier.postMessage({ title: text.title, body: text.body, link: notification.link });
      }
    })
    .catch((error: unknown) => reportError(error, { component: 'announceOnDesktop', function: 'show' }));
}
