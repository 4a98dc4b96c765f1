import { Link } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { useFileUrl } from '../../core/services/fileStore';
import type { Idea } from '../../core/types/idea';
import { getStageColorClasses } from '../../core/vocabulary';
import { BuildingSiteDrawing } from './BuildingSiteDrawing';
import { ideaCardAction } from './ideaCardAction';
import { IdeaJoinButton } from './IdeaJoinButton';

/** An idea as the card needs it: the id, and whatever else of the record is at hand. */
export type CardIdea = { id: string } & Partial<Omit<Idea, 'id'>>;

export interface IdeaCardProps {
  idea: CardIdea;
  skillMatch?: number;
  onJoin?: (idea: CardIdea) => void;
  onRequestJoin?: (idea: CardIdea) => void;
  onUnarchive?: (idea: CardIdea) => void;
  showActionButton?: boolean;
  isActionDisabled?: boolean;
  hasRequested?: boolean;
  hasJoined?: boolean;
  openTaskCount?: number;
  helpRequestCount?: number;
  isGuest?: boolean;
}

const TEASER_LENGTH = 80;

/** The report's summary when it has one, else the overview; cut to 80 characters with "...". */
export function ideaTeaser(idea: Pick<CardIdea, 'aiReport' | 'overview'>): string {
  const summary = idea.aiReport?.summary;
  const source = summary ? summary : (idea.overview ?? '');
  return `${source.substring(0, TEASER_LENGTH)}...`;
}

export function clampPercentage(value: number | undefined): number {
  return Math.min(100, Math.max(0, value ?? 0));
}

function LockIcon() {
  return (
    <span title="Confidential" aria-label="Confidential" className="relative z-10 text-amber-600 dark:text-amber-400">
      <svg viewBox="0 0 20 20" className="h-4 w-4 fill-current" aria-hidden="true">
        <path d="M5 8V6a5 5 0 0 1 10 0v2h1a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1h1Zm2 0h6V6a3 3 0 0 0-6 0v2Z" />
      </svg>
    </span>
  );
}

export function ProgressBar({ percentage }: { percentage: number | undefined }) {
  const value = clampPercentage(percentage);
  return (
    <div>
      <div className="flex justify-between text-xs text-gray-500 dark:text-gray-400">
        <span>Progress</span>
        <span>{`${value}%`}</span>
      </div>
      <div className="mt-1 h-2 w-full overflow-hidden rounded-full bg-gray-200 dark:bg-gray-700">
        <div className="h-full rounded-full bg-cyan-500" style={{ width: `${value}%` }} />
      </div>
    </div>
  );
}

/** One idea in the dashboard's grids and the profile's lists: its picture, stage, progress and join action. */
export function IdeaCard({
  idea,
  skillMatch = 0,
  onJoin,
  onRequestJoin,
  onUnarchive,
  showActionButton = true,
  isActionDisabled = false,
  hasRequested = false,
  hasJoined = false,
  openTaskCount = 0,
  helpRequestCount = 0,
  isGuest = false,
}: IdeaCardProps) {
  const { currentUser } = useAuth();
  const title = idea.title || 'Untitled Idea';
  const showMatch =
    skillMatch > 0 &&
    (currentUser?.role === 'executor' || (currentUser?.role === 'ic' && currentUser.hasCompletedExecutorOnboarding === true));
  const totalScore = idea.aiReport?.totalScore ?? 0;
  const action = ideaCardAction({
    idea: { ...idea, status: idea.status ?? 'active', icUserId: idea.icUserId ?? '', executorIds: idea.executorIds ?? [] },
    viewer: currentUser,
    hasUnarchive: onUnarchive !== undefined,
    showActionButton,
    hasRequested,
    hasJoined,
    isGuest,
  });
  const run = (handler: ((idea: CardIdea) => void) | undefined) => () => handler?.(idea);
  const cover = useFileUrl(idea.coverImageUrl, `ideas/${idea.id}`);

  return (
    <article className="relative flex h-full flex-col overflow-hidden rounded-xl bg-white shadow ring-1 ring-black/5 transition hover:shadow-lg dark:bg-gray-800 dark:ring-white/10">
      {/* The title's link stretches over the whole card, so the card opens the idea while its name stays the title. */}
      <div className="flex flex-1 flex-col">
        <div className="h-36 w-full bg-gray-100 dark:bg-gray-700">
          {cover ? (
            <img src={cover} alt={`Cover for ${title}`} className="h-full w-full object-cover" />
          ) : (
            <BuildingSiteDrawing stage={idea.progressStage} />
          )}
        </div>
        <div className="flex flex-1 flex-col gap-3 p-4">
          <div className="flex flex-wrap items-center gap-2">
            {idea.isConfidential && <LockIcon />}
            {idea.progressStage && (
              <span className={`rounded-full px-2.5 py-0.5 text-xs font-medium ${getStageColorClasses(idea.progressStage)}`}>
                {idea.progressStage}
              </span>
            )}
            {showMatch && (
              <span className="rounded-full bg-emerald-100 px-2.5 py-0.5 text-xs font-semibold text-emerald-800">{`${skillMatch}%`}</span>
            )}
          </div>
          <h3 className="text-lg font-semibold text-gray-900 dark:text-white">
            <Link to={`/idea/${idea.id}`} className="after:absolute after:inset-0 hover:text-cyan-600 dark:hover:text-cyan-400">
              {title}
            </Link>
          </h3>
          <p className="text-sm text-gray-600 dark:text-gray-300">{ideaTeaser(idea)}</p>
          <div className="mt-auto">
            <ProgressBar percentage={idea.progressPercentage} />
          </div>
          {(openTaskCount > 0 || helpRequestCount > 0 || totalScore > 0) && (
            <div className="flex flex-wrap gap-3 text-xs text-gray-500 dark:text-gray-400">
              {openTaskCount > 0 && <span>{`${openTaskCount} tasks`}</span>}
              {helpRequestCount > 0 && <span className="text-amber-600">{`${helpRequestCount} help`}</span>}
              {totalScore > 0 && <span>{`Score: ${totalScore}`}</span>}
            </div>
          )}
        </div>
      </div>
      {action !== 'none' && (
        <div className="relative z-10 border-t border-gray-100 p-4 dark:border-gray-700">
          <IdeaJoinButton
            action={action}
            disabled={isActionDisabled}
            onJoin={run(onJoin)}
            onRequestJoin={run(onRequestJoin)}
            onUnarchive={run(onUnarchive)}
          />
        </div>
      )}
    </article>
  );
}
