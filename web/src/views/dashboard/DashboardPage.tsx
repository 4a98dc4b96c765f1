import { PageNotBuilt } from '../PageNotBuilt';

export default function DashboardPage() {
  return <PageNotBuilt name="Dashboard" />;
}
