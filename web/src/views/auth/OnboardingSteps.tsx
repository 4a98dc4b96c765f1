import { resolveAvatarUrl } from '../../core/avatarUrl';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import type { MemberTask } from './onboardingPlan';

const HEADING = 'text-2xl font-bold text-gray-900 dark:text-white';

function ProfilePicture({ user, size }: { user: UserProfile; size: string }) {
  return (
    <img
      src={resolveAvatarUrl(user.avatarUrl)}
      alt={user.displayName}
      className={`${size} rounded-full border-4 border-cyan-400 bg-gray-100 object-cover dark:bg-gray-700`}
    />
  );
}

/** The name used where the guide's profile could not be found. */
const guideName = (guide: UserProfile | null) => guide?.displayName ?? 'the Idea Contributor';

export function MissionBriefStep({ idea, guide }: { idea: Idea; guide: UserProfile | null }) {
  return (
    <div className="flex flex-col items-center text-center">
      {guide !== null && <ProfilePicture user={guide} size="h-24 w-24" />}
      <h2 className={`mt-4 ${HEADING}`}>Welcome to {idea.title || 'Untitled Idea'}!</h2>
      <span className="mt-3 rounded-full bg-purple-100 px-3 py-1 text-sm font-medium text-purple-800 dark:bg-purple-900/40 dark:text-purple-300">
        Stage: {idea.progressStage ?? ''}
      </span>
      <p className="mt-4 max-w-xl text-gray-600 italic dark:text-gray-300">&ldquo;{idea.overview ?? ''}&rdquo;</p>
      {guide !== null && (
        <p className="mt-4 text-gray-700 dark:text-gray-200">
          Your guide on this mission is the Idea Contributor, {guide.displayName}.
        </p>
      )}
    </div>
  );
}

export function MeetTheCrewStep({ crew, guide, icUserId }: { crew: UserProfile[]; guide: UserProfile | null; icUserId?: string }) {
  return (
    <div className="text-center">
      <h2 className={HEADING}>Meet Your Crew</h2>
      {crew.length > 0 ? (
        <ul className="mt-6 flex flex-wrap justify-center gap-6">
          {crew.map((member) => (
            <li key={member.id} className="flex w-28 flex-col items-center">
              <ProfilePicture user={member} size="h-16 w-16" />
              <span className="mt-2 text-sm font-semibold text-gray-900 dark:text-white">{member.displayName}</span>
              <span className="text-xs text-gray-500 dark:text-gray-400">
                {member.id === icUserId ? 'Idea Contributor' : 'Executor'}
              </span>
            </li>
          ))}
        </ul>
      ) : (
        <p className="mt-6 text-gray-700 dark:text-gray-200">
          You&apos;re the first Executor to join! You&apos;ll be leading the charge with {guideName(guide)}.
        </p>
      )}
      <p className="mt-6 text-gray-600 dark:text-gray-300">You&apos;ll be collaborating to bring this vision to life.</p>
    </div>
  );
}

export function FirstObjectiveStep({ task }: { task: MemberTask | null }) {
  return (
    <div className="text-center">
      <h2 className={HEADING}>Your First Objective</h2>
      {task !== null ? (
        <div className="mx-auto mt-6 max-w-md rounded-xl border border-cyan-300 bg-cyan-50 p-5 text-left dark:border-cyan-700 dark:bg-cyan-900/20">
          <p className="text-xs font-bold tracking-widest text-cyan-700 dark:text-cyan-300">TASK ASSIGNED</p>
          <p className="mt-2 text-gray-900 dark:text-white">{task.description ?? ''}</p>
        </div>
      ) : (
        <p className="mt-6 text-gray-600 dark:text-gray-300">
          Your first task is being assigned. It will appear on the project board shortly.
        </p>
      )}
    </div>
  );
}

export function FinalCheckStep({ ready, onReadyChange }: { ready: boolean; onReadyChange: (ready: boolean) => void }) {
  return (
    <div className="text-center">
      <h2 className={HEADING}>Ready to Build the Future?</h2>
      <p className="mt-3 text-gray-600 dark:text-gray-300">
        Confirm you&apos;ve reviewed the mission briefing and are ready to contribute.
      </p>
      <label className="mt-6 inline-flex cursor-pointer items-center gap-3 text-gray-800 dark:text-gray-100">
        <input
          type="checkbox"
          checked={ready}
          onChange={(event) => onReadyChange(event.target.checked)}
          className="h-5 w-5 rounded border-gray-300 text-cyan-600 focus:ring-cyan-500"
        />
        I&apos;m ready to contribute!
      </label>
    </div>
  );
}
