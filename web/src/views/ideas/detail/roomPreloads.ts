/**
 * Warming up the idea's rooms: each view is its own chunk, so fetching it ahead of a click makes
 * entering the room immediate. Failures are ignored; opening the room tries again.
 */
import { useEffect } from 'react';
import * as View from '../../routes/lazyViews';

export type RoomName = 'publicSquare' | 'workshop' | 'researchLab' | 'visionStudio' | 'monetization';

const ROOMS: Record<RoomName, { preload: () => Promise<void> }> = {
  publicSquare: View.PublicSquarePage,
  workshop: View.TeamWorkshopPage,
  researchLab: View.ResearchLabPage,
  visionStudio: View.VisionStudioPage,
  monetization: View.MonetizationHubPage,
};

export function preloadRoom(room: RoomName): void {
  void ROOMS[room].preload();
}

/** Longest wait for an idle moment, and the fixed delay where idle callbacks are missing. */
export const IDLE_TIMEOUT_MS = 800;
export const NO_IDLE_DELAY_MS = 180;

/** Preloads the given rooms once the interface is idle, again whenever `trigger` (the idea record) changes. */
export function useRoomPreloading(trigger: object | null, rooms: readonly RoomName[]): void {
  const roomList = rooms.join(',');
  useEffect(() => {
    if (trigger === null) return undefined;
    const wanted = roomList === '' ? [] : (roomList.split(',') as RoomName[]);
    const run = () => wanted.forEach(preloadRoom);
    if (typeof window.requestIdleCallback === 'function') {
      const handle = window.requestIdleCallback(run, { timeout: IDLE_TIMEOUT_MS });
      return () => window.cancelIdleCallback(handle);
    }
    const timer = setTimeout(run, NO_IDLE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [trigger, roomList]);
}
