import { Link, Navigate, useParams } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { ProfileView } from './ProfileView';
import { useProfileData } from './useProfileData';

export default function ProfilePage() {
  const { userId } = useParams<{ userId: string }>();
  const { currentUser } = useAuth();
  const shownId = userId ?? currentUser?.id;
  const own = currentUser !== null && shownId === currentUser.id;
  const { data, setProfile } = useProfileData(shownId, own);

  if (shownId === undefined) return <Navigate to="/login" replace />;
  if (data.state === 'loading') {
    return <p className="py-24 text-center text-gray-500 dark:text-gray-400">Loading profile...</p>;
  }
  if (data.state === 'not-found' || data.state === 'failed') {
    // A read failure is not reported as a missing user.
    return (
      <div className="py-24 text-center">
        <h1 className="text-2xl font-bold text-gray-900 dark:text-white">
          {data.state === 'failed' ? 'Profile Unavailable' : 'User Not Found'}
        </h1>
        {data.state === 'failed' && (
          <p className="mt-2 text-gray-500 dark:text-gray-400">The profile could not be loaded. Please try again later.</p>
        )}
        <Link to="/" className="mt-4 inline-block font-medium text-cyan-600 hover:underline dark:text-cyan-400">
          Return to Dashboard
        </Link>
      </div>
    );
  }
  return (
    <ProfileView
      key={data.profile.id}
      profile={data.profile}
      own={own}
      pathNamesUser={userId !== undefined}
      createdIdeas={data.createdIdeas}
      joinedIdeas={data.joinedIdeas}
      onSaved={setProfile}
    />
  );
}
