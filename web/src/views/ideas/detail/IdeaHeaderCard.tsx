/** The top card of the idea page: title, creator, stage list, and for the team its people and buttons. */
import { Link } from 'react-router-dom';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { IdeaProgressStage_VALUES, type IdeaProgressStage } from '../../../core/vocabulary';
import type { PageSections } from './ideaViewerRoles';
import { teamAvatars } from './ideaPageRules';
import { PersonAvatar } from './PersonAvatar';
import { ValueOptions } from '../../shared/ValueOptions';

export interface IdeaHeaderCardProps {
  idea: Idea;
  icUser: UserProfile;
  teamMembers: UserProfile[];
  sections: PageSections;
  onStageChange: (stage: IdeaProgressStage) => void;
  onOpenSettings: () => void;
  onArchive: () => void;
  onLeave: () => void;
  /** Opens "Edit Idea Details"; shown to team members who can edit. */
  onEdit?: () => void;
}

const buttonClass = 'rounded-lg px-3 py-2 text-sm font-semibold shadow-sm transition';

export function IdeaHeaderCard({ idea, icUser, teamMembers, sections, onStageChange, onOpenSettings, onArchive, onLeave, onEdit }: IdeaHeaderCardProps) {
  const { shown, more } = teamAvatars(teamMembers);
  return (
    <section className="rounded-2xl bg-white p-6 shadow-md dark:bg-slate-800">
      <h1 className="text-3xl font-bold break-words text-slate-900 dark:text-white">{idea.title || 'Untitled Idea'}</h1>
      <div className="mt-3 flex flex-wrap items-center gap-3">
        <PersonAvatar person={icUser} size="sm" />
        <span className="text-sm text-slate-600 dark:text-slate-300">
          Created by{' '}
          <Link to={`/profile/${icUser.id}`} className="font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
            {icUser.displayName}
          </Link>
        </span>
        <label className="ml-auto flex items-center gap-2 text-sm text-slate-700 dark:text-slate-200">
          Stage:
          <select
            value={idea.progressStage}
            disabled={!sections.stageListEnabled}
            onChange={(event) => onStageChange(event.target.value as IdeaProgressStage)}
            className="rounded-lg border border-slate-300 bg-white px-2 py-1 text-sm disabled:opacity-70 dark:border-slate-600 dark:bg-slate-700"
          >
            <ValueOptions values={IdeaProgressStage_VALUES} />
          </select>
        </label>
      </div>

      {sections.teamView && (
        <div className="mt-4 flex flex-wrap items-center gap-3">
          <div className="flex -space-x-2" aria-label="Team members">
            {shown.map((member) => (
              <PersonAvatar key={member.id} person={member} />
            ))}
            {more > 0 && (
              <span
                title={`+${more} more`}
                className="flex h-10 w-10 items-center justify-center rounded-full border-2 border-white bg-slate-200 text-sm font-bold text-slate-700 dark:border-slate-800 dark:bg-slate-600 dark:text-slate-100"
              >
                {`+${more}`}
              </span>
            )}
          </div>
          <div className="ml-auto flex flex-wrap gap-2">
            {sections.editButton && onEdit !== undefined && (
              <button type="button" onClick={onEdit} className={`${buttonClass} bg-cyan-600 text-white hover:bg-cyan-700`}>
                Edit Idea Details
              </button>
            )}
            <button type="button" onClick={onOpenSettings} className={`${buttonClass} bg-slate-100 text-slate-800 hover:bg-slate-200 dark:bg-slate-700 dark:text-slate-100`}>
              Team Settings
            </button>
            {sections.archiveButton && (
              <button type="button" onClick={onArchive} className={`${buttonClass} bg-amber-100 text-amber-800 hover:bg-amber-200 dark:bg-amber-900 dark:text-amber-100`}>
                Archive Idea
              </button>
            )}
            {sections.leaveButton && (
              <button type="button" onClick={onLeave} className={`${buttonClass} bg-red-100 text-red-700 hover:bg-red-200 dark:bg-red-900 dark:text-red-100`}>
                Leave Idea
              </button>
            )}
          </div>
        </div>
      )}

      {sections.confidentialNotice !== 'none' && (
        <div className="mt-4 rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-950 dark:text-amber-100">
          <p className="font-semibold">This idea is confidential.</p>
          {sections.confidentialNotice === 'signed-in' ? (
            <p>Full details are only visible to the team.</p>
          ) : (
            <p>
              Please{' '}
              <Link to="/login" className="font-semibold underline">
                log in
              </Link>{' '}
              or{' '}
              <Link to="/signup" className="font-semibold underline">
                sign up
              </Link>{' '}
              to see if you have access.
            </p>
          )}
        </div>
      )}
    </section>
  );
}
