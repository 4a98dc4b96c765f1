import type { AppNotification } from './notification';

/**
 * What a system notification says for each kind that notifies outside the window. The texts never
 * carry the notification's own message or names (they may show on a locked screen); the server's
 * push queue uses the same table.
 */
export const SYSTEM_NOTIFICATION_TEXTS: Readonly<Record<string, { title: string; body: string; tag: string }>> = {
  announcement: { title: '📢 City Update', body: 'There is a new announcement in the city!', tag: 'announcement' },
  'plan-proposed': { title: '🚀 Team Activity', body: 'Your team is cooking something...', tag: 'plan-proposed' },
  'new-assignment': { title: '✨ New Opportunity', body: 'Something new needs your attention', tag: 'assignment' },
  'help-request': { title: '🆘 Team Needs You', body: 'Someone could use your help', tag: 'help-request' },
  'join-request': { title: '🚪 Knock Knock', body: 'Someone wants to join your idea', tag: 'join-request' },
  'join-request-accepted': { title: "✅ You're In!", body: 'Your request was accepted', tag: 'join-accepted' },
  'collaboration-request': { title: '🤝 Collaboration', body: 'Someone wants to work with you', tag: 'collaboration' },
  'collaboration-accepted': {
    title: '🎉 Collaboration Accepted',
    body: 'Your collaboration proposal was accepted!',
    tag: 'collaboration-accepted',
  },
  mention: { title: '💬 You Were Mentioned', body: 'Someone mentioned you', tag: 'mention' },
  'idea-invitation': { title: '🎁 Invitation', body: "You've been invited to something special", tag: 'invitation' },
  'plan-approved': { title: '✅ Plan Approved', body: 'Your execution plan got the green light!', tag: 'plan-approved' },
  'task-assignment-request': { title: '📋 Task Request', body: 'Someone wants to take on a task', tag: 'task-request' },
  'task-assignment-approved': { title: '✅ Task Approved', body: 'Your task request was approved!', tag: 'task-approved' },
};

/** What the desktop window offers the interface: it shows the notification and opens `link` on a click. */
export interface DesktopNotifier {
  postMessage(message: { title: string; body: string; link: string }): void;
}

/** The desktop window's notifier (its script message handler), or null in a browser. */
export function desktopNotifier(): DesktopNotifier | null {
  const bridge = (window as unknown as { webkit?: { messageHandlers?: Record<string, DesktopNotifier | undefined> } })
    .webkit;
  return bridge?.messageHandlers?.quillmereNotify ?? null;
}

/** The desktop window shows system notifications itself; it has no push service. */
export function isDesktopWindow(): boolean {
  return desktopNotifier() !== null;
}

/**
 * The notifications of `current` to announce: those not seen in an earlier snapshot, unread, of a
 * kind that notifies outside the window. The first snapshot after sign-in only marks what is old.
 */
export function notificationsToAnnounce(
  seen: ReadonlySet<string> | null,
  current: readonly AppNotification[],
): AppNotification[] {
  if (seen === null) return [];
  return current.filter(
    (notification) =>
      !seen.has(notification.id) && !notification.isRead && SYSTEM_NOTIFICATION_TEXTS[notification.type] !== undefined,
  );
}
