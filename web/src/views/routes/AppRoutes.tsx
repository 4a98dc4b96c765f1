import type { ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router-dom';
import * as View from './lazyViews';
import { RouteGuard } from './RouteGuard';
import { SignedOutOnly } from './SignedOutOnly';
import { WithoutRoleOnly } from './WithoutRoleOnly';

const guarded = (view: ReactNode) => <RouteGuard>{view}</RouteGuard>;

/** The path table; each view loads on first use under the page area's Suspense boundary. */
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/login" element={<SignedOutOnly><View.LoginPage /></SignedOutOnly>} />
      <Route path="/signup" element={<SignedOutOnly><View.SignupPage /></SignedOutOnly>} />
      <Route path="/select-role" element={guarded(<WithoutRoleOnly><View.RoleSelectionPage /></WithoutRoleOnly>)} />
      <Route path="/create-idea/:ideaId" element={guarded(<View.CreateIdeaPage />)} />
      <Route path="/create-idea" element={guarded(<View.CreateIdeaPage />)} />
      <Route path="/profile/:userId?" element={guarded(<View.ProfilePage />)} />
      <Route path="/" element={<View.DashboardPage />} />
      <Route path="/idea/:ideaId" element={<View.IdeaPage />} />
      <Route path="/idea/:ideaId/vision-studio" element={guarded(<View.VisionStudioPage />)} />
      <Route path="/idea/:ideaId/workshop" element={guarded(<View.TeamWorkshopPage />)} />
      <Route path="/idea/:ideaId/research-lab" element={guarded(<View.ResearchLabPage />)} />
      <Route path="/idea/:ideaId/monetization" element={guarded(<View.MonetizationHubPage />)} />
      <Route path="/idea/:ideaId/public-square" element={<View.PublicSquarePage />} />
      <Route path="/executor-onboarding" element={guarded(<View.ExecutorOnboardingPage />)} />
      <Route path="/idea/:ideaId/onboard" element={guarded(<View.NewMemberOnboardingPage />)} />
      <Route path="/calm-room" element={guarded(<View.CalmRoomPage />)} />
      <Route path="/analytics" element={guarded(<View.AnalyticsDashboardPage />)} />
      {/* Unknown paths go to the dashboard as a new history entry. */}
      <Route path="*" element={<Navigate to="/" />} />
    </Routes>
  );
}
