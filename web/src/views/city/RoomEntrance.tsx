/**
 * The door-opening transition around a room ("Team Workshop", "Research Lab", "Vision Studio").
 *
 * Props: `roomName` (shown as "Entering {roomName}...") and `children`, the room's content. The
 * overlay shows on entering and again on every new room name.
 */
import { useEffect, useState, type ReactNode } from 'react';
import { useTheme } from '../../core/theme/ThemeContext';
import { entranceBackground } from './cityPalette';
import './city.css';

/** How long the overlay covers the room. */
export const ENTRANCE_OVERLAY_MS = 180;

export interface RoomEntranceProps {
  roomName: string;
  children: ReactNode;
}

export function RoomEntrance({ roomName, children }: RoomEntranceProps) {
  const { theme } = useTheme();
  const [isEntering, setIsEntering] = useState(true);
  const [enteredRoom, setEnteredRoom] = useState(roomName);

  // A new room name raises the overlay in the same render, before the new content shows.
  if (enteredRoom !== roomName) {
    setEnteredRoom(roomName);
    setIsEntering(true);
  }

  useEffect(() => {
    const timer = setTimeout(() => setIsEntering(false), ENTRANCE_OVERLAY_MS);
    return () => clearTimeout(timer);
  }, [roomName]);

  return (
    <>
      {isEntering && (
        <div
          data-testid="room-entrance-overlay"
          className="city-door-wipe pointer-events-none fixed inset-0 z-[60] flex items-center justify-center"
          style={{ background: entranceBackground(theme) }}
        >
          <p className="text-4xl font-bold text-slate-800 md:text-5xl dark:text-slate-100">{`Entering ${roomName}...`}</p>
        </div>
      )}
      <div
        data-testid="room-content"
        style={{
          opacity: isEntering ? 0 : 1,
          transform: isEntering ? 'translateY(0.5rem)' : 'translateY(0)',
          transition: 'opacity 500ms ease-out, transform 500ms ease-out',
        }}
      >
        {children}
      </div>
    </>
  );
}

export default RoomEntrance;
