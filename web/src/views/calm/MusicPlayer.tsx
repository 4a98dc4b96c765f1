/** The full ambient player: title and credit, position, controls, volume and the playlist. */
import { useMusicPlayer } from './MusicPlayerContext';
import { NextIcon, PauseIcon, PlayIcon, PreviousIcon, SpeakerIcon } from './PlayerIcons';
import { formatTime } from './playerRules';

const ROUND = 'rounded-full p-2 text-slate-600 hover:bg-slate-100 dark:text-slate-300 dark:hover:bg-slate-700';

export function MusicPlayer() {
  const player = useMusicPlayer();
  return (
    <section aria-label="Ambient sound" className="rounded-2xl bg-white p-5 shadow-sm ring-1 ring-slate-200 dark:bg-slate-800 dark:ring-slate-700">
      <div className="text-center">
        <h2 className="text-lg font-semibold text-slate-900 dark:text-white" data-testid="player-title">
          {player.track.title}
        </h2>
        <p className="text-xs text-slate-500 dark:text-slate-400">{player.track.credit}</p>
      </div>
      <div className="mt-4 flex items-center gap-3 text-xs text-slate-500 tabular-nums dark:text-slate-400">
        <span data-testid="player-position">{formatTime(player.position)}</span>
        <input
          type="range"
          aria-label="Position"
          min={0}
          max={player.duration ?? 0}
          step={1}
          value={Math.min(player.position, player.duration ?? 0)}
          onChange={(event) => player.seek(Number(event.target.value))}
          className="flex-1 accent-emerald-600"
        />
        <span>{formatTime(player.duration)}</span>
      </div>
      <div className="mt-3 flex items-center justify-center gap-4">
        <button type="button" aria-label="Previous track" title="Previous track" onClick={() => player.move('previous')} className={ROUND}>
          <PreviousIcon />
        </button>
        <button
          type="button"
          aria-label={player.playing ? 'Pause' : 'Play'}
          title={player.playing ? 'Pause' : 'Play'}
          onClick={() => void player.togglePlay()}
          className="flex h-14 w-14 items-center justify-center rounded-full bg-emerald-600 text-white shadow hover:bg-emerald-700"
        >
          {player.playing ? <PauseIcon /> : <PlayIcon />}
        </button>
        <button type="button" aria-label="Next track" title="Next track" onClick={() => player.move('next')} className={ROUND}>
          <NextIcon />
        </button>
      </div>
      <label className="mt-4 flex items-center gap-2 text-slate-500 dark:text-slate-400">
        <SpeakerIcon />
        <span className="sr-only">Volume</span>
        <input
          type="range"
          min={0}
          max={1}
          step={0.01}
          value={player.volume}
          onChange={(event) => player.setVolume(Number(event.target.value))}
          className="flex-1 accent-emerald-600"
        />
      </label>
      <h3 className="mt-5 text-sm font-semibold text-slate-800 dark:text-slate-100">Playlist</h3>
      <ol className="mt-2 space-y-1">
        {player.tracks.map((track, index) => {
          const current = index === player.index;
          return (
            <li key={track.file}>
              <button
                type="button"
                onClick={() => player.move({ to: index })}
                aria-current={current ? 'true' : undefined}
                className={`flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left ${
                  current ? 'bg-emerald-50 ring-1 ring-emerald-300 dark:bg-emerald-900/40 dark:ring-emerald-700' : 'hover:bg-slate-50 dark:hover:bg-slate-700/60'
                }`}
              >
                <span className="min-w-0 flex-1">
                  <span className="block truncate text-sm font-medium text-slate-800 dark:text-slate-100">{track.title}</span>
                  <span className="block truncate text-xs text-slate-500 dark:text-slate-400">{track.credit}</span>
                </span>
                {current && player.playing && (
                  <span className="text-emerald-600 dark:text-emerald-400" aria-label="Playing">
                    <SpeakerIcon />
                  </span>
                )}
              </button>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
