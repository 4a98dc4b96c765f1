/** The workshop's tab bar: Tasks, Timeline, AI Guide and Chat, each with its badge where it has one. */
import type { WorkshopTab } from './workshopRules';

export interface WorkspaceTabsProps {
  active: WorkshopTab;
  badges: { board: number; timeline: number; discussion: number };
  onChoose: (tab: WorkshopTab) => void;
}

export function WorkspaceTabs({ active, badges, onChoose }: WorkspaceTabsProps) {
  const tabs: { tab: WorkshopTab; label: string; badge?: number }[] = [
    { tab: 'board', label: 'Tasks', badge: badges.board },
    { tab: 'timeline', label: 'Timeline', badge: badges.timeline },
    { tab: 'guide', label: 'AI Guide' },
    { tab: 'discussion', label: 'Chat', badge: badges.discussion },
  ];
  return (
    <div>
      <h2 className="text-xl font-bold text-slate-900 dark:text-white">Workspace</h2>
      <div role="tablist" aria-label="Workspace" className="mt-3 flex flex-wrap gap-2 border-b border-slate-200 pb-2 dark:border-slate-700">
        {tabs.map(({ tab, label, badge }) => {
          const selected = tab === active;
          return (
            <button
              key={tab}
              type="button"
              role="tab"
              id={`workspace-tab-${tab}`}
              aria-selected={selected}
              aria-controls="workspace-panel"
              onClick={() => onChoose(tab)}
              className={`flex items-center gap-2 rounded-lg px-4 py-2 text-sm font-semibold transition ${
                selected
                  ? 'bg-cyan-600 text-white shadow'
                  : 'bg-white text-slate-700 hover:bg-slate-100 dark:bg-slate-800 dark:text-slate-200 dark:hover:bg-slate-700'
              }`}
            >
              {label}
              {badge !== undefined && (
                <span
                  data-testid={`badge-${tab}`}
                  className={`rounded-full px-2 py-0.5 text-xs font-bold ${
                    selected ? 'bg-white/25 text-white' : 'bg-slate-200 text-slate-700 dark:bg-slate-600 dark:text-slate-100'
                  }`}
                >
                  {badge}
                </span>
              )}
            </button>
          );
        })}
      </div>
      <p className="mt-2 text-sm text-slate-500 dark:text-slate-400">Open only the tool you need right now. Everything else stays out of the way.</p>
    </div>
  );
}
