import type { ReactNode } from 'react';
import { Navigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';

/** For the role choice: a user who already has a role goes to the dashboard instead. */
export function WithoutRoleOnly({ children }: { children: ReactNode }) {
  const { currentUser } = useAuth();
  if (currentUser?.role) return <Navigate to="/" replace />;
  return <>{children}</>;
}
