/** The banner after a quick create: the idea exists, and its rooms are one click away. */
import { Link } from 'react-router-dom';

export interface WelcomeBannerProps {
  ideaId: string;
  showVisionStudio: boolean;
  onClose: () => void;
}

export function WelcomeBanner({ ideaId, showVisionStudio, onClose }: WelcomeBannerProps) {
  const rooms = [
    { label: '🛠️ Workshop — build it', path: 'workshop' },
    { label: '🧠 Research Lab — understand it', path: 'research-lab' },
    ...(showVisionStudio ? [{ label: '💡 Vision Studio — shape it', path: 'vision-studio' }] : []),
    { label: '🌍 Public Square — show it', path: 'public-square' },
  ];
  return (
    <section
      aria-label="Welcome"
      className="relative mb-6 rounded-2xl border border-cyan-200 bg-gradient-to-r from-cyan-50 to-indigo-50 p-6 shadow dark:border-cyan-800 dark:from-slate-800 dark:to-slate-900"
    >
      <button
        type="button"
        onClick={onClose}
        aria-label="Close"
        className="absolute top-3 right-3 text-xl text-slate-500 hover:text-slate-800 dark:text-slate-400 dark:hover:text-white"
      >
        ×
      </button>
      <p className="text-3xl" aria-hidden="true">
        🏗️
      </p>
      <h2 className="mt-2 text-xl font-bold text-slate-900 dark:text-white">Your idea now exists in Quillmere</h2>
      <p className="mt-1 text-sm text-slate-600 dark:text-slate-300">
        AI is shaping your idea in the background. Meanwhile, explore these rooms to start building:
      </p>
      <div className="mt-4 flex flex-wrap gap-2">
        {rooms.map((room) => (
          <Link
            key={room.path}
            to={`/idea/${ideaId}/${room.path}`}
            onClick={onClose}
            className="rounded-lg bg-white px-3 py-2 text-sm font-semibold text-slate-800 shadow hover:bg-cyan-100 dark:bg-slate-700 dark:text-slate-100 dark:hover:bg-slate-600"
          >
            {room.label}
          </Link>
        ))}
      </div>
    </section>
  );
}
