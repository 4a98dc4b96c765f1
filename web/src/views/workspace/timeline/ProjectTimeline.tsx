/**
 * The workshop's "Timeline" tab: the AI roadmap's future steps laid after the milestones already
 * completed, as a week-scaled chart or as a table in which the Idea Contributor edits the roadmap
 * and turns a step into board tasks. The editable copy follows the stored roadmap except while
 * editing; zoom, view and full screen are view state only.
 */
import { useCallback, useMemo, useState } from 'react';
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { TimelineEvent } from '../../../core/types/idea';
import { milestones as milestonesOf } from '../workshop/workshopRules';
import { FullScreenPanel, FullScreenToggle } from '../room/FullScreenPanel';
import { TimelineChart } from './TimelineChart';
import { TimelineTable } from './TimelineTable';
import { runwayText, startMillis } from './timelineLayout';

export interface ProjectTimelineProps {
  roadmap: RoadmapStep[];
  timelineEvents: TimelineEvent[] | undefined;
  ideaCreatedAt: unknown;
  onGenerateTasks?: (step: RoadmapStep, index: number) => void;
  isGeneratingTasksForStep: number | null;
  isCurrentUserTheIC: boolean;
  onUpdateRoadmap?: (roadmap: RoadmapStep[]) => Promise<void>;
}

type View = 'gantt' | 'list';

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="rounded-xl bg-slate-50 px-4 py-3 dark:bg-slate-900/60">
      <p className="text-xs text-slate-500 uppercase dark:text-slate-400">{label}</p>
      <p className="text-2xl font-bold text-slate-900 dark:text-white">{value}</p>
    </div>
  );
}

export function ProjectTimeline({
  roadmap,
  timelineEvents,
  ideaCreatedAt,
  onGenerateTasks,
  isGeneratingTasksForStep,
  isCurrentUserTheIC,
  onUpdateRoadmap,
}: ProjectTimelineProps) {
  const [view, setView] = useState<View>('gantt');
  const [zoom, setZoom] = useState(1);
  const [editing, setEditing] = useState<RoadmapStep[] | null>(null);
  const [saving, setSaving] = useState(false);
  const [fullScreen, setFullScreen] = useState(false);
  const exitFullScreen = useCallback(() => setFullScreen(false), []);

  const copy = editing ?? roadmap;
  // Kept between renders so a zoom or an edit does not lay the chart out again.
  const milestones = useMemo(() => milestonesOf(timelineEvents), [timelineEvents]);
  const created = startMillis(ideaCreatedAt);
  const [openedAt] = useState(Date.now);
  const startAt = Number.isFinite(created) ? created : openedAt;

  const changeStep = (index: number, field: keyof RoadmapStep, value: string) => {
    setEditing((current) => (current === null ? null : current.map((step, at) => (at === index ? { ...step, [field]: value } : step))));
  };
  const save = async () => {
    if (editing === null || onUpdateRoadmap === undefined) return;
    setSaving(true);
    try {
      await onUpdateRoadmap(editing);
    } finally {
      setSaving(false);
      setEditing(null);
    }
  };

  const viewButton = (which: View, text: string) => (
    <button
      type="button"
      aria-pressed={view === which}
      onClick={() => setView(which)}
      className={`rounded-lg px-3 py-1.5 text-sm font-semibold ${
        view === which ? 'bg-cyan-600 text-white' : 'text-slate-700 hover:bg-slate-100 dark:text-slate-200 dark:hover:bg-slate-700'
      }`}
    >
      {text}
    </button>
  );

  return (
    <FullScreenPanel fullScreen={fullScreen} onExit={exitFullScreen} label="Project Timeline">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="text-lg font-semibold text-slate-900 dark:text-white">Project Timeline</h3>
          <p className="mt-1 text-sm text-slate-600 dark:text-slate-300">See what is done, what is next, and how long the current roadmap is likely to take.</p>
        </div>
        <div className="flex items-center gap-2">
          <span className="text-sm text-slate-600 dark:text-slate-300">View:</span>
          {viewButton('gantt', 'Chart')}
          {viewButton('list', 'List')}
          <FullScreenToggle fullScreen={fullScreen} onToggle={() => setFullScreen((on) => !on)} />
        </div>
      </div>
      <div className="my-4 grid grid-cols-1 gap-3 sm:grid-cols-3">
        <Figure label="Roadmap steps" value={String(copy.length)} />
        <Figure label="Completed milestones" value={String(milestones.length)} />
        <Figure label="Estimated runway" value={runwayText(roadmap)} />
      </div>
      {view === 'gantt' ? (
        <TimelineChart roadmap={copy} milestones={milestones} startAt={startAt} zoom={zoom} onZoom={setZoom} />
      ) : (
        <TimelineTable
          milestones={milestones}
          roadmap={copy}
          isEditing={editing !== null}
          editBar={
            isCurrentUserTheIC && onUpdateRoadmap !== undefined
              ? { onEdit: () => setEditing(roadmap.map((step) => ({ ...step }))), onCancel: () => setEditing(null), onSave: () => void save(), saving }
              : null
          }
          onChangeStep={changeStep}
          generation={isCurrentUserTheIC && onGenerateTasks !== undefined ? { onGenerate: onGenerateTasks, generatingIndex: isGeneratingTasksForStep } : null}
        />
      )}
    </FullScreenPanel>
  );
}
