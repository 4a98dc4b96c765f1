import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { WEEKLY_NAME_CHANGES, recentNameChanges } from '../../core/auth/nameChangeLimit';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import { getUserByUsername } from '../../core/services/userProfiles';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { XPBar } from '../shared/XPBar';
import { AvatarPicker } from './AvatarPicker';
import { BadgeList } from './BadgeList';
import { ExecutorProfileSection, hasExecutorDetails } from './ExecutorProfileSection';
import { IdeaList } from './IdeaList';
import { ProfileField } from './ProfileField';
import {
  USERNAME_TAKEN_ERROR,
  isWebAddress,
  profileFieldErrors,
  usernameAvailable,
  type ProfileFieldErrors,
} from './profileValidation';

export const PROFILE_SAVED = 'Profile updated successfully!';
export const PROFILE_SAVE_FAILED = 'An unexpected error occurred while updating.';

export interface ProfileViewProps {
  profile: UserProfile;
  /** The signed-in user is looking at their own profile: the page is then the editor. */
  own: boolean;
  /** The path names a user (rather than "/profile" alone). */
  pathNamesUser: boolean;
  createdIdeas: Idea[];
  joinedIdeas: Idea[];
  /** Called with the record as saved. */
  onSaved: (profile: UserProfile) => void;
}

interface ProfileForm {
  displayName: string;
  username: string;
  portfolioUrl: string;
  avatarUrl: string;
}

const formOf = (profile: UserProfile): ProfileForm => ({
  displayName: profile.displayName ?? '',
  username: profile.username ?? '',
  portfolioUrl: profile.portfolioUrl ?? '',
  avatarUrl: profile.avatarUrl ?? '',
});

/** Unset stored values stay unset when the form leaves them empty, so an untouched field is never a change. */
const unlessStillEmpty = (value: string, stored: string | undefined) => (value === '' && stored === undefined ? undefined : value);

