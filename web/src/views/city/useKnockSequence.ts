import { useCallback, useEffect, useRef, useState } from 'react';

/** Knocks needed to open the door. */
export const KNOCKS_TO_OPEN = 3;
/** How long one knock animates; further knocks are ignored meanwhile. */
export const KNOCK_ANIMATION_MS = 400;
/** From the end of the last knock's animation to the door opening. */
export const DOOR_OPEN_DELAY_MS = 300;
/** From the door opening to the completion action. */
export const COMPLETE_DELAY_MS = 500;
/** From the completion action to the dialog closing itself. */
export const CLOSE_DELAY_MS = 1500;

export interface KnockSequence {
  knockCount: number;
  isKnocking: boolean;
  isDoorOpen: boolean;
  showMessage: boolean;
  knock: () => void;
}

/**
 * The knock ritual: three knocks open the door, then `onComplete` runs once and `onClose` follows.
 * Closing (`isOpen` false) resets everything and cancels what is still pending, so a cancelled
 * dialog never completes afterwards.
 */
export function useKnockSequence(isOpen: boolean, onComplete: () => void, onClose: () => void): KnockSequence {
  const [knockCount, setKnockCount] = useState(0);
  const [isKnocking, setIsKnocking] = useState(false);
  const [isDoorOpen, setIsDoorOpen] = useState(false);
  const [showMessage, setShowMessage] = useState(false);

  const countRef = useRef(0);
  const knockingRef = useRef(false);
  const timersRef = useRef<ReturnType<typeof setTimeout>[]>([]);
  const completeRef = useRef(onComplete);
  const closeRef = useRef(onClose);
  completeRef.current = onComplete;
  closeRef.current = onClose;

  const clearTimers = useCallback(() => {
    timersRef.current.forEach(clearTimeout);
    timersRef.current = [];
  }, []);

  const later = useCallback((delay: number, action: () => void) => {
    timersRef.current.push(setTimeout(action, delay));
  }, []);

  useEffect(() => {
    if (isOpen) return;
    clearTimers();
    countRef.current = 0;
    knockingRef.current = false;
    setKnockCount(0);
    setIsKnocking(false);
    setIsDoorOpen(false);
    setShowMessage(false);
  }, [isOpen, clearTimers]);

  useEffect(() => clearTimers, [clearTimers]);

  const knock = useCallback(() => {
    if (knockingRef.current || countRef.current >= KNOCKS_TO_OPEN) return;
    knockingRef.current = true;
    countRef.current += 1;
    const count = countRef.current;
    setIsKnocking(true);
    setKnockCount(count);
    later(KNOCK_ANIMATION_MS, () => {
      knockingRef.current = false;
      setIsKnocking(false);
      if (count < KNOCKS_TO_OPEN) return;
      later(DOOR_OPEN_DELAY_MS, () => {
        setIsDoorOpen(true);
        setShowMessage(true);
        later(COMPLETE_DELAY_MS, () => {
          completeRef.current();
          later(CLOSE_DELAY_MS, () => closeRef.current());
        });
      });
    });
  }, [later]);

  return { knockCount, isKnocking, isDoorOpen, showMessage, knock };
}
