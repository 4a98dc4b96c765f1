import type { ReactNode } from 'react';
import { Navigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';

/** For the sign-in and sign-up views: a signed-in user goes to the dashboard instead. */
export function SignedOutOnly({ children }: { children: ReactNode }) {
  const { currentUser } = useAuth();
  if (currentUser !== null) return <Navigate to="/" replace />;
  return <>{children}</>;
}
