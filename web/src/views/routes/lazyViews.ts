import { preloadableView } from '../../core/preloadableView';

// Each view is its own chunk, fetched the first time its path is opened or when preloaded.
export const LoginPage = preloadableView(() => import('../auth/LoginPage'));
export const SignupPage = preloadableView(() => import('../auth/SignupPage'));
export const RoleSelectionPage = preloadableView(() => import('../auth/RoleSelectionPage'));
export const NewMemberOnboardingPage = preloadableView(() => import('../auth/NewMemberOnboardingPage'));
export const CreateIdeaPage = preloadableView(() => import('../ideas/CreateIdeaPage'));
export const IdeaPage = preloadableView(() => import('../ideas/IdeaPage'));
export const ProfilePage = preloadableView(() => import('../profile/ProfilePage'));
export const DashboardPage = preloadableView(() => import('../dashboard/DashboardPage'));
export const VisionStudioPage = preloadableView(() => import('../studios/VisionStudioPage'));
export const TeamWorkshopPage = preloadableView(() => import('../workspace/workshop/TeamWorkshopPage'));
export const ResearchLabPage = preloadableView(() => import('../research/ResearchLabPage'));
export const MonetizationHubPage = preloadableView(() => import('../monetization/MonetizationHubPage'));
export const PublicSquarePage = preloadableView(() => import('../city/PublicSquarePage'));
export const ExecutorOnboardingPage = preloadableView(() => import('../workspace/ExecutorOnboardingPage'));
export const CalmRoomPage = preloadableView(() => import('../calm/CalmRoomPage'));
export const AnalyticsDashboardPage = preloadableView(() => import('../admin/AnalyticsDashboardPage'));
