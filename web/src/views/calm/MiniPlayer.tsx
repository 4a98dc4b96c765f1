/** The small "Now playing" bar shown outside the calm room while ambient sound plays or has been started. */
import { useRef } from 'react';
import { useBottomBar } from '../frame/useBottomBar';
import { useMusicPlayer } from './MusicPlayerContext';
import { NextIcon, PauseIcon, PlayIcon, PreviousIcon } from './PlayerIcons';

const BUTTON = 'rounded-full p-1.5 text-slate-600 hover:bg-slate-100 dark:text-slate-300 dark:hover:bg-slate-700';

export function MiniPlayer() {
  const player = useMusicPlayer();
  const bar = useRef<HTMLElement>(null);
  // The scroll-to-top button and the room guide's button sit above the bar.
  useBottomBar(bar);
  return (
    <aside
      ref={bar}
      aria-label="Now playing"
      className="fixed right-4 bottom-4 z-40 flex w-72 max-w-[calc(100vw-2rem)] items-center gap-2 rounded-xl bg-white/95 px-3 py-2 shadow-lg ring-1 ring-slate-200 backdrop-blur dark:bg-slate-800/95 dark:ring-slate-700"
    >
      <div className="min-w-0 flex-1">
        <p className="text-[10px] font-semibold tracking-wide text-emerald-700 uppercase dark:text-emerald-400">Now playing</p>
        <p className="truncate text-sm text-slate-800 dark:text-slate-100">{player.track.title}</p>
      </div>
      <button type="button" aria-label="Previous" title="Previous" onClick={() => player.move('previous')} className={BUTTON}>
        <PreviousIcon />
      </button>
      <button type="button" aria-label={player.playing ? 'Pause' : 'Play'} title={player.playing ? 'Pause' : 'Play'} onClick={() => void player.togglePlay()} className={BUTTON}>
        {player.playing ? <PauseIcon /> : <PlayIcon />}
      </button>
      <button type="button" aria-label="Next" title="Next" onClick={() => player.move('next')} className={BUTTON}>
        <NextIcon />
      </button>
    </aside>
  );
}
