/**
 * The way into the team for a signed-in outsider on the idea page: the same action the idea's
 * dashboard card offers (enter an open building, knock to request, finish the profile first, ...).
 */
import type { IdeaCardAction } from '../../shared/ideaCardAction';
import { IdeaJoinButton } from '../../shared/IdeaJoinButton';

export interface JoinTeamBoxProps {
  action: Exclude<IdeaCardAction, 'none' | 'unarchive'>;
  busy: boolean;
  onJoin: () => void;
  onRequestJoin: () => void;
}

const LINES: Record<JoinTeamBoxProps['action'], string> = {
  enter: 'This building is open: walk in and join the team.',
  knock: 'Knock on the door to ask the Idea Contributor to let you join the team.',
  requested: 'Your request to join is waiting for the Idea Contributor.',
  'complete-profile': 'Complete your executor profile to join teams.',
  full: 'The team is full for now.',
};

export function JoinTeamBox({ action, busy, onJoin, onRequestJoin }: JoinTeamBoxProps) {
  return (
    <section
      aria-labelledby="join-team-heading"
      className="flex flex-col gap-3 rounded-xl border border-cyan-200 bg-cyan-50 p-5 shadow sm:flex-row sm:items-center sm:justify-between dark:border-cyan-800 dark:bg-cyan-950"
    >
      <div>
        <h2 id="join-team-heading" className="font-semibold text-cyan-900 dark:text-cyan-100">
          Join the Team
        </h2>
        <p className="mt-1 text-sm text-cyan-800 dark:text-cyan-200">{LINES[action]}</p>
      </div>
      <div className="sm:w-56 sm:shrink-0">
        <IdeaJoinButton action={action} disabled={busy} onJoin={onJoin} onRequestJoin={onRequestJoin} />
      </div>
    </section>
  );
}
