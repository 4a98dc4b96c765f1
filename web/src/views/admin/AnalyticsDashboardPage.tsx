import { PageNotBuilt } from '../PageNotBuilt';

export default function AnalyticsDashboardPage() {
  return <PageNotBuilt name="Analytics dashboard" />;
}
