import { useEffect, useState, type FormEvent } from 'react';
import { Link } from 'react-router-dom';
import { useAuth } from '../../../core/auth/AuthContext';
import { resolveAvatarUrl } from '../../../core/avatarUrl';
import { isAccessLost } from '../../../core/errorDetail';
import { reportError } from '../../../core/errorReporting';
import { addComment } from '../../../core/services/discussionService';
import { collection, db, onSnapshot, orderBy, query } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import type { IdeaComment } from '../../../core/types/discussion';
import { formatTimeAgo } from '../../../core/utils/relativeTime';

const COMPONENT = 'CommentsSection';

/** The idea's comments, newest first, kept live; null until the first result arrives. */
function useIdeaComments(ideaId: string): IdeaComment[] | null {
  const [comments, setComments] = useState<IdeaComment[] | null>(null);
  useEffect(() => {
    setComments(null);
    if (ideaId === '') {
      setComments([]);
      return undefined;
    }
    return onSnapshot(
      query(collection<Omit<IdeaComment, 'id'>>(db, 'ideas', ideaId, 'comments'), orderBy('timestamp', 'desc')),
      (snapshot) => setComments(snapshot.docs.map((entry) => ({ ...entry.data(), id: entry.id }) as IdeaComment)),
      (error) => {
        if (!isAccessLost(error)) reportError(error, { component: COMPONENT, function: 'onSnapshot(comments)', context: { ideaId } });
        setComments([]);
      },
    );
  }, [ideaId]);
  return comments;
}

function CommentItem({ comment }: { comment: IdeaComment }) {
  const profile = `/profile/${comment.userId}`;
  return (
    <li className="flex gap-3">
      <Link to={profile} className="shrink-0">
        <img
          src={resolveAvatarUrl(comment.userAvatarUrl)}
          alt={comment.userDisplayName}
          className="h-9 w-9 rounded-full bg-gray-200 object-cover"
        />
      </Link>
      <div className="min-w-0 flex-1 rounded-lg bg-gray-50 p-3 dark:bg-gray-700/50">
        <div className="flex items-baseline gap-2">
          <Link to={profile} className="text-sm font-semibold text-gray-900 hover:underline dark:text-white">
            {comment.userDisplayName}
          </Link>
          <span className="text-xs text-gray-500 dark:text-gray-400">{formatTimeAgo(comment.timestamp)}</span>
        </div>
        <p className="mt-1 text-sm break-words whitespace-pre-wrap text-gray-700 dark:text-gray-200">{comment.text}</p>
      </div>
    </li>
  );
}

/** Feedback comments on an idea: the live list, a post form for members, a sign-in prompt for others. */
export function CommentsSection({ ideaId }: { ideaId: string }) {
  const { currentUser } = useAuth();
  const { addToast } = useToast();
  const comments = useIdeaComments(ideaId);
  const [text, setText] = useState('');
  const [isPosting, setIsPosting] = useState(false);
  const canPost = currentUser !== null && currentUser.isAnonymous !== true;

  const handleSubmit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const trimmed = text.trim();
    if (!canPost || trimmed === '' || isPosting) return;
    setIsPosting(true);
    try {
      await addComment(ideaId, currentUser.id, currentUser.displayName, currentUser.avatarUrl ?? '', trimmed);
      setText('');
      addToast('Feedback posted!', 'success');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleSubmit', context: { ideaId } });
      addToast('Failed to post feedback.', 'error');
    } finally {
      setIsPosting(false);
    }
  };

  return (
    <section className="rounded-xl bg-white p-6 shadow-md dark:bg-gray-800">
      <h3 className="text-lg font-semibold text-gray-900 dark:text-white">Feedback</h3>
      {canPost ? (
        <form onSubmit={(event) => void handleSubmit(event)} className="mt-4 flex gap-3">
          <img
            src={resolveAvatarUrl(currentUser.avatarUrl)}
            alt={currentUser.displayName}
            className="h-9 w-9 shrink-0 rounded-full bg-gray-200 object-cover"
          />
          <div className="flex-1">
            <textarea
              rows={3}
              value={text}
              onChange={(event) => setText(event.target.value)}
              placeholder="Share your thoughts, feedback, or questions..."
              className="w-full rounded-lg border border-gray-300 p-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-white"
            />
            <div className="mt-2 flex justify-end">
              <button
                type="submit"
                disabled={isPosting || text.trim() === ''}
                className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
              >
                {isPosting ? 'Posting...' : 'Post Comment'}
              </button>
            </div>
          </div>
        </form>
      ) : (
        <p className="mt-4 text-sm text-gray-600 dark:text-gray-300">
          <Link to="/login" className="font-medium text-cyan-600 hover:underline">
            Log in
          </Link>{' '}
          or{' '}
          <Link to="/signup" className="font-medium text-cyan-600 hover:underline">
            sign up
          </Link>{' '}
          to leave feedback.
        </p>
      )}
      {comments === null ? (
        <p className="mt-6 text-sm text-gray-500 dark:text-gray-400">Loading comments...</p>
      ) : comments.length === 0 ? (
        <p className="mt-6 text-sm text-gray-500 dark:text-gray-400">Be the first to leave feedback on this idea!</p>
      ) : (
        <ul className="mt-6 space-y-4">
          {comments.map((comment) => (
            <CommentItem key={comment.id} comment={comment} />
          ))}
        </ul>
      )}
    </section>
  );
}
