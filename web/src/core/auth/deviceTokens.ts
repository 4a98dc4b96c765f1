/**
 * The device tokens the server hands out at a password sign-in or sign-up, one per e-mail address
 * that signed in here. Sent back with the next sign-in to that address, a token lets its owner in
 * even while failed attempts by someone else hold the account or the network back.
 */
export const DEVICE_STORAGE_KEY = 'quillmere.signInDevices';
/** Addresses remembered at most; the oldest go first. */
const MAX_DEVICES = 20;

type DeviceMap = Record<string, string>;

function keyOf(email: string): string {
  return email.trim().toLowerCase();
}

function load(storage: Storage | null): DeviceMap {
  if (storage === null) return {};
  try {
    const parsed: unknown = JSON.parse(storage.getItem(DEVICE_STORAGE_KEY) ?? '{}');
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return {};
    const devices: DeviceMap = {};
    for (const [email, token] of Object.entries(parsed)) {
      if (typeof token === 'string') devices[email] = token;
    }
    return devices;
  } catch {
    return {};
  }
}

export function deviceTokenFor(storage: Storage | null, email: string): string | undefined {
  return load(storage)[keyOf(email)];
}

export function rememberDeviceToken(storage: Storage | null, email: string, token: string): void {
  if (storage === null) return;
  const devices = load(storage);
  delete devices[keyOf(email)];
  devices[keyOf(email)] = token;
  const emails = Object.keys(devices);
  for (const old of emails.slice(0, Math.max(0, emails.length - MAX_DEVICES))) delete devices[old];
  try {
    storage.setItem(DEVICE_STORAGE_KEY, JSON.stringify(devices));
  } catch {
    // A full or refused storage only costs the exemption at the next sign-in.
  }
}
