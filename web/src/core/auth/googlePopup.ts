/** The message type the server's callback page posts to the window that opened the pop-up. */
export const GOOGLE_SIGN_IN_MESSAGE = 'quillmere-google-sign-in';

/** How often the pop-up is checked for having been closed. */
export const POPUP_POLL_MS = 500;

export type PopupOutcome = 'message' | 'closed';

function isSignInMessage(data: unknown, state: string): boolean {
  if (typeof data !== 'object' || data === null) return false;
  const record = data as Record<string, unknown>;
  return record.type === GOOGLE_SIGN_IN_MESSAGE && record.state === state;
}

/**
 * Waits until the callback page reports on this sign-in (`state`) or the pop-up is closed.
 * The message carries no credential: the caller still has to redeem the sign-in with its
 * claim, so a forged message can at most end the wait early.
 */
export function waitForGooglePopup(popup: Window, state: string, target: Window = window): Promise<PopupOutcome> {
  return new Promise((resolve) => {
    const finish = (outcome: PopupOutcome) => {
      target.removeEventListener('message', onMessage);
      clearInterval(poll);
      resolve(outcome);
    };
    const onMessage = (event: MessageEvent) => {
      if (isSignInMessage(event.data, state)) finish('message');
    };
    target.addEventListener('message', onMessage);
    const poll = setInterval(() => {
      if (popup.closed) finish('closed');
    }, POPUP_POLL_MS);
  });
}
