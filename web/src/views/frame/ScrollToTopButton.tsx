import { useEffect, useState } from 'react';
import { ArrowUpIcon } from './icons';
import { BOTTOM_BAR_VARIABLE } from './useBottomBar';

/** Scroll distance below which the button stays hidden. */
export const SCROLL_THRESHOLD_PX = 300;

export default function ScrollToTopButton() {
  const [visible, setVisible] = useState(false);

  useEffect(() => {
    const update = () => setVisible(window.scrollY > SCROLL_THRESHOLD_PX);
    update();
    window.addEventListener('scroll', update, { passive: true });
    return () => window.removeEventListener('scroll', update);
  }, []);

  if (!visible) return null;
  return (
    <button
      type="button"
      aria-label="Go to top"
      onClick={() => window.scrollTo({ top: 0, behavior: 'smooth' })}
      // Above a bar fixed to the bottom edge, if a view shows one (see useBottomBar).
      style={{ bottom: `calc(1.5rem + var(${BOTTOM_BAR_VARIABLE}, 0px))` }}
      className="fixed right-6 z-40 rounded-full bg-cyan-600 p-3 text-white shadow-lg transition hover:bg-cyan-700"
    >
      <ArrowUpIcon />
    </button>
  );
}
