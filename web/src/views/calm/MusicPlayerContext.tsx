/**
 * The one ambient-sound player of the application window. The frame holds it outside the page
 * area, so the sound goes on while the user moves between views; the calm room lends it a slot
 * where the full player is drawn.
 */
import { createContext, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useRequiredContext } from '../../core/utils/requireContext';
import { PLAYLIST, type Track } from './playlist';
import { audioErrorText, retryableStartFailure, switchTrack, type TrackMove } from './playerRules';

export interface MusicPlayerValue {
  tracks: readonly Track[];
  index: number;
  track: Track;
  playing: boolean;
  duration: number | null;
  position: number;
  volume: number;
  togglePlay: () => Promise<void>;
  move: (move: TrackMove) => void;
  seek: (seconds: number) => void;
  setVolume: (volume: number) => void;
  /** The calm room's slot for the full player, or null when it is not on screen. */
  slot: HTMLElement | null;
  setSlot: (element: HTMLElement | null) => void;
}

const MusicPlayerContext = createContext<MusicPlayerValue | undefined>(undefined);

const HAVE_FUTURE_DATA = 3;

/** Resolves once the element can play; fails with "Audio failed to load" on an error. */
function whenPlayable(audio: HTMLAudioElement): Promise<void> {
  return new Promise((resolve, reject) => {
    const done = () => {
      audio.removeEventListener('canplay', ready);
      audio.removeEventListener('error', failed);
    };
    const ready = () => {
      done();
      resolve();
    };
    const failed = () => {
      done();
      reject(new Error('Audio failed to load'));
    };
    audio.addEventListener('canplay', ready);
    audio.addEventListener('error', failed);
  });
}

export function MusicPlayerProvider({ children }: { children: ReactNode }) {
  const audioRef = useRef<HTMLAudioElement>(null);
  const [index, setIndex] = useState(0);
  const [playing, setPlaying] = useState(false);
  const [duration, setDuration] = useState<number | null>(null);
  const [position, setPosition] = useState(0);
  const [volume, setVolumeState] = useState(0.75);
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  const resume = useRef(false);
  const indexRef = useRef(0);
  const playingRef = useRef(false);
  playingRef.current = playing;

  const move = useCallback((step: TrackMove) => {
    const next = switchTrack(indexRef.current, PLAYLIST.length, step, playingRef.current, resume.current);
    resume.current = next.resume;
    indexRef.current = next.index;
    setIndex(next.index);
  }, []);

  // The element gets its file only once the calm room is open or a track was started: setting a
  // source starts loading whatever `preload` says, and the frame holds the player on every view.
  const wanted = useRef(false);
  const attach = useCallback((audio: HTMLAudioElement) => {
    wanted.current = true;
    if (audio.getAttribute('src') !== PLAYLIST[indexRef.current].file) {
      audio.src = PLAYLIST[indexRef.current].file;
      audio.load();
    }
  }, []);

  useEffect(() => {
    const audio = audioRef.current;
    if (audio !== null && slot !== null) attach(audio);
  }, [slot, attach]);

  // Every change of track stops, resets the times and loads the new file.
  useEffect(() => {
    const audio = audioRef.current;
    if (audio === null) return;
    audio.pause();
    setPosition(0);
    setDuration(null);
    setPlaying(false);
    if (wanted.current) attach(audio);
  }, [index, attach]);

  useEffect(() => {
    const audio = audioRef.current;
    if (audio !== null) audio.volume = volume;
  }, [volume]);

  const startPlayback = useCallback(async (audio: HTMLAudioElement, forIndex: number) => {
    try {
      await audio.play();
    } catch (error) {
      if (!retryableStartFailure(error)) throw error;
      await audio.play();
    }
    if (indexRef.current === forIndex) setPlaying(true);
  }, []);

  const onLoadedData = () => {
    const audio = audioRef.current;
    if (audio === null) return;
    if (Number.isFinite(audio.duration)) setDuration(audio.duration);
    if (!resume.current) return;
    resume.current = false;
    const forIndex = indexRef.current;
    audio
      .play()
      .then(() => {
        if (indexRef.current === forIndex) setPlaying(true);
      })
      .catch((error: unknown) => {
        if (!(error instanceof DOMException && error.name === 'AbortError')) console.warn('Audio could not start', error);
        setPlaying(false);
      });
  };

  const togglePlay = useCallback(async () => {
    const audio = audioRef.current;
    if (audio === null) return;
    if (playingRef.current) {
      audio.pause();
      resume.current = false;
      setPlaying(false);
      return;
    }
    try {
      attach(audio);
      if (audio.readyState < HAVE_FUTURE_DATA) {
        const playable = whenPlayable(audio);
        if (audio.networkState === HTMLMediaElement.NETWORK_EMPTY || audio.networkState === HTMLMediaElement.NETWORK_NO_SOURCE) audio.load();
        await playable;
      }
      await startPlayback(audio, indexRef.current);
    } catch (error) {
      console.warn('Audio could not start', error);
      setPlaying(false);
    }
  }, [attach, startPlayback]);

  const seek = useCallback((seconds: number) => {
    const audio = audioRef.current;
    if (audio === null) return;
    audio.currentTime = seconds;
    setPosition(seconds);
  }, []);

  const value = useMemo<MusicPlayerValue>(
    () => ({
      tracks: PLAYLIST,
      index,
      track: PLAYLIST[index],
      playing,
      duration,
      position,
      volume,
      togglePlay,
      move,
      seek,
      setVolume: setVolumeState,
      slot,
      setSlot,
    }),
    [index, playing, duration, position, volume, togglePlay, move, seek, slot],
  );

  return (
    <MusicPlayerContext.Provider value={value}>
      {children}
      <audio
        ref={audioRef}
        // Nothing is fetched until the calm room is open or a track was started.
        preload={slot !== null || position > 0 || playing ? 'auto' : 'none'}
        data-testid="ambient-audio"
        onLoadedData={onLoadedData}
        onCanPlay={(event) => {
          const found = event.currentTarget.duration;
          if (Number.isFinite(found)) setDuration(found);
        }}
        onTimeUpdate={(event) => setPosition(event.currentTarget.currentTime)}
        onEnded={() => move('next')}
        onError={(event) => {
          console.warn(audioErrorText(event.currentTarget.error?.code));
          setPlaying(false);
          setDuration(null);
        }}
      />
    </MusicPlayerContext.Provider>
  );
}

export function useMusicPlayer(): MusicPlayerValue {
  return useRequiredContext(MusicPlayerContext, 'useMusicPlayer must be used within a MusicPlayerProvider');
}
