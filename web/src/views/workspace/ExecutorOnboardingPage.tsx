import { PageNotBuilt } from '../PageNotBuilt';

export default function ExecutorOnboardingPage() {
  return <PageNotBuilt name="Executor onboarding" />;
}
