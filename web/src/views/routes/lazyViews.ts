import { lazy } from 'react';

// Each view is its own chunk, fetched the first time its path is opened.
export const LoginPage = lazy(() => import('../auth/LoginPage'));
export const SignupPage = lazy(() => import('../auth/SignupPage'));
export const RoleSelectionPage = lazy(() => import('../auth/RoleSelectionPage'));
export const NewMemberOnboardingPage = lazy(() => import('../auth/NewMemberOnboardingPage'));
export const CreateIdeaPage = lazy(() => import('../ideas/CreateIdeaPage'));
export const IdeaPage = lazy(() => import('../ideas/IdeaPage'));
export const ProfilePage = lazy(() => import('../profile/ProfilePage'));
export const DashboardPage = lazy(() => import('../dashboard/DashboardPage'));
export const VisionStudioPage = lazy(() => import('../studios/VisionStudioPage'));
export const WorkshopPage = lazy(() => import('../workspace/WorkshopPage'));
export const ResearchLabPage = lazy(() => import('../research/ResearchLabPage'));
export const MonetizationHubPage = lazy(() => import('../monetization/MonetizationHubPage'));
export const PublicSquarePage = lazy(() => import('../city/PublicSquarePage'));
export const ExecutorOnboardingPage = lazy(() => import('../workspace/ExecutorOnboardingPage'));
export const CalmRoomPage = lazy(() => import('../calm/CalmRoomPage'));
export const AnalyticsDashboardPage = lazy(() => import('../admin/AnalyticsDashboardPage'));
