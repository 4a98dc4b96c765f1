import { Link, useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { HeadphonesIcon } from './icons';
import { NotificationBell } from './NotificationBell';
import { ThemeButton } from './ThemeButton';
import { UserMenu } from './UserMenu';

export default function Header() {
  const { currentUser } = useAuth();
  const navigate = useNavigate();
  return (
    <header className="sticky top-0 z-40 h-16 border-b border-gray-200/60 bg-white/70 backdrop-blur-md dark:border-gray-800/60 dark:bg-gray-900/70">
      <div className="container mx-auto flex h-full items-center justify-between px-4">
        <Link to="/" className="text-xl font-bold text-gray-900 dark:text-white">
          <span className="text-cyan-500">Quill</span>mere
        </Link>
        <nav className="flex items-center gap-2 sm:gap-3">
          <ThemeButton />
          {currentUser !== null ? (
            <>
              <Link
                to="/calm-room"
                title="Focus Chamber"
                aria-label="Focus Chamber"
                className="rounded-full p-2 text-gray-600 transition hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-800"
              >
                <HeadphonesIcon />
              </Link>
              <NotificationBell />
              <UserMenu user={currentUser} />
            </>
          ) : (
            <>
              <Link
                to="/login"
                className="px-3 py-2 text-sm font-medium text-gray-700 hover:text-cyan-600 dark:text-gray-200"
              >
                Login
              </Link>
              <button
                type="button"
                onClick={() => navigate('/login')}
                className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white shadow hover:bg-cyan-700"
              >
                Submit Idea
              </button>
            </>
          )}
        </nav>
      </div>
    </header>
  );
}
