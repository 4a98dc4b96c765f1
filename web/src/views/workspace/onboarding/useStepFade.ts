import { useCallback, useEffect, useRef, useState } from 'react';

/** How long the content stays faded out between two steps. */
export const STEP_FADE_MS = 300;

/**
 * The step of a wizard with a fade between steps: `goTo` hides the content, and after
 * STEP_FADE_MS shows the new step. A second `goTo` while one is pending is ignored.
 */
export function useStepFade<Step>(first: Step) {
  const [step, setStep] = useState(first);
  const [visible, setVisible] = useState(true);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const goTo = useCallback((next: Step) => {
    if (timer.current !== null) return;
    setVisible(false);
    timer.current = setTimeout(() => {
      timer.current = null;
      setStep(next);
      setVisible(true);
    }, STEP_FADE_MS);
  }, []);

  return { step, visible, goTo };
}
