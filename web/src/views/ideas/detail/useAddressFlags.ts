/**
 * The idea page's one-shot address parameters: `welcome=true` (the banner after a quick create,
 * closing by itself after 12 seconds), `onboarded=true` (the "Welcome Aboard!" box) and
 * `tour=true` (consumed without a visible change). Each is removed from the address once read,
 * replacing the history entry.
 */
import { useEffect, useState } from 'react';
import { useSearchParams } from 'react-router-dom';

export const WELCOME_BANNER_MS = 12_000;
const FLAGS = ['welcome', 'onboarded', 'tour'] as const;

export function useAddressFlags() {
  const [searchParams, setSearchParams] = useSearchParams();
  const [showWelcome, setShowWelcome] = useState(false);
  const [showWelcomeAboard, setShowWelcomeAboard] = useState(false);

  useEffect(() => {
    const present = FLAGS.filter((flag) => searchParams.has(flag));
    if (present.length === 0) return;
    if (searchParams.get('welcome') === 'true') setShowWelcome(true);
    if (searchParams.get('onboarded') === 'true') setShowWelcomeAboard(true);
    const next = new URLSearchParams(searchParams);
    present.forEach((flag) => next.delete(flag));
    setSearchParams(next, { replace: true });
  }, [searchParams, setSearchParams]);

  useEffect(() => {
    if (!showWelcome) return undefined;
    const timer = setTimeout(() => setShowWelcome(false), WELCOME_BANNER_MS);
    return () => clearTimeout(timer);
  }, [showWelcome]);

  return {
    showWelcome,
    closeWelcome: () => setShowWelcome(false),
    showWelcomeAboard,
    closeWelcomeAboard: () => setShowWelcomeAboard(false),
  };
}
