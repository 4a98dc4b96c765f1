/**
 * The door-knock dialog: three knocks on a drawn door before joining, requesting to join, or
 * proposing a collaboration.
 *
 * Props: `idea` (its title is shown), `isOpen`, `onClose`, `onKnock` (the caller's completion
 * action, run once when the door opens), and `type`: "join" and "request" (a join request) knock
 * to join the team, "collaborate" knocks to send a collaboration proposal.
 */
import type { Idea } from '../../core/types/idea';
import { Modal } from '../frame/Modal';
import { HouseFront } from './HouseFront';
import { KNOCKS_TO_OPEN, useKnockSequence } from './useKnockSequence';
import './city.css';

export interface DoorKnockModalProps {
  idea: Pick<Idea, 'title'>;
  isOpen: boolean;
  onClose: () => void;
  onKnock: () => void;
  type: KnockType;
}

export type KnockType = 'join' | 'request' | 'collaborate';

interface Wording {
  heading: string;
  prompt: string;
  message: string;
}

export function knockWording(type: KnockType, title: string): Wording {
  if (type === 'join' || type === 'request') {
    return {
      heading: 'Knock on the Door',
      prompt: `Knock 3 times on ${title}'s door to join the team!`,
      message: 'Knock knock! Your request has been sent!',
    };
  }
  return {
    heading: 'Propose Collaboration',
    prompt: `Knock 3 times to send your collaboration proposal for "${title}"!`,
    message: 'Your collaboration proposal is being delivered!',
  };
}

export function DoorKnockModal({ idea, isOpen, onClose, onKnock, type }: DoorKnockModalProps) {
  const { knockCount, isKnocking, isDoorOpen, showMessage, knock } = useKnockSequence(isOpen, onKnock, onClose);
  const wording = knockWording(type, idea.title);

  return (
    <Modal isOpen={isOpen} onClose={onClose} maxWidth="max-w-sm">
      <HouseFront isKnocking={isKnocking} isDoorOpen={isDoorOpen} knockCount={knockCount} />
      {!isDoorOpen && (
        <div className="mt-4 text-center">
          <h2 className="text-xl font-bold text-slate-800 dark:text-slate-100">{wording.heading}</h2>
          <p className="mt-2 text-sm text-slate-600 dark:text-slate-300">{wording.prompt}</p>
          {knockCount > 0 && (
            <p className="mt-2 text-sm font-semibold text-amber-600 dark:text-amber-400">
              {`Knocks: ${knockCount}/${KNOCKS_TO_OPEN}`}
            </p>
          )}
          <div className="mt-4 flex justify-center gap-3">
            <button
              type="button"
              onClick={knock}
              disabled={isKnocking || isDoorOpen}
              className="rounded-lg bg-amber-600 px-5 py-2 font-semibold text-white shadow transition hover:bg-amber-700 disabled:cursor-not-allowed disabled:opacity-60"
            >
              <span aria-hidden="true">👊</span> Knock
            </button>
            <button
              type="button"
              onClick={onClose}
              className="rounded-lg bg-slate-200 px-5 py-2 font-semibold text-slate-700 transition hover:bg-slate-300 dark:bg-slate-700 dark:text-slate-200 dark:hover:bg-slate-600"
            >
              Cancel
            </button>
          </div>
        </div>
      )}
      {showMessage && (
        <p role="status" className="city-message-up mt-4 text-center text-lg font-semibold text-emerald-600 dark:text-emerald-400">
          {wording.message}
        </p>
      )}
    </Modal>
  );
}

export default DoorKnockModal;
