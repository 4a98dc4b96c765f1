/** Display-name or username changes allowed in any 7 days. */
export const WEEKLY_NAME_CHANGES = 5;
const WEEK_MS = 7 * 24 * 60 * 60 * 1000;

export const WEEKLY_LIMIT_MESSAGE = 'You have reached the limit of 5 display name/username updates per week.';

/** How many of the recorded name changes (ISO texts) lie within the last 7 days. */
export function recentNameChanges(timestamps: readonly string[] | undefined, now: number = Date.now()): number {
  const since = now - WEEK_MS;
  return (timestamps ?? []).filter((text) => {
    const at = Date.parse(text);
    return !Number.isNaN(at) && at > since;
  }).length;
}

/** Whether another name change would exceed the weekly limit. */
export function nameChangeLimitReached(timestamps: readonly string[] | undefined, now: number = Date.now()): boolean {
  return recentNameChanges(timestamps, now) >= WEEKLY_NAME_CHANGES;
}
