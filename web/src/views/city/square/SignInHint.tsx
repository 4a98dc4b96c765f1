/** Under the vote buttons for those who may not vote: how to get an account that can. */
import { Link } from 'react-router-dom';

const LINK = 'font-medium text-cyan-700 hover:underline dark:text-cyan-400';

export function SignInHint({ isGuest }: { isGuest: boolean }) {
  return (
    <p className="mt-2 text-sm text-slate-600 dark:text-slate-300">
      {isGuest ? (
        <>
          Guests can read along.{' '}
          <Link to="/signup" className={LINK}>
            Create an account
          </Link>{' '}
          to vote and leave feedback.
        </>
      ) : (
        <>
          <Link to="/login" className={LINK}>
            Log in
          </Link>{' '}
          or{' '}
          <Link to="/signup" className={LINK}>
            sign up
          </Link>{' '}
          to vote, leave feedback or propose a collaboration.
        </>
      )}
    </p>
  );
}
