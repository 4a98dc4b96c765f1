import { reportError } from '../errorReporting';
import * as operations from '../services/operations.generated';
import { isDesktopWindow, SYSTEM_NOTIFICATION_TEXTS } from './desktopNotifications';
import type { AppNotification } from './notification';

const ICON = '/icons/android-launchericon-192-192.png';

/**
 * In the desktop window, which has no push service: shows newly arrived notifications as system
 * notifications (the window hands them to the desktop's notification service and raises itself on
 * a click, which opens the notification's link). Honours the person's switch. Elsewhere, nothing.
 */
export function announceOnDesktop(userId: string, fresh: readonly AppNotification[]): void {
  if (fresh.length === 0 || !isDesktopWindow() || !('Notification' in window)) return;
  operations
    .getPushSettings({ userId })
    .then(({ enabled }) => {
      if (!enabled || Notification.permission !== 'granted') return;
      for (const notification of fresh) {
        const text = SYSTEM_NOTIFICATION_TEXTS[notification.type];
        const shown = new Notification(text.title, { body: text.body, tag: text.tag, icon: ICON });
        shown.onclick = () => {
          window.location.hash = `#${notification.link}`;
          shown.close();
        };
      }
    })
    .catch((error: unknown) => reportError(error, { component: 'announceOnDesktop', function: 'show' }));
}
