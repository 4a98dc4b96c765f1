/** One room of the idea's building: a card leading to the room, which it preloads on hover or focus. */
import { Link } from 'react-router-dom';
import { preloadRoom, type RoomName } from './roomPreloads';

export interface RoomCardProps {
  title: string;
  action: string;
  tooltip: string;
  to: string;
  room: RoomName;
  icon: string;
}

export function RoomCard({ title, action, tooltip, to, room, icon }: RoomCardProps) {
  const warm = () => preloadRoom(room);
  return (
    <Link
      to={to}
      title={tooltip}
      onMouseEnter={warm}
      onFocus={warm}
      className="group flex flex-1 flex-col justify-between rounded-xl bg-white/90 p-4 shadow transition hover:-translate-y-0.5 hover:shadow-lg dark:bg-slate-800/90"
    >
      <span className="flex items-center gap-2 font-bold text-slate-900 dark:text-white">
        <span aria-hidden="true">{icon}</span>
        {title}
      </span>
      <span className="mt-2 text-sm font-semibold text-cyan-700 group-hover:underline dark:text-cyan-400">
        {action} <span aria-hidden="true">→</span>
      </span>
    </Link>
  );
}