export function ProfileView({ profile, own, pathNamesUser, createdIdeas, joinedIdeas, onSaved }: ProfileViewProps) {
  const { currentUser, updateCurrentUser, logout } = useAuth();
  const { addToast } = useToast();
  const navigate = useNavigate();
  const [form, setForm] = useState<ProfileForm>(() => formOf(profile));
  const [errors, setErrors] = useState<ProfileFieldErrors>({});
  const [saving, setSaving] = useState(false);
  const usernameRef = useRef<HTMLInputElement>(null);

  const needsUsername = own && !profile.username;
  const nameChanges = own ? recentNameChanges(currentUser?.profileUpdateTimestamps) : 0;
  const limitReached = nameChanges >= WEEKLY_NAME_CHANGES;
  const showExecutor = hasExecutorDetails(profile);
  const firstIdea = createdIdeas[0] ?? joinedIdeas[0];
  const backTo = pathNamesUser && firstIdea !== undefined ? `/idea/${firstIdea.id}` : '/';

  useEffect(() => {
    if (needsUsername) usernameRef.current?.focus();
  }, [needsUsername]);

  const change = (field: keyof ProfileForm) => (value: string) => setForm((current) => ({ ...current, [field]: value }));

  const handleSave = async (event: FormEvent) => {
    event.preventDefault();
    if (!own) return;
    const username = form.username.trim();
    const found = profileFieldErrors(form.displayName, form.username);
    setErrors(found);
    if (found.displayName !== undefined || found.username !== undefined) return;

    setSaving(true);
    try {
      if (!(await usernameAvailable(username, profile.username, profile.id, getUserByUsername))) {
        setErrors({ username: USERNAME_TAKEN_ERROR });
        return;
      }
      const fields = {
        displayName: form.displayName,
        username: unlessStillEmpty(username, profile.username),
        portfolioUrl: unlessStillEmpty(form.portfolioUrl, profile.portfolioUrl),
        avatarUrl: unlessStillEmpty(form.avatarUrl, profile.avatarUrl),
      };
      await updateCurrentUser(fields);
      const saved: UserProfile = { ...profile };
      for (const [key, value] of Object.entries(fields)) if (value !== undefined) Object.assign(saved, { [key]: value });
      onSaved(saved);
      setForm((current) => ({ ...current, username }));
      addToast(PROFILE_SAVED, 'success');
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      if (message.includes('limit of 5')) {
        addToast(message, 'error');
      } else {
        console.error('Failed to update profile', error);
        addToast(PROFILE_SAVE_FAILED, 'error');
      }
    } finally {
      setSaving(false);
    }
  };

  const handleLogout = async () => {
    await logout();
    navigate('/login');
  };

  const portfolio = profile.portfolioUrl;

  return (
    <div className="mx-auto max-w-4xl px-4 py-8">
      <Link to={backTo} className="text-sm font-medium text-cyan-600 hover:underline dark:text-cyan-400">
        ← Back to City View
      </Link>

      {needsUsername && (
        <div className="mt-4 rounded-xl border border-cyan-300 bg-cyan-50 p-4 dark:border-cyan-700 dark:bg-cyan-900/20">
          <p className="font-semibold text-cyan-800 dark:text-cyan-200">Become Discoverable!</p>
          <p className="text-sm text-cyan-700 dark:text-cyan-300">
            Create a unique username so others can find you in the city search.
          </p>
        </div>
      )}

      {own && limitReached && (
        <div role="status" className="mt-4 rounded-xl border border-amber-300 bg-amber-50 p-4 text-sm text-amber-800 dark:border-amber-700 dark:bg-amber-900/20 dark:text-amber-200">
          {`You've reached your limit of 5 display name/username edits for this week (${nameChanges}/5). Other profile fields can still be changed.`}
        </div>
      )}

      <form
        onSubmit={(event) => void handleSave(event)}
        className="mt-6 rounded-2xl bg-white p-6 shadow-xl ring-1 ring-black/5 sm:p-8 dark:bg-gray-800 dark:ring-white/10"
      >
        <div className="flex items-center gap-3">
          <h1 className="text-2xl font-bold text-gray-900 dark:text-white">
            {own ? 'Your Profile' : `${profile.displayName}'s Profile`}
          </h1>
          {isWebAddress(portfolio) && (
            <a
              href={portfolio.trim()}
              target="_blank"
              rel="noopener noreferrer"
              title="View Portfolio"
              aria-label="View Portfolio"
              className="rounded-full p-2 text-gray-500 hover:bg-gray-100 hover:text-cyan-600 dark:text-gray-400 dark:hover:bg-gray-700"
            >
              <svg viewBox="0 0 24 24" className="h-5 w-5" fill="none" stroke="currentColor" strokeWidth={2} aria-hidden="true">
                <path d="M4 7h16v12H4z M9 7V5h6v2" strokeLinejoin="round" />
              </svg>
            </a>
          )}
        </div>

        <div className="mt-6 grid gap-8 md:grid-cols-[12rem_1fr]">
          <div className="flex flex-col items-center">
            <img
              src={resolveAvatarUrl(form.avatarUrl || profile.avatarUrl)}
              alt={`${profile.displayName}'s avatar`}
              className="h-36 w-36 rounded-full border-4 border-cyan-400 bg-gray-100 object-cover dark:bg-gray-700"
            />
            <div className="mt-4 w-full">
              <XPBar xp={profile.xp} level={profile.level} />
            </div>
            <BadgeList badges={profile.badges} />
          </div>

          <div className="space-y-5">
            <ProfileField
              label="Display Name"
              required
              placeholder="Your Name"
              autoComplete="name"
              value={form.displayName}
              onChange={(event) => change('displayName')(event.target.value)}
              readOnly={!own}
              disabled={own && limitReached}
              error={errors.displayName}
            />
            <ProfileField
              ref={usernameRef}
              label="Username"
              prefix="@"
              placeholder="your-unique-handle"
              autoComplete="username"
              value={form.username}
              onChange={(event) => change('username')(event.target.value)}
              readOnly={!own}
              disabled={own && limitReached}
              highlighted={needsUsername}
              error={errors.username}
            />
            <ProfileField
              label="Portfolio URL (Optional)"
              type="url"
              placeholder="https://"
              value={form.portfolioUrl}
              onChange={(event) => change('portfolioUrl')(event.target.value)}
              readOnly={!own}
            />
            {own && <AvatarPicker selected={form.avatarUrl} onSelect={change('avatarUrl')} />}
          </div>
        </div>

        {own && (
          <div className="mt-8 rounded-xl bg-gray-50 p-5 dark:bg-gray-900/40">
            <h2 className="font-semibold text-gray-900 dark:text-white">Contribute Your Skills</h2>
            <p className="mt-1 text-sm text-gray-600 dark:text-gray-300">
              {profile.hasCompletedExecutorOnboarding
                ? "Manage your executor settings to get matched with ideas you'll love."
                : 'Want to contribute your skills to other ideas? Set up your executor profile.'}
            </p>
            <Link
              to="/executor-onboarding"
              className="mt-3 inline-block rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700"
            >
              {profile.hasCompletedExecutorOnboarding ? 'Edit Executor Profile' : 'Set Up Executor Profile'}
            </Link>
          </div>
        )}

        {showExecutor && <ExecutorProfileSection profile={profile} />}

        {own && (
          <div className="mt-8 flex flex-wrap justify-end gap-3">
            <button
              type="button"
              onClick={() => void handleLogout()}
              className="rounded-lg border border-red-300 px-5 py-2 font-medium text-red-600 hover:bg-red-50 dark:border-red-700 dark:text-red-400 dark:hover:bg-red-900/20"
            >
              Logout
            </button>
            <button
              type="submit"
              disabled={saving}
              className="rounded-lg bg-cyan-600 px-5 py-2 font-semibold text-white shadow hover:bg-cyan-700 disabled:opacity-60"
            >
              {saving ? 'Saving...' : 'Save Changes'}
            </button>
          </div>
        )}
      </form>

      <section className="mt-10">
        <h2 className="text-xl font-bold text-gray-900 dark:text-white">Portfolio</h2>
        <IdeaList title="Created Ideas" ideas={createdIdeas} emptyText="This user hasn't created any ideas yet." />
        {showExecutor && (
          <IdeaList title="Joined Ideas" ideas={joinedIdeas} emptyText="This user hasn't joined any ideas yet." />
        )}
      </section>
    </div>
  );
}
