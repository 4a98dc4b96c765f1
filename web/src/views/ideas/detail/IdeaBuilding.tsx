/**
 * The team's view of the idea as a building: a sky band over three floors, each with a side plate
 * ("1F", "G", "B") and cards leading to the idea's rooms. The Monetization Hub opens at MVP.
 */
import type { ReactNode } from 'react';
import { isMonetizationUnlocked } from './ideaPageRules';
import { RoomCard } from './RoomCard';

export interface IdeaBuildingProps {
  ideaId: string;
  stage: string;
  showVisionStudio: boolean;
}

function Floor({ plate, children, topEdge }: { plate: string; children: ReactNode; topEdge: string }) {
  return (
    <div data-floor={plate} className={`flex items-stretch gap-3 border-t-4 ${topEdge} bg-slate-100 p-3 dark:bg-slate-900`}>
      <span className="flex w-10 shrink-0 items-center justify-center rounded-md bg-slate-700 text-sm font-bold text-white">{plate}</span>
      <div className="flex flex-1 flex-col gap-3 sm:flex-row">{children}</div>
    </div>
  );
}

export function IdeaBuilding({ ideaId, stage, showVisionStudio }: IdeaBuildingProps) {
  const base = `/idea/${ideaId}`;
  const monetizationOpen = isMonetizationUnlocked(stage);
  return (
    <section aria-label="Idea building" className="overflow-hidden rounded-2xl shadow-md">
      <div className="h-12 bg-gradient-to-b from-sky-300 to-sky-100 dark:from-indigo-950 dark:to-slate-800" aria-hidden="true" />
      <Floor plate="1F" topEdge={monetizationOpen ? 'border-emerald-500' : 'border-slate-300 dark:border-slate-600'}>
        {monetizationOpen ? (
          <RoomCard
            title="Monetization Hub"
            action="Open Hub"
            tooltip="Monetization strategies, revenue streams, and financial planning"
            to={`${base}/monetization`}
            room="monetization"
            icon="💰"
          />
        ) : (
          <div aria-disabled="true" className="flex flex-1 flex-col rounded-xl bg-slate-200 p-4 text-slate-500 opacity-70 dark:bg-slate-700 dark:text-slate-400">
            <span className="flex items-center gap-2 font-bold">
              <span aria-hidden="true">🔒</span>
              Monetization Hub
            </span>
            <span className="mt-2 text-sm">Unlocks at MVP Development stage</span>
          </div>
        )}
      </Floor>
      <Floor plate="G" topEdge="border-slate-300 dark:border-slate-600">
        <RoomCard
          title="Team Workshop"
          action="Enter Workshop"
          tooltip="Manage tasks, collaborate with your team, and track progress"
          to={`${base}/workshop`}
          room="workshop"
          icon="🛠️"
        />
        <RoomCard
          title="Public Square"
          action="Enter Square"
          tooltip="View AI analysis, scores, and community discussions"
          to={`${base}/public-square`}
          room="publicSquare"
          icon="🌍"
        />
      </Floor>
      <Floor plate="B" topEdge="border-slate-300 dark:border-slate-600">
        <RoomCard
          title="Research Lab"
          action="Enter Lab"
          tooltip="Explore AI analysis, resources, and execution blueprints"
          to={`${base}/research-lab`}
          room="researchLab"
          icon="🧠"
        />
        {showVisionStudio && (
          <RoomCard
            title="Vision Studio"
            action="Enter Studio"
            tooltip="Plan, visualize, and strategize your idea's execution"
            to={`${base}/vision-studio`}
            room="visionStudio"
            icon="💡"
          />
        )}
      </Floor>
    </section>
  );
}
