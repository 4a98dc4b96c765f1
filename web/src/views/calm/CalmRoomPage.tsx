/**
 * The calm room ("/calm-room"): a 30-minute focus timer ending in a soft chime, the frame's
 * ambient player drawn in the room's slot, and a note on progress.
 */
import { useCallback } from 'react';
import { useMusicPlayer } from './MusicPlayerContext';
import { formatTime } from './playerRules';
import { useFocusTimer } from './useFocusTimer';

const CARD = 'rounded-2xl bg-white p-6 shadow-sm ring-1 ring-slate-200 dark:bg-slate-800 dark:ring-slate-700';

export function CalmRoomPage() {
  const timer = useFocusTimer();
  const { setSlot } = useMusicPlayer();
  // The slot is lent to the frame's player while the room is on screen.
  const slot = useCallback((element: HTMLDivElement | null) => setSlot(element), [setSlot]);

  return (
    <div className="mx-auto max-w-2xl space-y-6">
      <header className="text-center">
        <h1 className="text-3xl font-bold text-slate-900 dark:text-white">The Focus Chamber</h1>
        <p className="mt-2 text-slate-600 dark:text-slate-300">
          Feeling overwhelmed by the execution process? Use this space to find your flow, overcome pressure, and focus on one step at a time.
        </p>
      </header>

      <section aria-label="Focus timer" className={`${CARD} text-center`}>
        <p className="font-mono text-6xl font-bold text-slate-900 tabular-nums sm:text-7xl dark:text-white" role="timer" aria-live="off">
          {formatTime(timer.remaining)}
        </p>
        <div className="mt-5 flex justify-center gap-3">
          {timer.running ? (
            <button type="button" onClick={timer.pause} className="rounded-lg bg-amber-400 px-6 py-2 font-semibold text-slate-900 hover:bg-amber-500">
              Pause
            </button>
          ) : (
            <button type="button" onClick={() => void timer.start()} className="rounded-lg bg-emerald-600 px-6 py-2 font-semibold text-white hover:bg-emerald-700">
              Start
            </button>
          )}
          <button
            type="button"
            onClick={timer.reset}
            className="rounded-lg border border-slate-300 px-6 py-2 font-semibold text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700"
          >
            Reset
          </button>
        </div>
      </section>

      <div id="calm-room-audio-slot" ref={slot} />

      <section className={CARD}>
        <h2 className="text-lg font-semibold text-slate-900 dark:text-white">A Note on Progress</h2>
        <p className="mt-2 text-slate-600 italic dark:text-slate-300">
          &quot;Consistency matters heavily in execution. You don&apos;t have to do it all in one day. Just do it for 30 minutes each day and have fun the rest of the day. You will see your results compounding.&quot;
        </p>
      </section>
    </div>
  );
}

export default CalmRoomPage;
