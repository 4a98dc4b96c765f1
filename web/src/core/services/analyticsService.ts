/** Records a usage event. A no-op that never fails until event tracking is connected to the store. */
export async function trackEvent(
  _eventType: string,
  _userId?: string,
  _ideaId?: string,
  _metadata?: Record<string, unknown>,
): Promise<void> {}
