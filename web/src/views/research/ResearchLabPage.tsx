import { PageNotBuilt } from '../PageNotBuilt';

export default function ResearchLabPage() {
  return <PageNotBuilt name="Research lab" />;
}
