/** The music player's rules: moving through the playlist, the resume flag, the time display and error names. */

export type TrackMove = 'next' | 'previous' | { to: number };

export interface TrackSwitch {
  index: number;
  /** Whether the new track starts by itself once its first data arrives. */
  resume: boolean;
}

/** After the last comes the first, before the first the last; a playing player resumes on the new track. */
export function switchTrack(index: number, count: number, move: TrackMove, playing: boolean, resume: boolean): TrackSwitch {
  let next: number;
  if (move === 'next') next = (index + 1) % count;
  else if (move === 'previous') next = (index - 1 + count) % count;
  else next = move.to;
  return { index: next, resume: playing || resume };
}

/** mm:ss with leading zeros; anything not a positive number shows "00:00". */
export function formatTime(seconds: number | null | undefined): string {
  if (seconds === null || seconds === undefined || !Number.isFinite(seconds) || seconds <= 0) return '00:00';
  const whole = Math.floor(seconds);
  return `${String(Math.floor(whole / 60)).padStart(2, '0')}:${String(whole % 60).padStart(2, '0')}`;
}

/** The logged name of a media error code. */
export function audioErrorText(code: number | undefined): string {
  switch (code) {
    case 1:
      return 'Audio loading aborted';
    case 2:
      return 'Network error while loading audio';
    case 3:
      return 'Audio decoding error';
    case 4:
      return 'Audio format not supported';
    default:
      return 'Unknown error';
  }
}

/** A refusal to start sound without a gesture, or a format the platform cannot play: worth one more try. */
export function retryableStartFailure(error: unknown): boolean {
  return error instanceof DOMException && (error.name === 'NotAllowedError' || error.name === 'NotSupportedError');
}

/** The mini bar shows outside the calm room while playing or once a track has been started. */
export function showsMiniBar(inCalmRoom: boolean, playing: boolean, position: number): boolean {
  return !inCalmRoom && (playing || position > 0);
}
