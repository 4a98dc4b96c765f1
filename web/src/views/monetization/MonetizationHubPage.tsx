import { PageNotBuilt } from '../PageNotBuilt';

export default function MonetizationHubPage() {
  return <PageNotBuilt name="Monetization hub" />;
}
