import * as operations from '../services/operations.generated';
import { isDesktopWindow } from './desktopNotifications';

/** What this browser can do about system notifications for the signed-in person. */
export type SystemNotificationState =
  | 'unsupported' // no push service in this browser (or the desktop window, which shows them itself)
  | 'blocked' // the person refused notifications for this site in the browser
  | 'off' // supported, but this browser is not subscribed or the person's switch is off
  | 'on';

/** The key as the push manager wants it: raw bytes from unpadded base64url. */
export function base64UrlToBytes(text: string): Uint8Array<ArrayBuffer> {
  const base64 = text.replace(/-/g, '+').replace(/_/g, '/').padEnd(Math.ceil(text.length / 4) * 4, '=');
  const binary = atob(base64);
  const bytes = new Uint8Array(new ArrayBuffer(binary.length));
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

export function browserPushSupported(): boolean {
  return (
    typeof window !== 'undefined' &&
    'serviceWorker' in navigator &&
    'PushManager' in window &&
    'Notification' in window
  );
}

/** The worker's registration, without waiting for one that may never come (development builds). */
async function workerRegistration(): Promise<ServiceWorkerRegistration | undefined> {
  if (!browserPushSupported()) return undefined;
  return navigator.serviceWorker.getRegistration('/');
}

export async function systemNotificationState(userId: string): Promise<SystemNotificationState> {
  // The desktop window shows them itself: only the person's switch matters there.
  if (isDesktopWindow()) return (await operations.getPushSettings({ userId })).enabled ? 'on' : 'off';
  if (!browserPushSupported()) return 'unsupported';
  if (Notification.permission === 'denied') return 'blocked';
  const registration = await workerRegistration();
  if (registration === undefined) return 'unsupported';
  const settings = await operations.getPushSettings({ userId });
  if (settings.publicKey === '') return 'unsupported';
  const subscription = await registration.pushManager.getSubscription();
  return settings.enabled && subscription !== null && Notification.permission === 'granted' ? 'on' : 'off';
}

/**
 * Asks for permission (call from a click: browsers only ask in answer to one), subscribes this
 * browser with the server's key and stores the subscription as the person's device. Returns the
 * resulting state.
 */
export async function turnOnSystemNotifications(userId: string): Promise<SystemNotificationState> {
  if (isDesktopWindow()) {
    await operations.setSystemNotifications({ userId, enabled: true });
    return 'on';
  }
  const registration = await workerRegistration();
  if (registration === undefined) return 'unsupported';
  const permission = await Notification.requestPermission();
  if (permission === 'denied') return 'blocked';
  if (permission !== 'granted') return 'off';
  const { publicKey } = await operations.getPushSettings({ userId });
  if (publicKey === '') return 'unsupported';
  let subscription = await registration.pushManager.getSubscription();
  const key = base64UrlToBytes(publicKey);
  if (subscription !== null && !sameKey(subscription.options.applicationServerKey, key)) {
    // Made with another server's key: that server's pushes would be refused.
    await subscription.unsubscribe();
    subscription = null;
  }
  subscription ??= await registration.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: key });
  await operations.savePushSubscription({ userId, subscription: subscription.toJSON() });
  await operations.setSystemNotifications({ userId, enabled: true });
  return 'on';
}

/** Keeps this browser's subscription, but the server queues nothing for the person any more. */
export async function turnOffSystemNotifications(userId: string): Promise<SystemNotificationState> {
  await operations.setSystemNotifications({ userId, enabled: false });
  return 'off';
}

/**
 * On sign-out: the server forgets this browser's subscription (only if it is still the stored one)
 * and the browser drops it. Never throws; signing out goes on regardless.
 */
export async function forgetThisBrowser(userId: string): Promise<void> {
  try {
    const subscription = await (await workerRegistration())?.pushManager.getSubscription();
    if (subscription === null || subscription === undefined) return;
    await operations.removePushSubscription({ userId, endpoint: subscription.endpoint });
    await subscription.unsubscribe();
  } catch (error) {
    console.warn('Could not remove the push subscription:', error);
  }
}

function sameKey(current: ArrayBuffer | null, wanted: Uint8Array): boolean {
  if (current === null) return false;
  const bytes = new Uint8Array(current);
  return bytes.length === wanted.length && bytes.every((byte, index) => byte === wanted[index]);
}
