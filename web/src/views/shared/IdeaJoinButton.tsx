/**
 * The join action of an idea as `ideaCardAction` chose it: the same buttons on the dashboard's
 * cards and on the idea page, so both offer a viewer the same way in.
 */
import { Link } from 'react-router-dom';
import type { IdeaCardAction } from './ideaCardAction';

export interface IdeaJoinButtonProps {
  action: Exclude<IdeaCardAction, 'none'>;
  disabled?: boolean;
  onJoin?: () => void;
  onRequestJoin?: () => void;
  onUnarchive?: () => void;
}

const BUTTON = 'w-full rounded-lg px-4 py-2 text-sm font-semibold transition disabled:cursor-not-allowed disabled:opacity-50';

export function IdeaJoinButton({ action, disabled = false, onJoin, onRequestJoin, onUnarchive }: IdeaJoinButtonProps) {
  switch (action) {
    case 'unarchive':
      return (
        <button type="button" className={`${BUTTON} bg-gray-600 text-white hover:bg-gray-700`} disabled={disabled} onClick={onUnarchive}>
          Unarchive
        </button>
      );
    case 'requested':
      return (
        <button type="button" className={`${BUTTON} bg-gray-200 text-gray-600`} disabled>
          Requested
        </button>
      );
    case 'complete-profile':
      return (
        <Link to="/executor-onboarding" className={`${BUTTON} block bg-amber-500 text-center text-white hover:bg-amber-600`}>
          Complete Profile
        </Link>
      );
    case 'full':
      return (
        <button type="button" className={`${BUTTON} bg-gray-200 text-gray-600`} disabled>
          Full
        </button>
      );
    case 'enter':
      return (
        <button type="button" className={`${BUTTON} bg-cyan-600 text-white hover:bg-cyan-700`} disabled={disabled} onClick={onJoin}>
          🏢 Enter Building
        </button>
      );
    case 'knock':
      return (
        <button type="button" className={`${BUTTON} bg-indigo-600 text-white hover:bg-indigo-700`} disabled={disabled} onClick={onRequestJoin}>
          🚪 Knock to Request
        </button>
      );
  }
}
