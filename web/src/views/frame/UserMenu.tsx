import { useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import type { UserProfile } from '../../core/types/user';
import { ProfilePage } from '../routes/lazyViews';
import { useOutsideClick } from './useOutsideClick';

export function UserMenu({ user }: { user: UserProfile }) {
  const { logout } = useAuth();
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);
  useOutsideClick(containerRef, () => setOpen(false), open);

  const viewProfile = () => {
    setOpen(false);
    navigate('/profile');
  };

  const signOut = async () => {
    setOpen(false);
    await logout();
    navigate('/login');
  };

  return (
    <div ref={containerRef} className="relative">
      <button
        type="button"
        aria-label="Open user menu"
        aria-expanded={open}
        // The profile is the menu's first entry: its code is fetched while the user aims for it.
        onPointerEnter={() => void ProfilePage.preload()}
        onFocus={() => void ProfilePage.preload()}
        onClick={() => {
          void ProfilePage.preload();
          setOpen((current) => !current);
        }}
        className="flex items-center gap-2 rounded-full p-1 transition hover:bg-gray-100 dark:hover:bg-gray-800"
      >
        <img
          src={resolveAvatarUrl(user.avatarUrl)}
          alt=""
          className="h-8 w-8 rounded-full border-2 border-cyan-500 bg-gray-100 object-cover dark:bg-gray-700"
        />
        <span className="hidden pr-2 text-sm font-medium text-gray-700 md:inline dark:text-gray-200">
          {user.displayName}
        </span>
      </button>
      {open && (
        <div
          role="menu"
          className="absolute right-0 z-50 mt-2 w-48 overflow-hidden rounded-xl bg-white py-1 shadow-xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10"
        >
          <button
            type="button"
            role="menuitem"
            onClick={viewProfile}
            className="block w-full px-4 py-2 text-left text-sm text-gray-700 hover:bg-gray-100 dark:text-gray-200 dark:hover:bg-gray-700"
          >
            View Profile
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => void signOut()}
            className="block w-full px-4 py-2 text-left text-sm text-gray-700 hover:bg-gray-100 dark:text-gray-200 dark:hover:bg-gray-700"
          >
            Logout
          </button>
        </div>
      )}
    </div>
  );
}
