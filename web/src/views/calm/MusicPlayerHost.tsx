/**
 * Draws the frame's player where it belongs: the full player in the calm room's slot (or, on the
 * calm room's path before its slot exists, as a panel at the bottom centre), and elsewhere the
 * "Now playing" bar while something plays or a track has been started.
 */
import { createPortal } from 'react-dom';
import { useLocation } from 'react-router-dom';
import { MiniPlayer } from './MiniPlayer';
import { MusicPlayer } from './MusicPlayer';
import { useMusicPlayer } from './MusicPlayerContext';
import { showsMiniBar } from './playerRules';

export const CALM_ROOM_PATH = '/calm-room';

export default function MusicPlayerHost() {
  const { slot, playing, position } = useMusicPlayer();
  const inCalmRoom = useLocation().pathname === CALM_ROOM_PATH;
  if (slot !== null) return createPortal(<MusicPlayer />, slot);
  if (inCalmRoom) {
    return (
      <div className="fixed bottom-4 left-1/2 z-40 w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2">
        <MusicPlayer />
      </div>
    );
  }
  return showsMiniBar(inCalmRoom, playing, position) ? <MiniPlayer /> : null;
}
