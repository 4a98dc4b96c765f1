import { useEffect, useState } from 'react';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import {
  systemNotificationState,
  turnOffSystemNotifications,
  turnOnSystemNotifications,
  type SystemNotificationState,
} from '../../core/notifications/systemNotifications';

const EXPLANATION: Record<SystemNotificationState, string> = {
  unsupported: '',
  blocked: 'Notifications are blocked for this site in your browser settings.',
  off: 'Get mentions, invitations and announcements even when Quillmere is closed.',
  on: 'Mentions, invitations and announcements also arrive as system notifications.',
};

/**
 * The person's switch for system notifications, at the foot of the notifications panel: the one
 * place where asking for the browser's permission follows from what the person is doing.
 */
export function SystemNotificationsSwitch() {
  const { currentUser } = useAuth();
  const userId = currentUser?.id ?? null;
  const [state, setState] = useState<SystemNotificationState>('unsupported');
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (userId === null) return;
    let active = true;
    systemNotificationState(userId).then(
      (next) => active && setState(next),
      (error: unknown) => reportError(error, { component: 'SystemNotificationsSwitch', function: 'load' }),
    );
    return () => {
      active = false;
    };
  }, [userId]);

  if (userId === null || state === 'unsupported') return null;

  const toggle = () => {
    setBusy(true);
    const change = state === 'on' ? turnOffSystemNotifications(userId) : turnOnSystemNotifications(userId);
    change
      .then(setState, (error: unknown) =>
        reportError(error, { component: 'SystemNotificationsSwitch', function: 'toggle' }),
      )
      .finally(() => setBusy(false));
  };

  return (
    <div className="flex items-start gap-3 border-t border-gray-100 px-4 py-3 dark:border-gray-700">
      <p className="flex-1 text-xs text-gray-500 dark:text-gray-400">{EXPLANATION[state]}</p>
      {state !== 'blocked' && (
        <button
          type="button"
          role="switch"
          aria-checked={state === 'on'}
          aria-label="System notifications"
          disabled={busy}
          onClick={toggle}
          className={`relative inline-flex h-5 w-9 shrink-0 items-center rounded-full transition disabled:opacity-60 ${
            state === 'on' ? 'bg-cyan-500' : 'bg-gray-300 dark:bg-gray-600'
          }`}
        >
          <span
            className={`inline-block h-4 w-4 rounded-full bg-white shadow transition ${
              state === 'on' ? 'translate-x-4' : 'translate-x-0.5'
            }`}
          />
        </button>
      )}
    </div>
  );
}
