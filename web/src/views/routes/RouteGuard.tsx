import type { ReactNode } from 'react';
import { Navigate, useLocation } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { guardRedirect } from './guardRedirect';

/** Shows its view or replaces the current history entry with where the user must go first. */
export function RouteGuard({ children }: { children: ReactNode }) {
  const { currentUser } = useAuth();
  const location = useLocation();
  // Under the hash router the fragment is the router's path and search behind "#".
  const target = guardRedirect(currentUser, `#${location.pathname}${location.search}`);
  if (target !== null) return <Navigate to={target} replace />;
  return <>{children}</>;
}
