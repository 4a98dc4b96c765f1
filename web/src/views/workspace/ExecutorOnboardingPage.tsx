export { default } from './onboarding/ExecutorOnboardingPage';
