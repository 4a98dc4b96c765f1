import type { ReactNode } from 'react';
import { Navigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';

/**
 * For the sign-in and sign-up views: a signed-in user goes to the dashboard instead. A guest stays,
 * since these views are how a guest turns into an account.
 */
export function SignedOutOnly({ children }: { children: ReactNode }) {
  const { currentUser } = useAuth();
  if (currentUser !== null && currentUser.isAnonymous !== true) return <Navigate to="/" replace />;
  return <>{children}</>;
}
